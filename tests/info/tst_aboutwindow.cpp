/*
 * Tests the About window inside a TestApp, whose system, sound, message and exit services are
 * doubles that can be scripted and then inspected. A test builds its own TestApp, shows the window
 * by name and, where activation matters, waits until it is active, because activation is what asks
 * the system, fills the summary and plays the sound. To get a further activation of the same
 * window, a test also shows the main window and switches between the two with activate(). Answers
 * and hooks on the doubles must be set before the activation they are meant for.
 */
#include "app/windowcatalog.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "info/aboutwindow.h"
#include "mainwin/mainwindow.h"
#include "platform/sound.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace purgely;
using namespace purgely::test;

namespace {

const QString kAbout = QStringLiteral("About");

// The search covers the whole tree below the window and gives null when no QLabel has that object
// name, so the name must be one the window really sets.
QLabel *label(QWidget *window, const char *name)
{
    return window->findChild<QLabel *>(QLatin1String(name));
}

// The summary is one text in a single label, with its lines parted by "\r\n". Tests that look at
// one line split it there and pick by index.
QString summaryOf(QWidget *about)
{
    return label(about, "Label6")->text();
}

// The user brings a window of the program to the front.
bool activate(QWidget *window)
{
    // This only asks the window system, which may answer later. The wait below runs the event loop
    // until the window is active and gives false on a timeout.
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

} // namespace

// QTest runs the private slots in the order declared here: initTestCase() once before the others,
// and hiddenNote() once for each row of hiddenNote_data().
class TestAboutWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsDesigned();
    void activationShowsSummaryAndPlaysSound();
    void everyActivationRebuildsAndReplays();
    void otherTopLevelWindowsDoNotReactivate();
    void widthComesBackAtActivation();
    void stepsBeforeAsking();
    void failedVersionQueryEndsProgram();
    void okUnloads();
    void missingSoundIsSilent();
    void hiddenNote_data();
    void hiddenNote();
    void closingMainUnloadsIt();
};

void TestAboutWindow::initTestCase()
{
    // The summary groups with the user's separator, which here is a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestAboutWindow::looksAsDesigned()
{
    TestApp app;
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));

    QCOMPARE(about->windowTitle(), QStringLiteral("About Purgely"));
    // geometry() leaves out the window's frame, so the designed position is that of the area
    // inside it.
    QCOMPARE(about->geometry().topLeft(), QPoint(twips(540), twips(1635)));
    QCOMPARE(about->height(), twips(4980));
    const Qt::WindowFlags flags = about->windowFlags();
    // The four hints are joined first, so even one of them among the flags makes the result
    // non-zero and fails the check.
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                       Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(about->minimumSize() != about->maximumSize()); // sizable
    QCOMPARE(label(about, "Label1")->text(),
             QStringLiteral("Helvane Purgely\nVersion 2.2 (2.2.0017)"));

    // OK is the default button and the one control that takes the focus.
    auto *ok = about->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(ok->isDefault());
    QCOMPARE(QApplication::focusWidget(), ok);
    // findChildren() goes down through all levels, so a focusable widget nested inside another one
    // is caught too, and the failure gives its object name.
    for (QWidget *child : about->findChildren<QWidget *>()) {
        if (child != ok)
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
    }
}

void TestAboutWindow::activationShowsSummaryAndPlaysSound()
{
    TestApp app;
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));

    QCOMPARE(app.sound.played, QStringList{QStringLiteral("About.wav")});
    // QStringList::value() gives an empty string past the end, so a summary with too few lines
    // fails a comparison below instead of stopping the program.
    const QStringList lines = summaryOf(about).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.value(0), QStringLiteral("Linux 6.1 (Build 0)"));
    QCOMPARE(lines.value(2), QStringLiteral("CPU: Test Processor"));
    // 8 GB counted in K is 8 * 1024 * 1024 = 8388608, grouped with points by the locale from
    // initTestCase(). The virtual figure below is 127 * 1024 * 1024 * 1024 K, which no 32-bit
    // number can hold.
    QCOMPARE(lines.value(4), QStringLiteral("Total Physical Memory: 8.388.608K"));
    QCOMPARE(lines.value(7), QStringLiteral("Available Virtual Memory: 136.365.211.648K"));
}

