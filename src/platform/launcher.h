#pragma once

#include "core/failure.h"

#include <QList>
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
    // Starts the batch files of one clean-up run's items (numbers 1 to 10),
    // all at once, and never waits for them. Gives for each item why it
    // could not be started, nothing when it was. Here: each one launched.
    virtual QList<Failure> launchRun(const QList<int> &items);
    // Opens a file in a text editor for editing; the file is never executed.
    virtual Failure openInEditor(const QString &fileName) = 0;
};

class ProcessLauncher final : public Launcher
{
    Q_DECLARE_TR_FUNCTIONS(ProcessLauncher)
public:
    // follower: the program that follows a run's scripts to their end,
    // started as "FOLLOWER follow-run ITEM..." (this program); none: a run's
    // batch files are launched one by one, and nothing follows them.
    explicit ProcessLauncher(QString follower = {});

    Failure launch(const QString &program) override;
    // Hands the items whose batch file is there to the follower, which
    // starts them at once, records the run when they all ended and tells
    // its total in one notification; it outlives the program. Should the
    // follower not start, the batch files are launched as launch() does.
    QList<Failure> launchRun(const QList<int> &items) override;
    Failure openInEditor(const QString &fileName) override;

    // The file a bare name stands for: the current folder first, then PATH.
    // A batch file is looked for in the current folder only and must be a
    // readable file (it runs through the shell); any other program must be
    // executable. Empty when nothing is found.
    static QString resolve(const QString &program);

private:
    // The file a name stands for; why it cannot be started when there is none.
    static Failure find(const QString &program, QString *file);

    QString m_follower;
};

} // namespace purgely
