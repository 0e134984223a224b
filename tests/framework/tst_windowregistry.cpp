/*
 * Drives a WindowRegistry through loading, showing, unloading and the end of the program, using
 * ProbeWindow objects that write each load and unload step to a shared log. The registry's own
 * windowLoaded and windowUnloaded signals go into the same log, so one list comparison checks the
 * order of both. A fresh registry is made before each test and torn down after it. Unloading takes
 * effect at once, but the window object is destroyed, and the end of the program announced, only
 * when the event loop runs, so several tests look both before and after turning it.
 */
#include "framework/appwindow.h"
#include "framework/windowregistry.h"
#include "support/testmain.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace purgely;

namespace {

// A window whose load and unload steps are whatever the test makes them, and
// which remembers whether it was ever shown.
class ProbeWindow : public AppWindow
{
public:
    using Step = std::function<void(ProbeWindow &)>;

    // The log is kept by reference and must outlive the window. An empty step is allowed and is
    // skipped when its turn comes.
    ProbeWindow(WindowRegistry &registry, const QString &name, QStringList &log, Step onLoad,
                Step onUnload)
        : AppWindow(registry, name), m_log(log), m_onLoad(std::move(onLoad)),
          m_onUnload(std::move(onUnload))
    {
    }

    // Stays true after the window is hidden again, which isVisible() could not tell.
    bool m_everShown = false;

protected:
    void loadWindow() override
    {
        // Logged before the step runs, so whatever the step itself causes follows this line in the
        // log.
        m_log.append(QStringLiteral("load ") + windowName());
        if (m_onLoad)
            m_onLoad(*this);
    }
    void unloadWindow() override
    {
        m_log.append(QStringLiteral("unload step ") + windowName());
        if (m_onUnload)
            m_onUnload(*this);
    }
    void showEvent(QShowEvent *event) override
    {
        m_everShown = true;
        AppWindow::showEvent(event);
    }

private:
    QStringList &m_log;
    Step m_onLoad;
    Step m_onUnload;
};

} // namespace

class TestWindowRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void referenceLoadsHiddenOncePerName();
    void unknownNameIsAWiringFault_data();
    void unknownNameIsAWiringFault();
    void showLoadsAndMakesVisible();
    void unloadRunsUnloadStepThenDestroys();
    void unloadingWhatIsNotLoadedDoesNothing();
    void unloadingItselfDuringItsUnloadStepDoesNothingMore();
    void windowUnloadingItselfInLoadIsNeverSeen();
    void closeBoxUnloads();
    void programEndsOnlyBackInTheEventLoop();
    void replacingTheLastWindowInOneHandlerKeepsTheProgram();
    void endOfLifeRunsForReferredNamesOnly();

private:
    void addProbe(const QString &name, const ProbeWindow::Step &onLoad = {},
                  const ProbeWindow::Step &onUnload = {}, WindowRegistry::EndOfLife endOfLife = {});
    ProbeWindow *probe(const QString &name);

    // Replaced for each test, so no registered name or loaded window carries over to the next one.
    std::unique_ptr<WindowRegistry> m_registry;
    QStringList m_log;
};

void TestWindowRegistry::init()
{
    m_log.clear();
    m_registry = std::make_unique<WindowRegistry>();
    // Connected before any window is registered, so no load escapes the log. The prefixes differ
    // on purpose: "loaded A" is the registry's signal and "load A" the window's own step, and the
    // signal comes first.
    connect(m_registry.get(), &WindowRegistry::windowLoaded, this,
            [this](const QString &name) { m_log.append(QStringLiteral("loaded ") + name); });
    connect(m_registry.get(), &WindowRegistry::windowUnloaded, this,
            [this](const QString &name) { m_log.append(QStringLiteral("unloaded ") + name); });
}

