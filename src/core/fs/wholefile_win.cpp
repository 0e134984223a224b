#include "core/fs/wholefile.h"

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

} // namespace purgely
