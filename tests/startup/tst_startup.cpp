#include "core/passwordhash.h"
#include "framework/windownames.h"
#include "startup/enterpasswordwindow.h"
#include "startup/startupwindow.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

using namespace std::chrono_literals;

using namespace purgely;
using namespace purgely::test;

namespace {

// Writes down, in order, what happens to the program's windows: loaded,
// first shown, first painted, unloaded.
class WindowWatch : public QObject
{
public:
    explicit WindowWatch(WindowRegistry &windows) : m_windows(windows)
    {
        connect(&windows, &WindowRegistry::windowLoaded, this, [this](const QString &name) {
            m_events.append(QStringLiteral("loaded ") + name);
            if (AppWindow *window = m_windows.loadedWindow(name))
                window->installEventFilter(this);
            if (onLoaded)
                onLoaded(name);
        });
        connect(&windows, &WindowRegistry::windowUnloaded, this, [this](const QString &name) {
            m_events.append(QStringLiteral("unloaded ") + name);
        });
    }

    QStringList events() const { return m_events; }
    QStringList loaded() const { return withPrefix(QStringLiteral("loaded ")); }
    QStringList unloaded() const { return withPrefix(QStringLiteral("unloaded ")); }
    QStringList shown() const { return withPrefix(QStringLiteral("shown ")); }

    std::function<void(const QString &)> onLoaded;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QString name = watched->objectName();
        if (event->type() == QEvent::Show && !m_events.contains(QStringLiteral("shown ") + name))
            m_events.append(QStringLiteral("shown ") + name);
        if (event->type() == QEvent::Paint && !m_events.contains(QStringLiteral("painted ") + name))
            m_events.append(QStringLiteral("painted ") + name);
        return false;
    }

private:
    QStringList withPrefix(const QString &prefix) const
    {
        QStringList names;
        for (const QString &event : m_events) {
            if (event.startsWith(prefix))
                names.append(event.mid(prefix.size()));
        }
        return names;
    }

    WindowRegistry &m_windows;
    QStringList m_events;
};

// Time that goes by only when someone sleeps, or by a fixed step at each
// look at it (the time a count takes).
class FakeClock final : public HoldClock
{
public:
    explicit FakeClock(std::chrono::nanoseconds step = {}, std::chrono::nanoseconds sleepCap = 1h)
        : m_step(step), m_sleepCap(sleepCap)
    {
    }
    std::chrono::nanoseconds now() override
    {
        ++looks;
        const auto current = m_now;
        m_now += m_step;
        return current;
    }
    void sleepFor(std::chrono::nanoseconds span) override
    {
        sleeps.append(span);
        m_now += std::min(span, m_sleepCap);
    }
    std::chrono::nanoseconds time() const { return m_now; }

    QList<std::chrono::nanoseconds> sleeps;
    int looks = 0;

private:
    std::chrono::nanoseconds m_now{};
    std::chrono::nanoseconds m_step;
    std::chrono::nanoseconds m_sleepCap;
};

// The windows the main window's close cascade names besides the start-up ones.
const QStringList kCascadeOthers = {"About",      "Options",  "Progress",
                                    "TempFinder", "Password", "Help"};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entryWindowFollowsSettings_data();
    void entryWindowFollowsSettings();
    void splashShowsItsPictureWhileTheEntryWindowOpens();
    void closingMainUnloadsEveryWindowInOrder();
    void closingMainAloneStillEndsThroughThePrompt();
    void promptsEndOfLifeUnloadsInItsOwnOrder();
    void busyCountHoldsItsMinimum_data();
    void busyCountHoldsItsMinimum();
    void splashIsHeldForBothCounts_data();
    void splashIsHeldForBothCounts();
    void splashHoldsAreRealTime();
};

void TestStartup::init()
{
    TestApp().clearSettings();
}

