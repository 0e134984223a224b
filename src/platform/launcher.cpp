#include "platform/launcher.h"
#include "platform/launcher_p.h"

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
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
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

Failure ProcessLauncher::launch(const QString &program)
{
    const QString file = resolve(program);
    if (file.isEmpty() && isBatchFile(program))
        return Failure(tr("not a readable file in the program's folder"));
    if (file.isEmpty())
        return Failure(tr("not found in the program's folder or on the search path"));
    return startResolved(file);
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
    return startDetached(editor, {fileName});
}

bool isBatchFile(const QString &name)
{
    return name.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

} // namespace purgely
