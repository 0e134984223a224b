#include "platform/scriptprocess.h"

#include <QDir>

#ifndef Q_OS_WIN
#include <csignal>
#include <unistd.h>
#endif

namespace purgely {

ScriptProcess::ScriptProcess(QObject *parent) : QProcess(parent)
{
#ifndef Q_OS_WIN
    // Its own process group, so that stop() reaches the script's children
    // (find, awk) and not only the shell.
    setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
}

ScriptProcess::~ScriptProcess()
{
    stop();
}

void ScriptProcess::startScript(const QString &file, const QStringList &arguments)
{
    setWorkingDirectory(QDir::currentPath());
    setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // The command interpreter runs a batch file; CreateProcess cannot.
    start(QStringLiteral("cmd.exe"),
          QStringList{QStringLiteral("/d"), QStringLiteral("/c"), file} + arguments);
#else
    // Through the shell, as a clean-up runs it: no execute bit needed.
    start(QStringLiteral("/bin/sh"), QStringList{file} + arguments);
#endif
}

void ScriptProcess::stop()
{
    if (state() == QProcess::NotRunning)
        return;
#ifndef Q_OS_WIN
    if (const qint64 pid = processId(); pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    kill();
    waitForFinished(5000);
}

} // namespace purgely
