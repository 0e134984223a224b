#include "framework/layout.h"
#include "framework/textfit.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>

using namespace purgely;
using namespace purgely::test;

class TestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fitOnScreen_data();
    void fitOnScreen();
    void everyWindowOpensOnASmallScreen_data();
    void everyWindowOpensOnASmallScreen();
    void everyControlCanBeReachedOnASmallScreen_data();
    void everyControlCanBeReachedOnASmallScreen();
    void aWindowThatFitsIsLeftAsLaidOut();
    void textThatGrowsScrollsInAFittedWindow();
};

void TestPlacement::init()
{
    TestApp().clearSettings();
}

void TestPlacement::fitOnScreen_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");

    const QRect screen(0, 0, 640, 480);
    QTest::newRow("fits: stays") << QRect(100, 50, 300, 200) << screen << QPoint(100, 50);
    QTest::newRow("touches both far edges")
        << QRect(340, 280, 300, 200) << screen << QPoint(340, 280);
    QTest::newRow("past the right") << QRect(484, 50, 300, 200) << screen << QPoint(340, 50);
    QTest::newRow("past the bottom") << QRect(100, 400, 300, 200) << screen << QPoint(100, 280);
    QTest::newRow("past both") << QRect(600, 470, 300, 200) << screen << QPoint(340, 280);
    QTest::newRow("before the left and top") << QRect(-20, -5, 300, 200) << screen << QPoint(0, 0);
    QTest::newRow("wider than the screen") << QRect(50, 50, 700, 200) << screen << QPoint(0, 50);
    QTest::newRow("taller than the screen") << QRect(50, 50, 300, 500) << screen << QPoint(50, 0);
    // A panel along the top and another along the left take part of it.
    QTest::newRow("panels") << QRect(10, 10, 300, 200) << QRect(48, 32, 592, 448) << QPoint(48, 32);
    QTest::newRow("second screen to the right")
        << QRect(1500, 50, 300, 200) << QRect(1280, 0, 640, 480) << QPoint(1500, 50);
    QTest::newRow("no screen known") << QRect(900, 50, 300, 200) << QRect() << QPoint(900, 50);
}

void TestPlacement::fitOnScreen()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);

    const QRect result = purgely::fitOnScreen(window, available);
    QCOMPARE(result.topLeft(), placed);
    QCOMPARE(result.size(), window.size());
}

void TestPlacement::everyWindowOpensOnASmallScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("placed");

    // Where they ask to be, in pixels of 15 twips, on a 400 x 400 screen.
    // Each moves by what it lacks, no further: the finder (377 x 386 at
    // 175, 152) by 152 and 138; the password dialog (384 wide at 76) by 60;
    // the prompt (296 wide at 143) by 39; About (332 high at 109) by 41;
    // Options (337 high at 98) by 35. The main window (493 x 436) is larger
    // than the screen, Options (501) and Help (505) wider: their top-left
    // corner stays on it.
    QTest::newRow("Main") << "Main" << QPoint(0, 0);
    QTest::newRow("TempFinder") << "TempFinder" << QPoint(23, 14);
    QTest::newRow("Options") << "Options" << QPoint(0, 63);
    QTest::newRow("Help") << "Help" << QPoint(0, 96);
    QTest::newRow("Progress") << "Progress" << QPoint(0, 119);
    QTest::newRow("Password") << "Password" << QPoint(16, 101);
    QTest::newRow("EnterPassword") << "EnterPassword" << QPoint(104, 273);
    QTest::newRow("About") << "About" << QPoint(36, 68);
}

void TestPlacement::everyWindowOpensOnASmallScreen()
{
    QFETCH(QString, window);
    QFETCH(QPoint, placed);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(available.size(), QSize(400, 400)); // the screen this test is for

    TestApp app;
    // With a stored password the prompt stays open.
    app.store(QStringLiteral("Password"), QStringLiteral("stored"));
    // Loaded, not shown: where the program puts it, before the offscreen
    // platform adds its own one-pixel frame to tool windows.
    AppWindow *shown = app.windows.window(window);
    QVERIFY(shown);
    QCOMPARE(shown->pos(), placed);
    // Whole on the screen where it can be; its left and top edges on it always.
    const QRect area = shown->geometry();
    QVERIFY(available.contains(area) || area.width() > available.width() ||
            area.height() > available.height());
    QVERIFY(available.contains(area.topLeft()));
}

