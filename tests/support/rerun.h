#pragma once

#include <QStringList>
#include <QTest>

namespace purgely::test {

// Some cases need a process of their own: one without root's right to read
// every folder, or one in its own user and mount namespaces where it may
// mount a file system or change its root folder. Such a test function runs
// itself again in a child process started through a wrapper command, and the
// child, which sees isRerunChild(), does the work.

// Runs as the unprivileged user "nobody"; only needed when the tests run as root.
QStringList asUnprivilegedUser();
// Runs as root of a new user namespace, in a new mount namespace.
QStringList inOwnNamespaces();

bool isRerunChild();
bool isRoot();

struct RerunResult
{
    bool ran = false; // false: the wrapper cannot run here; output says why
    int exitCode = -1;
    QString output;
};

RerunResult rerunInChild(const QStringList &wrapper, const char *testFunction);

} // namespace purgely::test

// In a test function: unless this is already the child, runs the function in
// a child through the wrapper, passes or fails with it (skips when the
// wrapper cannot run here), and returns.
#define PURGELY_RERUN_IN_CHILD(wrapper)                                                            \
    do {                                                                                           \
        if (!purgely::test::isRerunChild()) {                                                      \
            const purgely::test::RerunResult rerun =                                               \
                purgely::test::rerunInChild(wrapper, QTest::currentTestFunction());                \
            if (!rerun.ran)                                                                        \
                QSKIP(qPrintable(rerun.output));                                                   \
            QVERIFY2(rerun.exitCode == 0, qPrintable(rerun.output));                               \
            return;                                                                                \
        }                                                                                          \
    } while (false)
