#include "app/windowcatalog.h"
#include "mainwin/mainwindowdriver.h"
#include "platform/sound.h"
#include "support/testmain.h"
#include "widgets/picturebox.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>

using namespace purgely;
using namespace purgely::test;

namespace {

const QStringList kButtons = {"imgExit", "imgContinue", "imgAdvanced", "imgAbout",
                              "imgHelp", "imgCheck",    "imgUncheck"};
const QString kSurface = QStringLiteral("<surface>");

PictureBox *picture(const MainWindow *main, const QString &name)
{
    return main->findChild<PictureBox *>(name);
}

// A point of the window's own surface: above the buttons, inside the strip.
QPoint surfacePoint(const MainWindow *main)
{
    const QWidget *about = picture(main, QStringLiteral("imgAbout"));
    return {about->geometry().center().x(), about->geometry().top() - 2};
}

// Pointer movement as the window system reports it: to the widget under the
// pointer, which passes it on to its parent when it does not take it.
void movePointerOver(QWidget *widget, QPoint local)
{
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void movePointerOver(MainWindow *main, const QString &target)
{
    if (target == kSurface) {
        movePointerOver(main, surfacePoint(main));
        return;
    }
    auto *widget = main->findChild<QWidget *>(target);
    QVERIFY2(widget, qPrintable(target));
    movePointerOver(widget, widget->rect().center());
}

// The button whose colour face shows, or an empty text when none does.
QString uncovered(const MainWindow *main)
{
    QStringList shown;
    for (const QString &name : kButtons) {
        if (!picture(main, name + QStringLiteral("BW"))->isVisible())
            shown.append(name);
    }
    return shown.join(QLatin1Char(','));
}

void clickButton(MainWindow *main, const QString &name)
{
    movePointerOver(main, name + QStringLiteral("BW"));
    QCOMPARE(uncovered(main), name);
    QTest::mouseClick(picture(main, name), Qt::LeftButton);
}

// What an action did, in the terms a user sees.
QString outcome(const TestApp &app, const MainWindow *main)
{
    QStringList shown;
    for (const QString &name : app.windows.loadedWindows()) {
        if (name != QLatin1String("Main") && app.windows.loadedWindow(name)->isVisible())
            shown.append(name);
    }
    return QStringLiteral("sound %1; exit %2; shown %3; ticks %4; messages %5")
        .arg(app.sound.played.join(QLatin1Char(',')))
        .arg(app.exit.calls)
        .arg(shown.join(QLatin1Char(',')), ticks(main))
        .arg(app.messages.shown.size());
}

// Windows of other parts stand in as plain windows where they are not built.
void standInForMissingWindows(TestApp &app)
{
    for (const QString &name : {QStringLiteral("About"), QStringLiteral("Help")}) {
        if (!app.windows.isRegistered(name))
            app.windows.registerWindow(name,
                                       [&app, name] { return new AppWindow(app.windows, name); });
    }
}

} // namespace

class TestToolbar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hoverRule_data();
    void hoverRule();
    void clickSound_data();
    void clickSound();
    void exitEndsAtOnce();
    void advancedShowsLoadedOptions();
    void clickOnGreyFaceDoesNothing_data();
    void clickOnGreyFaceDoesNothing();
    void missingClickSoundChangesNothing();
    void shortcutAndPressActAsTheClick_data();
    void shortcutAndPressActAsTheClick();
    void picturesAreNamedAndNeverTakeTheFocus_data();
    void picturesAreNamedAndNeverTakeTheFocus();
};

void TestToolbar::init()
{
    TestApp().clearSettings();
}