void TestWindowRegistry::cleanup()
{
    for (const QString &name : m_registry->loadedWindows())
        delete m_registry->loadedWindow(name);
    // An unloaded window is only marked for later deletion. This carries out those deletions now,
    // while the registry that the windows were built with still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_registry.reset();
    // A window left behind would leak into the next test's observations.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestWindowRegistry::addProbe(const QString &name, const ProbeWindow::Step &onLoad,
                                  const ProbeWindow::Step &onUnload,
                                  WindowRegistry::EndOfLife endOfLife)
{
    // The factory keeps copies of the name and steps because it runs later, at the first
    // reference, and again if the window is referenced after an unload.
    m_registry->registerWindow(
        name,
        [this, name, onLoad, onUnload] {
            return new ProbeWindow(*m_registry, name, m_log, onLoad, onUnload);
        },
        std::move(endOfLife));
}

ProbeWindow *TestWindowRegistry::probe(const QString &name)
{
    // The cast holds because the windows registered in these tests all come from addProbe. Calling
    // this is itself a reference, so it loads the window when it is not loaded yet.
    return static_cast<ProbeWindow *>(m_registry->window(name));
}

void TestWindowRegistry::referenceLoadsHiddenOncePerName()
{
    addProbe(QStringLiteral("A"));
    addProbe(QStringLiteral("B"));

    QVERIFY(!m_registry->isLoaded(QStringLiteral("A")));
    ProbeWindow *first = probe(QStringLiteral("A"));
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    QVERIFY(m_registry->isLoaded(QStringLiteral("A")));
    QCOMPARE(probe(QStringLiteral("A")), first);
    QVERIFY(probe(QStringLiteral("B")) != first);

    // The load step runs once per load, not once per reference.
    QCOMPARE(m_log, QStringList({"loaded A", "load A", "loaded B", "load B"}));
    QCOMPARE(m_registry->loadedWindows(), QStringList({"A", "B"}));
}

void TestWindowRegistry::unknownNameIsAWiringFault_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("show") << "show";
    // A close order naming a window that was never registered is as wrong.
    QTest::newRow("unload") << "unload";
}

void TestWindowRegistry::unknownNameIsAWiringFault()
{
    QFETCH(QString, request);
    // Run in a process of its own, because a strict build stops the program at the request and
    // would take the whole test run with it.
    QProcess helper;
    helper.start(QStringLiteral(PURGELY_UNKNOWN_WINDOW_HELPER), {request});
    QVERIFY(helper.waitForFinished(30000));
    QVERIFY(helper.readAllStandardError().contains(
        "No window named \"NeverRegistered\" was ever registered"));
#ifdef PURGELY_STRICT_WIRING
    // The test build stops at the first such request.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
#else
    // For "show" an exit code of 0 also means that the later window() call gave back null, since
    // the helper returns 1 otherwise.
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 0);
#endif
}

void TestWindowRegistry::showLoadsAndMakesVisible()
{
    addProbe(QStringLiteral("A"));

    m_registry->show(QStringLiteral("A"));
    ProbeWindow *shown = probe(QStringLiteral("A"));
    QVERIFY(shown && shown->isVisible());
    // A second show finds the window already loaded and must neither replace it nor run its load
    // step again.
    m_registry->show(QStringLiteral("A"));
    QCOMPARE(probe(QStringLiteral("A")), shown);
    QCOMPARE(m_log.count(QStringLiteral("load A")), 1);
}