void TestStartup::entryWindowFollowsSettings_data()
{
    // clang-format off
    QTest::addColumn<QString>("splashDisabled");
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("password"); // "<absent>" leaves the key out
    QTest::addColumn<QString>("expectedEntry");

    static const QString hashed = PasswordHash::hash(QStringLiteral("secret")).value_or(QString());
    QVERIFY(!hashed.isEmpty());

    for (const char *splash : {"0", "1"}) {
        for (const char *protection : {"0", "1"}) {
            const QString tag = QStringLiteral("splash %1, protection %2, password ")
                                    .arg(QLatin1String(splash[0] == '0' ? "on" : "off"),
                                         QLatin1String(protection[0] == '1' ? "on" : "off"));
            const char *gate = protection[0] == '1' ? "EnterPassword" : "Main";
            QTest::newRow(qPrintable(tag + "absent")) << splash << protection << "<absent>" << "Main";
            // Empty is stored, but still means no password.
            QTest::newRow(qPrintable(tag + "empty")) << splash << protection << "" << "Main";
            QTest::newRow(qPrintable(tag + "plain")) << splash << protection << "secret" << gate;
            QTest::newRow(qPrintable(tag + "hashed")) << splash << protection << hashed << gate;
        }
    }
    // Flags are read as numbers.
    QTest::newRow("protection \" 01\"") << "1" << " 01" << "secret" << "EnterPassword";
    QTest::newRow("splash flag \"00\"") << "00" << "0" << "<absent>" << "Main";
    // clang-format on
}

void TestStartup::entryWindowFollowsSettings()
{
    QFETCH(QString, splashDisabled);
    QFETCH(QString, protection);
    QFETCH(QString, password);
    QFETCH(QString, expectedEntry);
    const bool splashShown = splashDisabled.toInt() == 0;

    TestApp app;
    app.store(QStringLiteral("StartUp Screen Disabled"), splashDisabled);
    app.store(QStringLiteral("PasswordProt"), protection);
    if (password != QLatin1String("<absent>"))
        app.store(QStringLiteral("Password"), password);
    WindowWatch watch(app.windows);
    bool splashLoadedAtEntry = false;
    bool splashVisibleAtEntry = false;
    watch.onLoaded = [&](const QString &name) {
        if (name != expectedEntry)
            return;
        AppWindow *splash = app.windows.loadedWindow(QStringLiteral("StartUp"));
        splashLoadedAtEntry = splash;
        splashVisibleAtEntry = splash && splash->isVisible();
    };
    QSignalSpy ended(&app.windows, &WindowRegistry::programEnded);

    app.start();

    // The splash is on screen, drawn, while the entry window opens; or it
    // never shows at all.
    QCOMPARE(splashLoadedAtEntry, splashShown);
    QCOMPARE(splashVisibleAtEntry, splashShown);
    const QStringList events = watch.events();
    if (splashShown) {
        QVERIFY2(events.indexOf("painted StartUp") >= 0 &&
                     events.indexOf("painted StartUp") < events.indexOf("loaded " + expectedEntry),
                 qPrintable(events.join(", ")));
    }
    const QStringList expectedShown =
        splashShown ? QStringList{"StartUp", expectedEntry} : QStringList{expectedEntry};
    // A prompt with no password to ask for is never seen either.
    QCOMPARE(watch.shown(), expectedShown);
    // An enabled splash goes after the entry window came; a disabled one
    // before.
    QCOMPARE(events.indexOf("unloaded StartUp") > events.indexOf("loaded " + expectedEntry),
             splashShown);

    QVERIFY(!app.windows.isLoaded(QStringLiteral("StartUp")));
    AppWindow *entry = app.windows.loadedWindow(expectedEntry);
    QVERIFY(entry);
    QVERIFY(entry->isVisible());
    const bool atGate = expectedEntry == QLatin1String("EnterPassword");
    QCOMPARE(app.windows.isLoaded(QStringLiteral("Main")), !atGate);
    QTRY_COMPARE(QApplication::activeWindow(), entry);
    // The splash going, or a prompt that closed itself, ends nothing.
    QCOMPARE(ended.count(), 0);
    QCOMPARE(app.exit.calls, 0);
    QCOMPARE(app.messages.shown.size(), 0);
}

void TestStartup::splashShowsItsPictureWhileTheEntryWindowOpens()
{
    TestApp app;
    QImage shown;
    QRect place;
    Qt::WindowFlags flags;
    Qt::CursorShape pointer = Qt::ArrowCursor;
    connect(&app.windows, &WindowRegistry::windowLoaded, this, [&](const QString &name) {
        AppWindow *splash = app.windows.loadedWindow(QStringLiteral("StartUp"));
        if (name != QLatin1String("Main") || !splash)
            return;
        shown = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
        place = splash->geometry();
        flags = splash->windowFlags();
        pointer = splash->cursor().shape();
    });

    app.start();

    const QImage picture =
        QImage(QStringLiteral(":/images/splash.bmp")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(434, 263));
    // 1680, 2460 twips; the picture covers the borderless window exactly.
    QCOMPARE(place, QRect(112, 164, 434, 263));
    QVERIFY(flags & Qt::FramelessWindowHint);
    QCOMPARE(pointer, Qt::WaitCursor);
    QCOMPARE(shown, picture);
}