void TestToolbar::hoverRule_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("expectedUncovered");

    QTest::newRow("opens with every grey face") << QStringList{} << "";
    QTest::newRow("grey face uncovers its button") << QStringList{"imgContinueBW"} << "imgContinue";
    QTest::newRow("another grey face takes over")
        << QStringList{"imgContinueBW", "imgHelpBW"} << "imgHelp";
    QTest::newRow("wide button") << QStringList{"imgUncheckBW"} << "imgUncheck";
    QTest::newRow("surface covers all again") << QStringList{"imgAboutBW", kSurface} << "";
    // A quick movement can leave a button for a control without crossing
    // the surface: the button keeps its colour face.
    QTest::newRow("check box on the window")
        << QStringList{"imgAdvancedBW", "Check1"} << "imgAdvanced";
    QTest::newRow("check box in a frame")
        << QStringList{"imgAdvancedBW", "Check8"} << "imgAdvanced";
    QTest::newRow("frame") << QStringList{"imgExitBW", "Frame2"} << "imgExit";
    QTest::newRow("date label") << QStringList{"imgExitBW", "Label6"} << "imgExit";
    QTest::newRow("status bar") << QStringList{"imgExitBW", "StatusBar1"} << "imgExit";
    QTest::newRow("colour face") << QStringList{"imgHelpBW", "imgHelp"} << "imgHelp";
    QTest::newRow("sky keeps it") << QStringList{"imgCheckBW", "imgClouds"} << "imgCheck";
    QTest::newRow("sky uncovers nothing") << QStringList{"imgClouds"} << "";
}

void TestToolbar::hoverRule()
{
    QFETCH(QStringList, moves);
    QFETCH(QString, expectedUncovered);

    TestApp app;
    MainWindow *main = openMain(app);
    QVERIFY(main->isVisible());
    // The test's own assumption about where the surface is.
    QCOMPARE(main->childAt(surfacePoint(main)), nullptr);

    for (const QString &target : moves)
        movePointerOver(main, target);

    QCOMPARE(uncovered(main), expectedUncovered);
    for (const QString &name : kButtons)
        QVERIFY(picture(main, name)->isVisible());
}

void TestToolbar::clickSound_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("opens"); // the window the click shows, if any

    QTest::newRow("Exit") << "imgExit" << true << "";
    // Continue with nothing ticked ends in its error message, still after
    // the click; and Continue sounds it itself, so once is the point.
    QTest::newRow("Continue") << "imgContinue" << true << "";
    QTest::newRow("Advanced") << "imgAdvanced" << true << "Options";
    QTest::newRow("About") << "imgAbout" << true << "About";
    QTest::newRow("Help") << "imgHelp" << true << "Help";
    // Silent, even though they change the boxes.
    QTest::newRow("Check") << "imgCheck" << false << "";
    QTest::newRow("Uncheck") << "imgUncheck" << false << "";
}

void TestToolbar::clickSound()
{
    QFETCH(QString, button);
    QFETCH(bool, sound);
    QFETCH(QString, opens);

    TestApp app;
    MainWindow *main = openMain(app);
    if (button == QLatin1String("imgUncheck"))
        tickItems(main, {1, 2});

    clickButton(main, button);

    // The About window plays its own sound as it becomes active; the click
    // comes first and only once.
    QCOMPARE(app.sound.played.count(QStringLiteral("click.wav")), sound ? 1 : 0);
    if (sound)
        QCOMPARE(app.sound.played.value(0), QStringLiteral("click.wav"));
    else
        QVERIFY(app.sound.played.isEmpty());
    if (!opens.isEmpty()) {
        AppWindow *shown = app.windows.loadedWindow(opens);
        QVERIFY2(shown && shown->isVisible(), qPrintable(opens));
    }
    if (button == QLatin1String("imgCheck"))
        QCOMPARE(ticks(main), QStringLiteral("111111111"));
    if (button == QLatin1String("imgUncheck"))
        QCOMPARE(ticks(main), QStringLiteral("000000000"));
}

void TestToolbar::exitEndsAtOnce()
{
    TestApp app;
    MainWindow *main = openMain(app);
    QSignalSpy unloaded(&app.windows, &WindowRegistry::windowUnloaded);

    clickButton(main, QStringLiteral("imgExit"));

    QCOMPARE(app.exit.calls, 1);
    QCOMPARE(app.sound.played, QStringList{QStringLiteral("click.wav")});
    // Ending at once runs no window's unload step: the main window's would
    // have unloaded the options dialog.
    QCOMPARE(unloaded.count(), 0);
    QVERIFY(app.windows.isLoaded(QStringLiteral("Options")));
    QVERIFY(app.messages.shown.isEmpty());
}

