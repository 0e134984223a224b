#include "support/fakes.h"

namespace purgely::test {

MsgAnswer ScriptedMessageBoxes::showMessage(const QString &text, MsgCode code, const QString &title)
{
    shown.append({text, code, title});
    if (whileShown)
        whileShown(shown.constLast());
    // Read after the hook, so whileShown can still queue the answer to the message it was given.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return code == MsgCode::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}

Failure RecordingLauncher::launch(const QString &program)
{
    launched.append(program);
    if (onLaunch)
        onLaunch(program);
    // Checked after onLaunch, which can therefore make this same launch fail.
    if (failing.contains(program))
        return Failure(QStringLiteral("the file is missing"));
    if (!forwardToSystem)
        return {};
    return m_system.launch(program);
}

Failure RecordingScheduler::current(Schedule *shown) const
{
    if (unreadable.failed())
        return unreadable;
    *shown = schedule;
    return {};
}

Failure RecordingScheduler::set(const Schedule &wanted)
{
    sets.append(wanted);
    // Blocked wins over failing; either one leaves the schedule unchanged although sets has the
    // attempt.
    if (blocked.failed())
        return blocked;
    if (failing.failed())
        return failing;
    schedule = wanted;
    return {};
}

Failure RecordingLauncher::openInEditor(const QString &fileName)
{
    edited.append(fileName);
    if (!forwardToSystem)
        return {};
    return m_system.openInEditor(fileName);
}

} // namespace purgely::test