void TestStartup::closingMainUnloadsEveryWindowInOrder()
{
    TestApp app;
    app.store(QStringLiteral("StartUp Screen Disabled"), QStringLiteral("1"));
    // Stored so that the prompt, once referred to, stays loaded.
    app.store(QStringLiteral("Password"), QStringLiteral("secret"));
    for (const QString &name : kCascadeOthers) {
        // Windows that do not exist yet stand in as plain windows.
        if (!app.windows.isRegistered(name)) {
            app.windows.registerWindow(name,
                                       [&app, name] { return new AppWindow(app.windows, name); });
        }
    }
    app.start();
    QVERIFY(app.windows.loadedWindow(QStringLiteral("Main"))->isVisible());
    for (const QString &name : kCascadeOthers + QStringList{"EnterPassword"})
        QVERIFY2(app.windows.window(name), qPrintable(name));
    WindowWatch watch(app.windows);
    QSignalSpy ended(&app.windows, &WindowRegistry::programEnded);

    QVERIFY(app.windows.loadedWindow(QStringLiteral("Main"))->close());

    QCOMPARE(watch.unloaded(), QStringList({"About", "Options", "Progress", "TempFinder",
                                            "Password", "EnterPassword", "Help", "Main"}));
    QCOMPARE(app.windows.loadedWindows(), QStringList());
    QCOMPARE(app.exit.calls, 0);
    QTRY_COMPARE(ended.count(), 1);
    // Nothing came back while the cascade ran.
    QCOMPARE(watch.loaded(), QStringList());
    QCOMPARE(app.exit.calls, 1);
    QCOMPARE(app.messages.shown.size(), 0);
}

void TestStartup::closingMainAloneStillEndsThroughThePrompt()
{
    TestApp app;
    app.store(QStringLiteral("StartUp Screen Disabled"), QStringLiteral("1"));
    app.start();
    QVERIFY(app.windows.isLoaded(QStringLiteral("Main")));
    QVERIFY(!app.windows.isLoaded(QStringLiteral("EnterPassword")));
    WindowWatch watch(app.windows);
    QSignalSpy ended(&app.windows, &WindowRegistry::programEnded);

    QVERIFY(app.windows.loadedWindow(QStringLiteral("Main"))->close());
    QVERIFY(app.windows.loadedWindows().isEmpty());

    // The cascade named the password prompt, so its end-of-life step ends
    // the program, but only once the event loop has turned.
    QCOMPARE(app.exit.calls, 0);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(app.exit.calls, 1);
    QCOMPARE(watch.loaded(), QStringList());
}

void TestStartup::promptsEndOfLifeUnloadsInItsOwnOrder()
{
    // At the end of a normal run nothing is loaded any more; plain stand-ins,
    // all loaded, show the order in which the step asks.
    TestApp app;
    const QStringList all = {
        WindowName::StartUp,    WindowName::EnterPassword, WindowName::Main,
        WindowName::Options,    WindowName::Password,      WindowName::Progress,
        WindowName::TempFinder, WindowName::About,         WindowName::Help};
    for (const QString &name : all) {
        app.windows.registerWindow(name, [&app, name] { return new AppWindow(app.windows, name); });
        QVERIFY(app.windows.window(name));
    }
    WindowWatch watch(app.windows);

    EnterPasswordWindow::endOfLife(app.context);

    // Main last, Help never.
    QCOMPARE(watch.unloaded(), QStringList({"About", "Options", "Progress", "TempFinder", "StartUp",
                                            "Password", "EnterPassword", "Main"}));
    QCOMPARE(app.windows.loadedWindows(), QStringList{"Help"});
    QCOMPARE(app.exit.calls, 1);
}

void TestStartup::busyCountHoldsItsMinimum_data()
{
    // clang-format off
    QTest::addColumn<qint64>("countTakesMs");   // from one look at the clock to the next
    QTest::addColumn<qint64>("minimumMs");
    QTest::addColumn<qint64>("sleepCapMs");     // a sleep ends early after this
    QTest::addColumn<QList<qint64>>("sleepsMs");

    QTest::newRow("quick count sleeps the rest") << 1LL << 600LL << 10000LL << QList<qint64>{599};
    QTest::newRow("slow count does not sleep") << 700LL << 600LL << 10000LL << QList<qint64>{};
    QTest::newRow("no minimum") << 1LL << 0LL << 10000LL << QList<qint64>{};
    // A sleep cut short is asked again for what is left, never spun out.
    QTest::newRow("sleeps cut short") << 0LL << 300LL << 120LL << QList<qint64>{300, 180, 60};
    // clang-format on
}