void TestWindowRegistry::unloadRunsUnloadStepThenDestroys()
{
    addProbe(QStringLiteral("A"), {}, [this](ProbeWindow &self) {
        // Still loaded while its unload step runs.
        QVERIFY(m_registry->isLoaded(QStringLiteral("A")));
        QVERIFY(m_registry->isUnloading(QStringLiteral("A")));
        // The window is hidden only after its unload step, so the step can still work with what is
        // on the screen.
        QVERIFY(self.isVisible());
    });
    // A second loaded window keeps the program from ending while the event loop turns below.
    addProbe(QStringLiteral("Keep"));
    probe(QStringLiteral("Keep"));
    m_registry->show(QStringLiteral("A"));
    QPointer<ProbeWindow> gone = probe(QStringLiteral("A"));
    // Drops the lines of the first load, so the single "load A" counted at the end can only come
    // from the fresh window.
    m_log.clear();

    m_registry->unload(QStringLiteral("A"));

    QCOMPARE(m_log, QStringList({"unload step A", "unloaded A"}));
    QVERIFY(!m_registry->isLoaded(QStringLiteral("A")));
    QVERIFY(!m_registry->isUnloading(QStringLiteral("A")));
    // unload() has returned and the registry has forgotten the window, yet the object still
    // exists, hidden. Code running inside one of its own handlers can therefore finish.
    QVERIFY(gone);
    QVERIFY(!gone->isVisible());
    QTRY_VERIFY(gone.isNull());

    // Its values went with it: the next reference loads a fresh window.
    ProbeWindow *again = probe(QStringLiteral("A"));
    QVERIFY(again);
    QVERIFY(!again->isVisible());
    QCOMPARE(m_log.count(QStringLiteral("load A")), 1);
}

void TestWindowRegistry::unloadingWhatIsNotLoadedDoesNothing()
{
    addProbe(QStringLiteral("A"));
    addProbe(QStringLiteral("Keep"));
    probe(QStringLiteral("Keep"));
    m_log.clear();
    QSignalSpy ended(m_registry.get(), &WindowRegistry::programEnded);

    m_registry->unload(QStringLiteral("A"));

    QVERIFY(m_log.isEmpty());
    QVERIFY(!m_registry->isLoaded(QStringLiteral("A")));
    QCOMPARE(m_registry->loadedWindows(), QStringList({"Keep"}));
    // The end is announced from the event loop, so a count taken without turning it would be 0 in
    // either case.
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 0);
}

void TestWindowRegistry::unloadingItselfDuringItsUnloadStepDoesNothingMore()
{
    // The main window's close cascade names the main window itself.
    addProbe(QStringLiteral("A"), {}, [this](ProbeWindow &) {
        // A is already unloading, so this call is ignored and its unload step does not run a
        // second time. The call for B is carried out in full before A's step returns, which puts
        // B's two lines between A's in the log.
        m_registry->unload(QStringLiteral("A"));
        m_registry->unload(QStringLiteral("B"));
    });
    addProbe(QStringLiteral("B"));
    probe(QStringLiteral("A"));
    probe(QStringLiteral("B"));
    m_log.clear();

    m_registry->unload(QStringLiteral("A"));

    QCOMPARE(m_log, QStringList({"unload step A", "unload step B", "unloaded B", "unloaded A"}));
    QVERIFY(m_registry->loadedWindows().isEmpty());
}

void TestWindowRegistry::windowUnloadingItselfInLoadIsNeverSeen()
{
    addProbe(QStringLiteral("Gate"), [this](ProbeWindow &) {
        m_registry->unload(QStringLiteral("Gate"));
        m_registry->show(QStringLiteral("Next"));
    });
    addProbe(QStringLiteral("Next"));
    QPointer<ProbeWindow> gate;
    // The signal comes before the load step, so this is the moment to catch the window, before it
    // unloads itself. The QPointer would turn null if the object were destroyed.
    connect(m_registry.get(), &WindowRegistry::windowLoaded, this, [&](const QString &name) {
        if (name == QLatin1String("Gate"))
            gate = static_cast<ProbeWindow *>(m_registry->loadedWindow(name));
    });

    m_registry->show(QStringLiteral("Gate"));

    QVERIFY(gate);
    // Readable because destruction waits for the event loop, which has not run since show(). The
    // flag proves that show() did not make the window visible after its load step had unloaded it.
    QVERIFY(!gate->m_everShown);
    QVERIFY(!m_registry->isLoaded(QStringLiteral("Gate")));
    QVERIFY(m_registry->loadedWindow(QStringLiteral("Next"))->isVisible());
    QCOMPARE(m_log, QStringList({"loaded Gate", "load Gate", "unload step Gate", "unloaded Gate",
                                 "loaded Next", "load Next"}));

    // A plain reference gets nothing back either.
    QCOMPARE(m_registry->window(QStringLiteral("Gate")), nullptr);
}

