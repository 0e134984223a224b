#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

namespace purgely::test {

QString isolateProcess()
{
    // Kept for the whole process; removed when it ends normally.
    static QTemporaryDir settingsFolder;
    static QTemporaryDir currentFolder;
    qputenv("XDG_CONFIG_HOME", settingsFolder.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir::setCurrent(currentFolder.path());
    return settingsFolder.path();
}

} // namespace purgely::test