void TestAboutWindow::everyActivationRebuildsAndReplays()
{
    TestApp app;
    app.windows.show(QStringLiteral("Main"));
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // One query so far: loading both windows and activating the main one added none of their own.
    QCOMPARE(app.system.queries, 1);

    // The answer changes between the two activations, so a summary kept from the first would show.
    // It is in bytes: 1048576 / 1024 = 1024, shown as "1.024K".
    app.system.memoryAnswer.availablePhysical = 1024 * 1024;
    // The main window has to take the activation first, since a window that is already active
    // would not be activated again.
    QVERIFY(activate(app.loaded<MainWindow>()));
    QVERIFY(activate(about));

    QCOMPARE(app.system.queries, 2);
    QCOMPARE(app.sound.played,
             (QStringList{QStringLiteral("About.wav"), QStringLiteral("About.wav")}));
    QCOMPARE(summaryOf(about).split(QStringLiteral("\r\n")).value(5),
             QStringLiteral("Available Physical Memory: 1.024K"));
}

// Message boxes and other programs are not windows of the program: coming
// back from them is no new activation.
void TestAboutWindow::otherTopLevelWindowsDoNotReactivate()
{
    TestApp app;
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));

    // A plain widget that the program's window registry knows nothing of. It stands for any
    // foreign window that takes the activation away for a while.
    QWidget stranger;
    stranger.show();
    QVERIFY(activate(&stranger));
    QVERIFY(activate(about));
    QCOMPARE(app.system.queries, 1);
    QCOMPARE(app.sound.played.size(), 1);
}

void TestAboutWindow::widthComesBackAtActivation()
{
    TestApp app;
    app.windows.show(QStringLiteral("Main"));
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));
    // The designed width counts the frame, hence frameGeometry(), while resize() and width() below
    // work on the inside.
    QCOMPARE(about->frameGeometry().width(), twips(4300));

    about->resize(500, 400);
    // The new size must have arrived before the switch, or a late resize could be mistaken for the
    // width being set back.
    QTRY_COMPARE(about->width(), 500);
    QVERIFY(activate(app.loaded<MainWindow>()));
    QVERIFY(activate(about));
    QTRY_COMPARE(about->frameGeometry().width(), twips(4300));
    QCOMPARE(about->height(), 400); // only the width is set back
}

// By the time the system is asked, the sound has started, the width is set
// back and the window is on screen under the hourglass.
void TestAboutWindow::stepsBeforeAsking()
{
    TestApp app;
    QStringList seen;
    // The double calls this in the middle of a query, which is the only moment when the steps
    // before it can be told from those after it. It has to be in place before show(), as the first
    // activation already asks.
    app.system.whileQuerying = [&] {
        auto *about = app.loaded<AboutWindow>();
        // The sounds are joined into one entry, so a sound played twice would read
        // "About.wav,About.wav" and fail the comparison.
        seen = QStringList{app.sound.played.join(u','),
                           QString::number(about->frameGeometry().width()),
                           about->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                           about->cursor().shape() == Qt::WaitCursor ? QStringLiteral("hourglass")
                                                                     : QStringLiteral("arrow")};
    };
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));

    QCOMPARE(seen, (QStringList{QStringLiteral("About.wav"), QString::number(twips(4300)),
                                QStringLiteral("shown"), QStringLiteral("hourglass")}));
    QCOMPARE(about->cursor().shape(), Qt::ArrowCursor);
}

