#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace purgely {

// How a script that was run to its end went.
struct ScriptRun
{
    bool started = false;
    int status = -1; // its exit status; -1 when it did not end by itself
    bool hasTotals = false;
    qint64 removed = 0; // entries, from its totals line
    qint64 freed = 0;   // bytes
    QByteArray output;  // its standard output, when it was kept
    Failure failure;    // why it could not be started
};

// Runs a clean-up script (a resolved path) through the shell in the current
// folder and waits for its end, for the command line. Its messages go to
// the program's standard error as they come, its standard output too unless
// keepOutput asks for it to be kept. With totals, the script is given
// "--totals" and its totals line ("ENTRIES BYTES FAILURES", descriptor 3)
// is read; the script then tells no desktop notification of its own.
// Whether a script says at its head that it speaks Purgely's contract. Only
// such a script is given the contract's options: a script of the user's own
// that does not know them might clean instead of listing, or refuse them.
bool scriptDeclaresContract(const QString &file);

ScriptRun runScriptToEnd(const QString &file, const QStringList &arguments, bool keepOutput,
                         bool totals);

} // namespace purgely