void TestPlacement::everyControlCanBeReachedOnASmallScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("scrolls");

    // Main (493 x 436), Options (501 wide), Help (505 wide), Progress and the
    // preview (720 x 480) are larger than the 400 x 400 screen; the others fit.
    QTest::newRow("Main") << "Main" << true;
    QTest::newRow("Options") << "Options" << true;
    QTest::newRow("Help") << "Help" << true;
    QTest::newRow("Preview") << "Preview" << true;
    QTest::newRow("TempFinder") << "TempFinder" << false;
    QTest::newRow("Progress") << "Progress" << true;
    QTest::newRow("Password") << "Password" << false;
    QTest::newRow("About") << "About" << false;
}

// Shown, a window is never larger than the screen, and each of its controls
// can be brought into view (Options' Cancel lies past the right edge).
void TestPlacement::everyControlCanBeReachedOnASmallScreen()
{
    QFETCH(QString, window);
    QFETCH(bool, scrolls);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    TestApp app;
    app.windows.show(window);
    AppWindow *shown = app.windows.window(window);
    QVERIFY(shown && shown->isVisible());
    QVERIFY2(shown->width() <= available.width() && shown->height() <= available.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(shown->width()).arg(shown->height())));
    auto *scroll = shown->findChild<QScrollArea *>(QStringLiteral("scrClientArea"),
                                                   Qt::FindDirectChildrenOnly);
    QCOMPARE(scroll != nullptr, scrolls);

    // Every control the keyboard can reach, the scroll area's own parts aside.
    QList<QWidget *> controls;
    for (QWidget *control : shown->findChildren<QWidget *>()) {
        const bool own = scroll && (control == scroll || scroll->isAncestorOf(control)) &&
                         !scroll->widget()->isAncestorOf(control);
        if (!own && control->isVisibleTo(shown) && (control->focusPolicy() & Qt::TabFocus))
            controls.append(control);
    }
    QVERIFY(!controls.isEmpty());
    for (QWidget *control : std::as_const(controls)) {
        if (scroll)
            scroll->ensureWidgetVisible(control, 0, 0);
        const QRect at(control->mapTo(shown, QPoint(0, 0)), control->size());
        // One larger than the window shows its top-left corner, where it begins.
        const bool whole = at.width() <= shown->width() && at.height() <= shown->height();
        QVERIFY2(whole ? shown->rect().contains(at) : shown->rect().contains(at.topLeft()),
                 qPrintable(control->objectName()));
    }
}

// At a size the screen holds, no scroll area is added and nothing moves.
void TestPlacement::aWindowThatFitsIsLeftAsLaidOut()
{
    QWidget window;
    window.setFixedSize(300, 200);
    auto *control = new QLineEdit(&window);
    control->setGeometry(250, 150, 40, 20);
    fitClientAreaOnScreen(&window);
    QCOMPARE(window.size(), QSize(300, 200));
    QCOMPARE(control->parentWidget(), &window);
    QCOMPARE(control->geometry(), QRect(250, 150, 40, 20));
}

// A translated text that needs more room, in a window already fitted to the
// screen, grows what scrolls: the window stays within the screen.
void TestPlacement::textThatGrowsScrollsInAFittedWindow()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setFixedSize(available.width() + 100, available.height() - 10);
    auto *label = new QLabel(QStringLiteral("a text far longer than the room it was given, "
                                            "as a translation can be")
                                 .repeated(4),
                             &window);
    label->setGeometry(10, 10, 120, 20);
    auto *below = new QLineEdit(&window);
    below->setGeometry(10, available.height() - 40, 60, 20);
    fitClientAreaOnScreen(&window);
    QVERIFY(window.findChild<QScrollArea *>(QStringLiteral("scrClientArea")));
    const QSize fitted = window.size();

    fitTexts(&window);
    QVERIFY(textMisfits(&window).isEmpty());
    QVERIFY(label->height() > 20);
    QCOMPARE(below->y(), available.height() - 40 + label->height() - 20);
    QCOMPARE(window.size(), fitted);
    QVERIFY(window.height() <= available.height());
}

PURGELY_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