void TestAboutWindow::failedVersionQueryEndsProgram()
{
    TestApp app;
    // Without an answer the version query counts as failed. The exit double only counts calls, so
    // the test runs on and can look at the message and the empty summary.
    app.system.versionAnswer.reset();
    app.windows.show(kAbout);
    QTRY_COMPARE(app.exit.calls, 1);

    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown[0].text, QStringLiteral("Error Getting Version Information"));
    QCOMPARE(app.messages.shown[0].code, MsgCode::Plain);
    QCOMPARE(app.messages.shown[0].title, QString());
    QCOMPARE(summaryOf(app.loaded<AboutWindow>()), QString());
}

void TestAboutWindow::okUnloads()
{
    TestApp app;
    app.windows.show(kAbout);
    QVERIFY(QTest::qWaitForWindowActive(app.loaded<AboutWindow>()));
    // The key goes to the window and not to the button, so this also covers Return standing for
    // OK. The check that follows does not wait: the unloading is over when the key has been
    // handled.
    QTest::keyClick(app.loaded<AboutWindow>(), Qt::Key_Return);
    QVERIFY(!app.windows.isLoaded(kAbout));

    // The next showing is a new load, with a first activation of its own.
    app.windows.show(kAbout);
    QVERIFY(QTest::qWaitForWindowActive(app.loaded<AboutWindow>()));
    // The sound double outlives the window, so its list holds one sound from each of the two
    // loads.
    QCOMPARE(app.sound.played.size(), 2);
}

void TestAboutWindow::missingSoundIsSilent()
{
    // A precondition: with such a file in the current directory the test would not reach the case
    // of the missing sound.
    QVERIFY(!QFile::exists(QStringLiteral("About.wav")));
    TestApp app;
    SystemSoundPlayer realSound;
    WindowRegistry windows;
    // Only the sound player and the registry differ from those of the TestApp; the other services
    // are borrowed from it, so messages can still be inspected.
    AppContext context{windows,      app.settings, app.messages, app.exit,
                       app.launcher, realSound,    app.system,   app.scheduler};
    registerWindows(context);
    windows.show(kAbout);
    auto *about = windows.get<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));

    // A filled summary shows that the activation went on past the sound that could not be played.
    QVERIFY(summaryOf(about).startsWith(QStringLiteral("Linux 6.1")));
    QVERIFY(app.messages.shown.isEmpty());
    // The context would be destroyed before the registry at the end of the function, so the window
    // goes by hand while everything it was built on still exists.
    delete about;
}

void TestAboutWindow::hiddenNote_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("notes");
    QTest::newRow("a plain click shows nothing") << 1 << 0;
    QTest::newRow("a double click shows nothing") << 2 << 0;
    QTest::newRow("three clicks in a row") << 3 << 1;
    QTest::newRow("four clicks: once, at the third") << 4 << 1;
}

void TestAboutWindow::hiddenNote()
{
    QFETCH(int, clicks);
    QFETCH(int, notes);
    TestApp app;
    app.windows.show(kAbout);
    auto *about = app.loaded<AboutWindow>();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QWidget *corner = about->findChild<QWidget *>(QStringLiteral("Label2"));
    // The strip ends at 4845 + 150 = 4995 twips, just below the window's height of 4980, but its
    // middle at 4920, where mouseClick() aims by default, lies inside.
    QCOMPARE(corner->geometry(), twipsRect(0, 4845, 270, 150));

    for (int i = 0; i < clicks; ++i)
        QTest::mouseClick(corner, Qt::LeftButton);
    QCOMPARE(app.messages.shown.size(), notes);
    if (notes) {
        QCOMPARE(app.messages.shown[0].code, MsgCode::Information);
        QCOMPARE(app.messages.shown[0].title, QStringLiteral("Wow, an easter egg!"));
    }
}

void TestAboutWindow::closingMainUnloadsIt()
{
    TestApp app;
    app.windows.show(QStringLiteral("Main"));
    app.windows.show(kAbout);
    // A second window beside the About window shows that closing the main window unloads more than
    // one.
    app.windows.show(QStringLiteral("Help"));
    QVERIFY(app.windows.isLoaded(kAbout));
    app.loaded<MainWindow>()->close();
    QVERIFY(!app.windows.isLoaded(kAbout));
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Help")));
}

PURGELY_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