void TestToolbar::advancedShowsLoadedOptions()
{
    TestApp app;
    MainWindow *main = openMain(app);
    AppWindow *loadedAtStart = app.windows.loadedWindow(QStringLiteral("Options"));
    QVERIFY(loadedAtStart);
    QVERIFY(!loadedAtStart->isVisible());

    clickButton(main, QStringLiteral("imgAdvanced"));

    // The dialog the main window loaded is shown, not a fresh one.
    QCOMPARE(app.windows.loadedWindow(QStringLiteral("Options")), loadedAtStart);
    QVERIFY(loadedAtStart->isVisible());
    QCOMPARE(app.sound.played, QStringList{QStringLiteral("click.wav")});
}

void TestToolbar::clickOnGreyFaceDoesNothing_data()
{
    QTest::addColumn<QString>("button");

    QTest::newRow("Exit") << "imgExit";
    QTest::newRow("Advanced") << "imgAdvanced";
    QTest::newRow("Check") << "imgCheck";
}

void TestToolbar::clickOnGreyFaceDoesNothing()
{
    QFETCH(QString, button);

    TestApp app;
    MainWindow *main = openMain(app);
    // Without a movement over it first, the grey face is what is clicked.
    QTest::mouseClick(picture(main, button + QStringLiteral("BW")), Qt::LeftButton);

    QCOMPARE(app.exit.calls, 0);
    QVERIFY(app.sound.played.isEmpty());
    QVERIFY(!app.windows.loadedWindow(QStringLiteral("Options"))->isVisible());
    QCOMPARE(ticks(main), QStringLiteral("000000000"));
    QCOMPARE(uncovered(main), QString());
}

void TestToolbar::missingClickSoundChangesNothing()
{
    QVERIFY(!QFile::exists(QStringLiteral("click.wav")));

    // The real player behind the same windows: with no sound file it must
    // stay silent and let every action go on.
    TestApp app;
    SystemSoundPlayer realSound;
    WindowRegistry windows;
    AppContext context{windows,      app.settings, app.messages, app.exit,
                       app.launcher, realSound,    app.system,   app.scheduler};
    registerWindows(context);
    windows.show(QStringLiteral("Main"));
    auto *main = windows.get<MainWindow>();
    QVERIFY(main);

    clickButton(main, QStringLiteral("imgAdvanced"));
    QVERIFY(windows.loadedWindow(QStringLiteral("Options"))->isVisible());

    clickButton(main, QStringLiteral("imgContinue"));
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(app.messages.shown.constFirst().code, MsgCode::Stop);

    clickButton(main, QStringLiteral("imgExit"));
    QCOMPARE(app.exit.calls, 1);

    // Leave nothing of the second set of windows behind.
    for (const QString &name : windows.loadedWindows())
        delete windows.loadedWindow(name);
}

void TestToolbar::shortcutAndPressActAsTheClick_data()
{
    // clang-format off
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("expected");

    // Item 1 is ticked before each action. About plays its own sound once it
    // is active.
    QTest::newRow("Exit, Ctrl+Q") << "imgExit" << (Qt::CTRL | Qt::Key_Q)
        << "sound click.wav; exit 1; shown ; ticks 100000000; messages 0";
    QTest::newRow("Continue, Ctrl+Return") << "imgContinue" << (Qt::CTRL | Qt::Key_Return)
        << "sound click.wav; exit 0; shown Progress; ticks 100000000; messages 0";
    QTest::newRow("Continue, Ctrl+keypad Enter") << "imgContinue"
        << QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)
        << "sound click.wav; exit 0; shown Progress; ticks 100000000; messages 0";
    QTest::newRow("Advanced, Ctrl+,") << "imgAdvanced" << (Qt::CTRL | Qt::Key_Comma)
        << "sound click.wav; exit 0; shown Options; ticks 100000000; messages 0";
    QTest::newRow("About, Ctrl+I") << "imgAbout" << (Qt::CTRL | Qt::Key_I)
        << "sound click.wav,About.wav; exit 0; shown About; ticks 100000000; messages 0";
    QTest::newRow("Help, F1") << "imgHelp" << QKeyCombination(Qt::Key_F1)
        << "sound click.wav; exit 0; shown Help; ticks 100000000; messages 0";
    QTest::newRow("Check All, Ctrl+A") << "imgCheck" << (Qt::CTRL | Qt::Key_A)
        << "sound ; exit 0; shown ; ticks 111111111; messages 0";
    QTest::newRow("Uncheck All, Ctrl+Shift+A") << "imgUncheck" << (Qt::CTRL | Qt::SHIFT | Qt::Key_A)
        << "sound ; exit 0; shown ; ticks 000000000; messages 0";
    // clang-format on
}

