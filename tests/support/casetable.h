#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace purgely::test {

// A table of cases that a script's test reads as well: a case a line, its
// fields split by tabs; blank lines and lines that begin with "#" are left
// out. Empty, with why in *error, when the file cannot be read.
QList<QList<QByteArray>> readCaseTable(const QString &fileName, QString *error);

// A field of such a table: \n, \r, \t, \\ and \xHH stand for their bytes,
// and "@" for root where one is given.
QByteArray decodeCaseField(const QByteArray &field, const QByteArray &root = {});

} // namespace purgely::test
