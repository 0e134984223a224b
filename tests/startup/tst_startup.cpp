#include "app/windownames.h"
#include "startup/enterpasswordwindow.h"
#include "startup/passwordhash.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QSignalSpy>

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

PURGELY_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
