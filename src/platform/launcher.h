#pragma once

#include <QString>
#include <QStringList>

namespace purgely {

struct LaunchResult
{
    bool started = false;
    QString error; // why it did not start, for the user
};

// Starts programs as separate processes and never waits for them. Names are
// bare file names resolved against the current folder first, then the
// program search path, as Windows does.
class Launcher
{
public:
    virtual ~Launcher() = default;
    virtual LaunchResult launch(const QString &program) = 0;
    // Opens a file in a text editor for editing; the file is never executed.
    virtual LaunchResult openInEditor(const QString &fileName) = 0;
};

class ProcessLauncher final : public Launcher
{
public:
    LaunchResult launch(const QString &program) override;
    LaunchResult openInEditor(const QString &fileName) override;

    // The file a bare name stands for: the current folder first, then PATH.
    // A batch file is looked for in the current folder only and must be a
    // readable file (it runs through the shell); any other program must be
    // executable. Empty when nothing is found.
    static QString resolve(const QString &program);
};

} // namespace purgely
