/*
 * Splits a table into rows of raw fields, which stay escaped until decoded one by one, so a tab or
 * newline written as an escape never breaks a row apart.
 */
#include "support/casetable.h"

#include <QFile>

namespace purgely::test {

QList<QList<QByteArray>> readCaseTable(const QString &fileName, QString *error)
{
    QFile table(fileName);
    if (!table.open(QIODevice::ReadOnly)) {
        *error = table.errorString();
        return {};
    }
    QList<QList<QByteArray>> rows;
    for (const QByteArray &line : table.readAll().split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            rows.append(line.split('\t'));
    }
    return rows;
}

QByteArray decodeCaseField(const QByteArray &field, const QByteArray &root)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '@' && !root.isEmpty()) {
            bytes += root;
            continue;
        }
        // A lone backslash at the end of a field has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == field.size()) {
            bytes += c;
            continue;
        }
        // Other escaped characters stand for themselves, so \@ gives a plain @ even when root is
        // set.
        const char next = field[++i];
        if (next == 'x') {
            bytes += char(field.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            bytes += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
        }
    }
    return bytes;
}

} // namespace purgely::test
