#include "platform/fontconfiguration.h"
#include "support/testmain.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace purgely;

// The font configuration is read off the calling thread, once, and wait()
// returns only when the read is over: a read still running when the toolkit
// asks for its first font would be done twice.
class TestFontConfiguration : public QObject
{
    Q_OBJECT

private slots:
    void readsOnAnotherThreadAndWaitsForIt();
    void destructionWaitsForTheRead();
};

void TestFontConfiguration::readsOnAnotherThreadAndWaitsForIt()
{
    std::atomic<int> runs = 0;
    std::atomic<bool> release = false;
    std::thread::id reader;
    FontConfigurationLoad load([&] {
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

void TestFontConfiguration::destructionWaitsForTheRead()
{
    std::atomic<bool> done = false;
    {
        FontConfigurationLoad load([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    QVERIFY(done);
}

PURGELY_CORE_TEST_MAIN(TestFontConfiguration)
#include "tst_fontconfiguration.moc"
