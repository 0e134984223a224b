#include "platform/launcher_p.h"

namespace purgely {

Failure startResolved(const QString &file)
{
    // A batch file is a shell script here; running it through the shell means
    // it needs no execute bit and its text is never parsed by us.
    if (isBatchFile(file))
        return startDetached(QStringLiteral("/bin/sh"), {file});
    return startDetached(file, {});
}

QStringList fallbackEditors()
{
    // A desktop's file association is not used: it might hand a batch file to
    // something that runs it.
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("mousepad"),
            QStringLiteral("xed"),
            QStringLiteral("pluma"),
            QStringLiteral("featherpad"),
            QStringLiteral("leafpad"),
            QStringLiteral("geany"),
            QStringLiteral("xedit")};
}

} // namespace purgely
