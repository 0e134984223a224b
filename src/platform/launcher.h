#pragma once

#include "core/failure.h"

#include <QString>
#include <QStringList>

namespace purgely {

// Starts programs as separate processes and never waits for them. Names are
// bare file names resolved against the current folder first, then the
// program search path, as Windows does. Each start gives why it failed, or
// nothing when the program was started.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual Failure launch(const QString &program) = 0;
    // Opens a file in a text editor for editing; the file is never executed.
    virtual Failure openInEditor(const QString &fileName) = 0;
};

class ProcessLauncher final : public Launcher
{
    Q_DECLARE_TR_FUNCTIONS(ProcessLauncher)
public:
    Failure launch(const QString &program) override;
    Failure openInEditor(const QString &fileName) override;

    // The file a bare name stands for: the current folder first, then PATH.
    // A batch file is looked for in the current folder only and must be a
    // readable file (it runs through the shell); any other program must be
    // executable. Empty when nothing is found.
    static QString resolve(const QString &program);
};

} // namespace purgely