void TestToolbar::shortcutAndPressActAsTheClick()
{
    QFETCH(QString, button);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, expected);

    // The click, the window's shortcut, and the Press action a screen reader
    // calls on the button.
    enum class Way
    {
        Click,
        Key,
        Press
    };
    for (const Way way : {Way::Click, Way::Key, Way::Press}) {
        TestApp app;
        standInForMissingWindows(app);
        MainWindow *main = openMain(app);
        QVERIFY(QTest::qWaitForWindowActive(main));
        tickItems(main, {1});
        QWidget *check1 = itemBox(main, 1);
        check1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), check1);

        switch (way) {
        case Way::Click:
            clickButton(main, button);
            break;
        case Way::Key:
            QTest::keyClick(check1, key.key(), key.keyboardModifiers());
            break;
        case Way::Press: {
            QAccessibleInterface *face =
                QAccessible::queryAccessibleInterface(picture(main, button));
            QVERIFY(face && face->actionInterface());
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            break;
        }
        }
        // The press runs from the event loop, as a click does.
        QTRY_COMPARE(outcome(app, main), expected);
        // No picture took the focus.
        QVERIFY(!qobject_cast<PictureBox *>(main->focusWidget()));
    }
}

void TestToolbar::picturesAreNamedAndNeverTakeTheFocus_data()
{
    // clang-format off
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("Exit") << "imgExit" << "Exit" << "Exit (Ctrl+Q)";
    QTest::newRow("Continue") << "imgContinue" << "Continue" << "Continue (Ctrl+Return)";
    QTest::newRow("Advanced") << "imgAdvanced" << "Options" << "Options (Ctrl+,)";
    QTest::newRow("About") << "imgAbout" << "About" << "About (Ctrl+I)";
    QTest::newRow("Help") << "imgHelp" << "Help" << "Help (F1)";
    QTest::newRow("Check") << "imgCheck" << "Check All" << "Check All (Ctrl+A)";
    QTest::newRow("Uncheck") << "imgUncheck" << "Uncheck All" << "Uncheck All (Ctrl+Shift+A)";
    // clang-format on
}

void TestToolbar::picturesAreNamedAndNeverTakeTheFocus()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, tooltip);

    TestApp app;
    MainWindow *main = openMain(app);
    for (const QString &face : {button, button + QStringLiteral("BW")}) {
        PictureBox *box = picture(main, face);
        QVERIFY2(box, qPrintable(face));
        QCOMPARE(box->accessibleName(), name);
        QCOMPARE(box->toolTip(), tooltip);
        QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }

    // A screen reader meets the button once: the colour face, as a push
    // button with a Press action; the grey face is not among the window's.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(main);
    QStringList named;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        if (child->text(QAccessible::Name) == name)
            named.append(child->object()->objectName());
    }
    QCOMPARE(named, QStringList{button});
    QAccessibleInterface *colour = QAccessible::queryAccessibleInterface(picture(main, button));
    QCOMPARE(colour->role(), QAccessible::Button);
    QCOMPARE(colour->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});
    QVERIFY(!colour->state().focusable);
}

PURGELY_TEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
