#include "launcher.h"
#include "launcher_p.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace purgely {

namespace {

bool usable(const QFileInfo &info, bool needsExecBit)
{
    return info.isFile() && (!needsExecBit || info.isExecutable());
}

} // namespace

LaunchResult startDetached(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(QDir::currentPath());
    process.setStandardInputFile(QProcess::nullDevice());
    if (process.startDetached())
        return {true, {}};
    return {false, process.errorString()};
}

QString ProcessLauncher::resolve(const QString &program)
{
    if (program.isEmpty())
        return {};
    const bool needsExecBit = !isBatchFile(program);
    if (program.contains(QLatin1Char('/')) || QDir::isAbsolutePath(program)) {
        const QFileInfo info(program);
        return usable(info, needsExecBit) ? info.absoluteFilePath() : QString();
    }
    const QFileInfo local(QDir::current(), program);
    if (usable(local, needsExecBit))
        return local.absoluteFilePath();
    const QStringList path =
        qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString &folder : path) {
        const QFileInfo candidate(QDir(folder), program);
        if (usable(candidate, needsExecBit))
            return candidate.absoluteFilePath();
    }
    return {};
}

LaunchResult ProcessLauncher::launch(const QString &program, WindowStyle style)
{
    const QString file = resolve(program);
    if (file.isEmpty())
        return {false, QStringLiteral("not found in the program's folder or on the search path")};
    return startResolved(file, style);
}

LaunchResult ProcessLauncher::openInEditor(const QString &fileName)
{
    QString editor = resolve(QStringLiteral("notepad.exe"));
    for (const QString &candidate : fallbackEditors()) {
        if (!editor.isEmpty())
            break;
        editor = QStandardPaths::findExecutable(candidate);
    }
    if (editor.isEmpty())
        return {false, QStringLiteral("no text editor was found on the search path")};
    return startDetached(editor, {fileName});
}

bool isBatchFile(const QString &name)
{
    return name.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive);
}

} // namespace purgely