void TestStartup::busyCountHoldsItsMinimum()
{
    QFETCH(qint64, countTakesMs);
    QFETCH(qint64, minimumMs);
    QFETCH(qint64, sleepCapMs);
    QFETCH(QList<qint64>, sleepsMs);
    FakeClock clock{std::chrono::milliseconds(countTakesMs), std::chrono::milliseconds(sleepCapMs)};

    busyCount(400000, std::chrono::milliseconds(minimumMs), clock);

    QList<qint64> sleeps;
    for (const auto span : clock.sleeps)
        sleeps.append(std::chrono::duration_cast<std::chrono::milliseconds>(span).count());
    QCOMPARE(sleeps, sleepsMs);
    QVERIFY(clock.time() >= std::chrono::milliseconds(minimumMs));
}

void TestStartup::splashIsHeldForBothCounts_data()
{
    QTest::addColumn<QString>("splashDisabled");
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("expectedEntry");

    QTest::newRow("splash on") << "0"
                               << "0"
                               << "Main";
    QTest::newRow("splash on, at the gate") << "0"
                                            << "1"
                                            << "EnterPassword";
    // No splash, no hold: the clock is never even looked at.
    QTest::newRow("splash off") << "1"
                                << "0"
                                << "Main";
}

void TestStartup::splashIsHeldForBothCounts()
{
    QFETCH(QString, splashDisabled);
    QFETCH(QString, protection);
    QFETCH(QString, expectedEntry);
    const bool splashShown = splashDisabled == QLatin1String("0");

    TestApp app;
    app.store(QStringLiteral("StartUp Screen Disabled"), splashDisabled);
    app.store(QStringLiteral("PasswordProt"), protection);
    app.store(QStringLiteral("Password"), QStringLiteral("secret"));
    FakeClock clock;
    app.splashHolds = {600ms, 300ms, &clock};
    WindowWatch watch(app.windows);
    QStringList timeline;
    // The windows the sequence itself opens; the main window's own load
    // loads the options dialog besides.
    auto note = [&](const char *what, const QString &name) {
        if (name == QLatin1String("StartUp") || name == expectedEntry)
            timeline.append(QStringLiteral("%1 %2 at %3").arg(what, name).arg(clock.time() / 1ms));
    };
    connect(&app.windows, &WindowRegistry::windowLoaded, this,
            [&](const QString &name) { note("loaded", name); });
    connect(&app.windows, &WindowRegistry::windowUnloaded, this,
            [&](const QString &name) { note("unloaded", name); });

    app.start();

    if (!splashShown) {
        QCOMPARE(clock.looks, 0);
        QCOMPARE(watch.shown(), QStringList{expectedEntry});
        return;
    }
    // The splash alone for the first hold, with the entry window for the
    // second, and the time spent asleep, not spinning.
    QCOMPARE(timeline, QStringList({"loaded StartUp at 0", "loaded " + expectedEntry + " at 600",
                                    "unloaded StartUp at 900"}));
    QCOMPARE(clock.sleeps, QList<std::chrono::nanoseconds>({600ms, 300ms}));
    // The entry window is drawn while it stands in front of the splash.
    const QStringList events = watch.events();
    QVERIFY2(events.indexOf("painted " + expectedEntry) >= 0 &&
                 events.indexOf("painted " + expectedEntry) < events.indexOf("unloaded StartUp"),
             qPrintable(events.join(", ")));
}

void TestStartup::splashHoldsAreRealTime()
{
    // The system's clock: a lower bound on the time each hold took.
    TestApp app;
    app.splashHolds = {600ms, 300ms, nullptr};
    QElapsedTimer clock;
    qint64 entryLoaded = -1;
    qint64 splashGone = -1;
    connect(&app.windows, &WindowRegistry::windowLoaded, this, [&](const QString &name) {
        if (name == QLatin1String("Main"))
            entryLoaded = clock.elapsed();
    });
    connect(&app.windows, &WindowRegistry::windowUnloaded, this, [&](const QString &name) {
        if (name == QLatin1String("StartUp"))
            splashGone = clock.elapsed();
    });
    clock.start();

    app.start();

    QVERIFY2(entryLoaded >= 600, qPrintable(QString::number(entryLoaded)));
    QVERIFY2(splashGone - entryLoaded >= 300, qPrintable(QString::number(splashGone)));
}

PURGELY_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
