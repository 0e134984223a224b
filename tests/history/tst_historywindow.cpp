/*
 * Opens the history window over a private state directory and checks the list of clean-up runs,
 * the message shown when there are none, and closing by keyboard. Runs are first stored through
 * RunRecord, then the window is registered and shown in a TestApp, and its controls are found by
 * object name. Settings and state are reset before each test, so one test's runs do not show up in
 * another.
 */
#include "core/runrecord.h"
#include "history/historywindow.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace purgely;
using namespace purgely::test;

namespace {

// The time of day is fixed, so the day alone decides which run is newer.
RunEntry run(int day, RunEntry::Start start, QList<ItemResult> items)
{
    return {QDateTime(QDate(2026, 12, day), QTime(9, 30), Qt::UTC), start, std::move(items)};
}

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void showsTheRunsNewestFirst();
    void tellsWhenThereIsNone();
    void closesByKeyboard();

private:
    void open(TestApp &app);

    std::unique_ptr<QTemporaryDir> m_state;
};

void TestHistoryWindow::init()
{
    TestApp().clearSettings();
    m_state = std::make_unique<QTemporaryDir>();
    // Points the state directory at a new, empty folder. It is held in m_state because
    // QTemporaryDir removes its folder when destroyed, and the tests need it until they finish.
    qputenv("XDG_STATE_HOME", QFile::encodeName(m_state->path()));
}

void TestHistoryWindow::open(TestApp &app)
{
    const QString name = QString::fromLatin1(HistoryWindow::Name);
    // The factory refers to app, which the calling test must keep alive while the window is in
    // use.
    app.windows.registerWindow(name, [&app] { return new HistoryWindow(app.context); });
    app.windows.show(name);
}

void TestHistoryWindow::showsTheRunsNewestFirst()
{
    RunRecord record;
    // Stored oldest first, so finding the later run at the top proves that the list is reordered.
    QVERIFY(
        !record
             .append(run(1, RunEntry::Start::Window, {{3, ItemResult::Outcome::Cleaned, 4, 2048}}))
             .failed());
    QVERIFY(!record
                 .append(run(2, RunEntry::Start::Timer,
                             {{3, ItemResult::Outcome::Cleaned, 1, 1024},
                              {1, ItemResult::Outcome::BrowserRunning, 0, 0}}))
                 .failed());
    TestApp app;
    // Item 3 gets a name of the user's, while item 1 keeps its default, so the newest row must
    // show one of each.
    app.settings.write({"Item3", "Recycle Bin Items"}, QStringLiteral("My trash"));
    open(app);
    auto *list = app.loaded<HistoryWindow>()->findChild<QTreeWidget *>(QStringLiteral("lstRuns"));
    QVERIFY(list);
    QCOMPARE(list->topLevelItemCount(), 2);
    const QTreeWidgetItem *newest = list->topLevelItem(0);
    QCOMPARE(newest->text(1), QStringLiteral("Schedule"));
    // The items by the names the user gave them.
    QCOMPARE(newest->text(2), QStringLiteral("My trash, Netscape Navigator Cache"));
    QCOMPARE(newest->text(3), QLocale().formattedDataSize(1024));
    // The run cleaned one item and was held up on the other: the row shows the obstacle, not
    // "Cleaned", and the size is 1024 + 0.
    QCOMPARE(newest->text(4), QStringLiteral("A browser was running"));
    QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Window"));
    QCOMPARE(list->topLevelItem(1)->text(4), QStringLiteral("Cleaned"));
    // Ready for the keyboard, and named for a screen reader.
    QVERIFY(QTest::qWaitForWindowActive(app.loaded<HistoryWindow>()));
    QCOMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentItem(), newest);
    QCOMPARE(list->accessibleName(), QStringLiteral("Clean-up runs"));
    QVERIFY(
        !app.loaded<HistoryWindow>()->findChild<QLabel *>(QStringLiteral("lblState"))->isVisible());
}

void TestHistoryWindow::tellsWhenThereIsNone()
{
    TestApp app;
    open(app);
    auto *window = app.loaded<HistoryWindow>();
    auto *state = window->findChild<QLabel *>(QStringLiteral("lblState"));
    QVERIFY(state->isVisible());
    QCOMPARE(state->text(), QStringLiteral("No clean-up run is recorded yet."));
    QCOMPARE(window->findChild<QTreeWidget *>(QStringLiteral("lstRuns"))->topLevelItemCount(), 0);
}

void TestHistoryWindow::closesByKeyboard()
{
    TestApp app;
    open(app);
    auto *window = app.loaded<HistoryWindow>();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Sent to the control that has the focus, as a real key press would be, so it has to work from
    // there and not just on the window itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!app.windows.isLoaded(QString::fromLatin1(HistoryWindow::Name)));
}

PURGELY_TEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
