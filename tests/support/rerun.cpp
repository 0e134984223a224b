#include "support/rerun.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace purgely::test {

namespace {
constexpr const char *kChildVariable = "PURGELY_TEST_RERUN_CHILD";
} // namespace

QStringList asUnprivilegedUser()
{
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
            QStringLiteral("--")};
}

QStringList inOwnNamespaces()
{
    return {QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
            QStringLiteral("--mount"), QStringLiteral("--")};
}

bool isRerunChild()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

bool isRoot()
{
    return ::geteuid() == 0;
}

RerunResult rerunInChild(const QStringList &wrapper, const char *testFunction)
{
    RerunResult result;
    if (QStandardPaths::findExecutable(wrapper.first()).isEmpty()) {
        result.output = QStringLiteral("%1 is not installed").arg(wrapper.first());
        return result;
    }
    // The wrapper itself may be refused (no user namespaces here): try it
    // on a program that does nothing before trusting a failure to the test.
    QProcess probe;
    probe.start(wrapper.first(), wrapper.mid(1) << QStringLiteral("true"));
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        result.output = QStringLiteral("%1 cannot run here: %2")
                            .arg(wrapper.join(QLatin1Char(' ')),
                                 QString::fromLocal8Bit(probe.readAllStandardError()).trimmed());
        return result;
    }

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    // The child makes its own temporary folders; the parent's are private.
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Outside the parent's own current folder, which may be private to it.
    child.setWorkingDirectory(QStringLiteral("/"));
    child.start(wrapper.first(), wrapper.mid(1) << QCoreApplication::applicationFilePath()
                                                << QString::fromLatin1(testFunction));
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        result.ran = true;
        result.output = QStringLiteral("the child did not finish");
        return result;
    }
    result.ran = true;
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromLocal8Bit(child.readAll());
    return result;
}

} // namespace purgely::test
