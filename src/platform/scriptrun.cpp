/*
 * Looks for the contract marker at the head of a script, and runs a script through the system's
 * shell, blocking until it ends. One ScriptRun collects the outcome: a failure to start returns
 * early with its reason, otherwise the wait gathers the output if asked and the exit status
 * follows. On Unix the totals come over a separate pipe that is read after the script has ended;
 * elsewhere they are not requested, so hasTotals stays false.
 */
#include "platform/scriptrun.h"

#include "core/scriptcontract.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace purgely {

namespace {

// The totals line: "ENTRIES BYTES FAILURES".
void readTotals(const QByteArray &line, ScriptRun *run)
{
    // "12 4096 0" gives removed 12 and freed 4096; the third field is not stored. A field that is
    // no number leaves 0 behind, so hasTotals must be checked before either figure is used.
    const QList<QByteArray> fields = line.trimmed().split(' ');
    bool removedOk = false;
    bool freedOk = false;
    if (fields.size() < 2)
        return;
    run->removed = fields[0].toLongLong(&removedOk);
    run->freed = fields[1].toLongLong(&freedOk);
    run->hasTotals = removedOk && freedOk && run->removed >= 0 && run->freed >= 0;
}

} // namespace

bool scriptDeclaresContract(const QString &file)
{
    // Far more than the lines the marker may stand on, however long they are.
    constexpr qint64 kLookLimit = 64 * 1024;
    QFile script(file);
    if (!script.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = script.read(kLookLimit);
    return ScriptContract::declaresContract(
        std::string_view(head.constData(), std::size_t(head.size())));
}

ScriptRun runScriptToEnd(const QString &file, const QStringList &arguments, bool keepOutput,
                         bool totals)
{
    ScriptRun run;
    QProcess process;
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(keepOutput ? QProcess::ForwardedErrorChannel
                                             : QProcess::ForwardedChannels);
    QStringList words = arguments;
#ifdef Q_OS_UNIX
    // The totals come on descriptor 3 of the script, a pipe of their own, so
    // that neither its listing nor its messages can be taken for them.
    int pipe[2] = {-1, -1};
    if (totals) {
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            run.failure = Failure::fromSystem(errno);
            return run;
        }
        const int writeEnd = pipe[1];
        process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, 3); });
        words.append(QStringLiteral("--totals"));
    }
    process.start(QStringLiteral("/bin/sh"), QStringList{file} + words);
    // The parent's copy of the write end has to go, or the read below would never see the end of
    // the pipe.
    if (totals)
        ::close(pipe[1]);
#else
    Q_UNUSED(totals);
    process.start(QStringLiteral("cmd.exe"),
                  QStringList{QStringLiteral("/d"), QStringLiteral("/c"), file} + words);
#endif
    run.started = process.waitForStarted(-1);
    if (!run.started) {
        run.failure = Failure(process.errorString());
#ifdef Q_OS_UNIX
        if (totals)
            ::close(pipe[0]);
#endif
        return run;
    }
    QByteArray output;
    while (!process.waitForFinished(100)) {
        if (keepOutput)
            output += process.readAllStandardOutput();
        // waitForFinished also returns false when the process has already ended, not just on a
        // timeout; without this check the loop could spin for ever.
        if (process.state() == QProcess::NotRunning)
            break;
    }
    // Collects what arrived after the last read in the loop.
    if (keepOutput)
        output += process.readAllStandardOutput();
    run.output = std::move(output);
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
#ifdef Q_OS_UNIX
    if (totals) {
        QByteArray line;
        char buffer[256];
        ssize_t got = 0;
        // A read may return only part of the line, so the pieces are joined until end of pipe, an
        // error, or 4096 bytes held.
        while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0 && line.size() < 4096)
            line.append(buffer, got);
        ::close(pipe[0]);
        readTotals(line, &run);
    }
#endif
    return run;
}

} // namespace purgely
