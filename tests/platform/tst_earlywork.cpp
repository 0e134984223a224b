#include "platform/earlywork.h"
#include "support/testmain.h"

#include <QTest>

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

PURGELY_CORE_TEST_MAIN(TestEarlyWork)
#include "tst_earlywork.moc"