void TestWindowRegistry::closeBoxUnloads()
{
    addProbe(QStringLiteral("A"));
    addProbe(QStringLiteral("Keep"));
    probe(QStringLiteral("Keep"));
    m_registry->show(QStringLiteral("A"));
    m_log.clear();

    // close() returns true when the window accepts the close. The log must then match that of a
    // direct unload: step first, signal second.
    QVERIFY(probe(QStringLiteral("A"))->close());

    QCOMPARE(m_log, QStringList({"unload step A", "unloaded A"}));
    QVERIFY(!m_registry->isLoaded(QStringLiteral("A")));
}

void TestWindowRegistry::programEndsOnlyBackInTheEventLoop()
{
    addProbe(QStringLiteral("A"));
    addProbe(QStringLiteral("B"));
    probe(QStringLiteral("A"));
    probe(QStringLiteral("B"));
    QSignalSpy ended(m_registry.get(), &WindowRegistry::programEnded);

    m_registry->unload(QStringLiteral("A"));
    QCoreApplication::processEvents();
    // B is still loaded, so losing A ends nothing, even after the event loop has run.
    QCOMPARE(ended.count(), 0);
    QVERIFY(!m_registry->hasEnded());

    m_registry->unload(QStringLiteral("B"));
    // Still inside the handler that unloaded the last window.
    QCOMPARE(ended.count(), 0);
    QVERIFY(!m_registry->hasEnded());
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(m_registry->hasEnded());
    // One more turn of the loop shows that the end is announced once and not repeated.
    QCoreApplication::processEvents();
    QCOMPARE(ended.count(), 1);
}

void TestWindowRegistry::replacingTheLastWindowInOneHandlerKeepsTheProgram()
{
    addProbe(QStringLiteral("A"));
    addProbe(QStringLiteral("B"));
    probe(QStringLiteral("A"));
    QSignalSpy ended(m_registry.get(), &WindowRegistry::programEnded);

    // One handler, as the password prompt's: the last window goes, another
    // comes, and only then does the event loop get control back.
    m_registry->unload(QStringLiteral("A"));
    m_registry->show(QStringLiteral("B"));
    QCoreApplication::processEvents();

    // When the loop ran, B was already loaded, so the moment without any window between the two
    // calls did not count as the end.
    QCOMPARE(ended.count(), 0);
    QVERIFY(!m_registry->hasEnded());

    // The program still ends when that window goes in its turn.
    m_registry->unload(QStringLiteral("B"));
    QTRY_COMPARE(ended.count(), 1);
}

void TestWindowRegistry::endOfLifeRunsForReferredNamesOnly()
{
    QStringList endOfLife;
    QStringList loadedAtEnd;
    for (const char *name : {"Loaded", "Named", "Untouched"}) {
        const QString windowName = QString::fromLatin1(name);
        // windowName is copied because it lives for one round of the loop, while the callback runs
        // later. The two lists are taken by reference, as they last until the test returns.
        addProbe(windowName, {}, {}, [&, windowName] {
            endOfLife.append(windowName);
            loadedAtEnd = m_registry->loadedWindows();
        });
    }
    QSignalSpy ended(m_registry.get(), &WindowRegistry::programEnded);

    probe(QStringLiteral("Loaded"));
    // Named by an unload while not loaded: that is a reference too.
    m_registry->unload(QStringLiteral("Named"));
    m_registry->unload(QStringLiteral("Loaded"));
    // The last window is gone, but the callbacks wait for the event loop just as programEnded
    // does.
    QCOMPARE(endOfLife, QStringList());

    QTRY_COMPARE(ended.count(), 1);
    // Sorted because the order in which the names get their callbacks is not part of what is
    // tested.
    endOfLife.sort();
    QCOMPARE(endOfLife, QStringList({"Loaded", "Named"}));
    // Filled in by the callbacks, so it shows that no window was loaded any more when they ran.
    // "Untouched" was registered but never referred to, and gets no callback.
    QVERIFY(loadedAtEnd.isEmpty());
}

PURGELY_TEST_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
