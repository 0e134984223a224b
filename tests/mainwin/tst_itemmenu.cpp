/*
 * Tests the menu on the main window's item controls and the two windows it leads to, the preview
 * and the history. A test opens the main window, raises the menu by a right-click event or a key,
 * and chooses an entry by its access key; the history is also opened directly by Ctrl+H. Both
 * tests end by unloading the main window, which must take the opened window with it. Settings are
 * cleared before each test and row, so a name stored by one does not reach the next.
 */
#include "core/cleanitem.h"
#include "history/historywindow.h"
#include "mainwin/mainwindowdriver.h"
#include "preview/previewwindow.h"
#include "support/testmain.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

using namespace purgely;
using namespace purgely::test;

class TestItemMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void opensThePreviewOfItsItem_data();
    void opensThePreviewOfItsItem();
    void opensTheHistory_data();
    void opensTheHistory();
};

void TestItemMenu::init()
{
    // The temporary TestApp is gone at the end of this statement, before the test builds its own.
    TestApp().clearSettings();
}

void TestItemMenu::opensThePreviewOfItsItem_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("mode"); // the option button selected first
    QTest::addColumn<QString>("nameKey");

    QTest::newRow("right-click on a box") << "Check2"
                                          << "mouse" << 2 << "Item2";
    // Delete all disables the nine boxes, yet the menu must still open on one of them.
    QTest::newRow("right-click on a box locked by delete all") << "Check5"
                                                               << "mouse" << 1 << "Item5";
    // This control is an option button and not a check box; its name is stored as the tenth item.
    QTest::newRow("right-click on Delete All") << "Option1"
                                               << "mouse" << 2 << "Item10";
    QTest::newRow("Shift+F10 on the focused box") << "Check9"
                                                  << "shift+f10" << 2 << "Item9";
    QTest::newRow("Menu key on the focused box") << "Check1"
                                                 << "menu" << 2 << "Item1";
}

void TestItemMenu::opensThePreviewOfItsItem()
{
    QFETCH(QString, control);
    QFETCH(QString, how);
    QFETCH(int, mode);
    QFETCH(QString, nameKey);

    TestApp app;
    // An "&" in a name is a character of the name, here too.
    app.store(nameKey, QStringLiteral("Tom & Jerry"));
    // The name is stored before this, because the window takes its item names from the store when
    // it loads.
    MainWindow *main = openMain(app);
    modeButton(main, mode)->click();
    // QAbstractButton is the base that the check boxes and the Delete All option share, so one
    // lookup serves all rows.
    auto *box = main->findChild<QAbstractButton *>(control);
    QVERIFY(box);
    if (how == QLatin1String("mouse")) {
        // What the window makes of a right-click on the box; the test's
        // clicks go to the box itself and make none.
        const QPoint at(4, box->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &click);
    } else {
        // A widget gets the keyboard focus only in an active window, so activation comes before
        // setFocus(), and the key waits until the focus is there.
        main->activateWindow();
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        if (how == QLatin1String("menu"))
            QTest::keyClick(box, Qt::Key_Menu);
        else
            QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    }
    QMenu *menu = nullptr;
    // The cast gives null both without a popup and for one that is no menu, and the macro then
    // tries again. The extra parentheses let the assignment serve as the condition.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QCOMPARE(menu->actions().constFirst()->text(), QStringLiteral("&Preview..."));
    // The accessible name carries the "&" just once and as it was stored, with no doubling as a
    // button's caption would need.
    QCOMPARE(menu->accessibleName(), QStringLiteral("Menu of Tom & Jerry"));

    // Its access key chooses it.
    QTest::keyClick(menu, Qt::Key_P);
    QTRY_VERIFY(app.loaded<PreviewWindow>());
    PreviewWindow *preview = app.loaded<PreviewWindow>();
    QTRY_VERIFY(preview->isVisible());
    QCOMPARE(preview->windowTitle(), QStringLiteral("Preview - Tom & Jerry"));
    // Closing the main window closes the preview with it.
    app.windows.unload(QString::fromLatin1(MainWindow::Name));
    QVERIFY(!app.loaded<PreviewWindow>());
}

void TestItemMenu::opensTheHistory_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("the item menu's entry") << true;
    QTest::newRow("Ctrl+H in the main window") << false;
}

void TestItemMenu::opensTheHistory()
{
    QFETCH(bool, byMenu);
    TestApp app;
    MainWindow *main = openMain(app);
    // Ctrl+H is a shortcut of the window and needs it to be active.
    QVERIFY(QTest::qWaitForWindowActive(main));
    const QString history = QString::fromLatin1(HistoryWindow::Name);
    if (byMenu) {
        auto *box = main->findChild<QAbstractButton *>(QStringLiteral("Check3"));
        const QPoint at(4, box->height() / 2);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &click);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&History..."));
        // The menu shows the same shortcut that the other row presses, so the two cannot drift
        // apart unnoticed.
        QCOMPARE(menu->actions().at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
        QTest::keyClick(menu, Qt::Key_H);
    } else {
        QTest::keyClick(main, Qt::Key_H, Qt::ControlModifier);
    }
    QTRY_VERIFY(app.windows.isLoaded(history));
    // It closes with the main window.
    app.windows.unload(QString::fromLatin1(MainWindow::Name));
    QVERIFY(!app.windows.isLoaded(history));
}

PURGELY_TEST_MAIN(TestItemMenu)
#include "tst_itemmenu.moc"
