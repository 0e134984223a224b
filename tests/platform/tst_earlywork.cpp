#include "platform/earlywork.h"
#include "support/testmain.h"

#include <QTest>
#ifdef PURGELY_HAS_SESSION_BUS
#include <QDBusConnection>
#endif

#include <atomic>
#include <thread>

using namespace purgely;

// The work is done off the calling thread, once, and wait() returns only when
// it is over: a font configuration still being read when the toolkit asks for
// its first font would be read twice.
class TestEarlyWork : public QObject
{
    Q_OBJECT

private slots:
    void runsOnAnotherThreadAndWaitsForIt();
    void destructionWaitsForTheWork();
#ifdef PURGELY_HAS_SESSION_BUS
    void mainThreadGetsTheEarlyBusConnection();
#endif
};

void TestEarlyWork::runsOnAnotherThreadAndWaitsForIt()
{
    std::atomic<int> runs = 0;
    std::atomic<bool> release = false;
    std::thread::id reader;
    EarlyWork load([&] {
        reader = std::this_thread::get_id();
        while (!release)
            std::this_thread::yield();
        ++runs;
    });
    // Still reading: nothing is counted until it is let go.
    QCOMPARE(runs.load(), 0);
    release = true;
    load.wait();
    QCOMPARE(runs.load(), 1);
    QVERIFY(reader != std::this_thread::get_id());
    load.wait();
    QCOMPARE(runs.load(), 1);
}

void TestEarlyWork::destructionWaitsForTheWork()
{
    std::atomic<bool> done = false;
    {
        EarlyWork load([&] {
            // Still running when the object goes.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    QVERIFY(done);
}

#ifdef PURGELY_HAS_SESSION_BUS
void TestEarlyWork::mainThreadGetsTheEarlyBusConnection()
{
    // The connection made early is the one the toolkit's bridge later asks
    // for on the main thread, not a second one.
    QString earlyName;
    EarlyWork bus([&earlyName] {
        sessionBusConnection()();
        earlyName = QDBusConnection::sessionBus().baseService();
    });
    bus.wait();
    const QDBusConnection later = QDBusConnection::sessionBus();
    if (!later.isConnected())
        QSKIP("no session bus here");
    QVERIFY(!earlyName.isEmpty());
    QCOMPARE(later.baseService(), earlyName);
}
#endif

PURGELY_CORE_TEST_MAIN(TestEarlyWork)
#include "tst_earlywork.moc"
