/*
 * Turns program names into files and starts them as detached processes. resolve() looks for the
 * file, find() adds the reason when there is none, and startResolved() starts what was found. A
 * run of clean-up items goes to the follower program as a single command; the batch files are
 * started directly when there is no follower or it does not start. Failures come back as values,
 * one for each item of a run and in the same order.
 */
#include "platform/launcher.h"
#include "platform/launcher_p.h"

#include "core/cleanitem.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace purgely {

namespace {

bool isProgram(const QFileInfo &info)
{
    return info.isFile() && info.isExecutable();
}

QString found(const QFileInfo &info, bool usable)
{
    return usable ? info.absoluteFilePath() : QString();
}

} // namespace

Failure startDetached(const QString &program, const QStringList &arguments)
{
    // The object may go out of scope at once, since a detached process does not belong to it. Only
    // a failed start is reported; how the program ends is not known here.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    // A program that reads its input meets the end of it at once instead of waiting.
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return {};
    return Failure(process.errorString());
}

QString ProcessLauncher::resolve(const QString &program)
{
    if (program.isEmpty())
        return {};
    // A relative name with a folder, like an absolute one, names one file.
    const QFileInfo local(QDir::current(), program);
    if (isBatchFile(program)) {
        // A batch file is text that the shell runs, so it needs no execute
        // bit; a copy found somewhere on the search path is never the one the
        // user edited, so only the program's own folder counts.
        return found(local, local.isFile() && local.isReadable());
    }
    // Such a name never reaches the search path: "tools/x" gives the executable x in tools below
    // the current folder, or nothing. A plain name goes on to the search path unless the current
    // folder has a program of that name.
    if (program.contains(QLatin1Char('/')) || QDir::isAbsolutePath(program) || isProgram(local))
        return found(local, isProgram(local));
    const QStringList path =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &folder : path) {
        const QFileInfo candidate(QDir(folder), program);
        if (isProgram(candidate))
            return candidate.absoluteFilePath();
    }
    return {};
}

QList<Failure> Launcher::launchRun(const QList<int> &items)
{
    QList<Failure> failures;
    // Items count from 1 and the list from 0, so item 3 is entry 2; an item must lie between 1 and
    // the size of the list.
    for (const int item : items)
        failures.append(launch(cleanItems()[std::size_t(item - 1)].batch()));
    return failures;
}

ProcessLauncher::ProcessLauncher(QString follower) : m_follower(std::move(follower)) {}

Failure ProcessLauncher::find(const QString &program, QString *file)
{
    *file = resolve(program);
    if (file->isEmpty() && isBatchFile(program))
        return Failure(tr("not a readable file in the program's folder"));
    if (file->isEmpty())
        return Failure(tr("not found in the program's folder or on the search path"));
    return {};
}

Failure ProcessLauncher::launch(const QString &program)
{
    QString file;
    if (Failure failure = find(program, &file); failure.failed())
        return failure;
    return startResolved(file);
}

QList<Failure> ProcessLauncher::launchRun(const QList<int> &items)
{
    if (m_follower.isEmpty())
        return Launcher::launchRun(items);
    // The failures and files run parallel to the items, so one index means the same item in both;
    // an item without a file still adds an empty name. The follower's arguments hold only the
    // items that were found.
    QList<Failure> failures;
    QStringList files;
    QStringList followed{QStringLiteral("follow-run")};
    for (const int item : items) {
        QString file;
        failures.append(find(cleanItems()[std::size_t(item - 1)].batch(), &file));
        files.append(file);
        if (!failures.last().failed())
            followed.append(QString::number(item));
    }
    // A size of 1 means that only the "follow-run" word is there and nothing can be started. With
    // items 1, 2 and 3 and no file for 2, the follower gets "follow-run 1 3" and only the second
    // failure holds a reason.
    if (followed.size() == 1 || !startDetached(m_follower, followed).failed())
        return failures;
    // The follower did not start. Items that were not found keep their reason; the others now take
    // the result of their own start.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (!failures[i].failed())
            failures[i] = startResolved(files[i]);
    }
    return failures;
}

Failure ProcessLauncher::openInEditor(const QString &fileName)
{
    QString editor = resolve(QStringLiteral("notepad.exe"));
    for (const QString &candidate : fallbackEditors()) {
        if (!editor.isEmpty())
            break;
        editor = QStandardPaths::findExecutable(candidate);
    }
    if (editor.isEmpty())
        return Failure(tr("no text editor was found on the search path"));
    // The name can be passed on unresolved because startDetached() runs the editor in the current
    // folder.
    return startDetached(editor, {fileName});
}

bool isBatchFile(const QString &name)
{
    return name.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

} // namespace purgely
