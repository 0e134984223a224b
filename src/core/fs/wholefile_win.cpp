#include "core/fs/wholefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

namespace purgely {

Failure replaceWholeFile(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    // The flush is asked for on its own: a failure in the one inside commit()
    // would not stop the rename.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        file.size() != bytes.size() || !file.commit())
        return Failure(file.errorString());
    return {};
}

Failure appendToFile(const QString &fileName, qint64 oldSize, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return Failure(file.errorString());
    if (file.size() != oldSize)
        return Failure(QCoreApplication::translate("WholeFile", "it changed while it was read"));
    if (file.write(bytes) == bytes.size() && file.flush() && file.size() == oldSize + bytes.size())
        return {};
    const Failure failure(file.errorString());
    file.resize(oldSize);
    return failure;
}

} // namespace purgely
