#pragma once

// What differs between operating systems in starting a program.

#include "platform/launcher.h"

namespace purgely {

bool isBatchFile(const QString &name);
Failure startDetached(const QString &program, const QStringList &arguments);
// Starts a file that resolve() found.
Failure startResolved(const QString &file);
// Editors tried in turn when there is no notepad.exe.
QStringList fallbackEditors();

} // namespace purgely
