#include "platform/launcher_p.h"

namespace purgely {

Failure startResolved(const QString &file)
{
    // CreateProcess cannot start a batch file itself; the command interpreter
    // does, with the file name as one argument.
    if (isBatchFile(file))
        return startDetached(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), file});
    return startDetached(file, {});
}

QStringList fallbackEditors()
{
    return {QStringLiteral("notepad.exe")};
}

} // namespace purgely
