#pragma once

#include <QProcess>

namespace purgely {

// Runs a clean-up script in the background and lets the caller read what it
// writes as it writes it. Stopping it stops whatever the script started as
// well, so that no search of the script's goes on walking after it is
// stopped.
class ScriptProcess : public QProcess
{
    Q_OBJECT
public:
    explicit ScriptProcess(QObject *parent = nullptr);
    ~ScriptProcess() override;

    // Runs the script file (a resolved path) with the arguments, in the
    // current folder, with no input.
    void startScript(const QString &file, const QStringList &arguments);
    // Ends the script and everything it started; the finished signal follows
    // as for any end. Nothing happens when it is not running.
    void stop();
};

} // namespace purgely
