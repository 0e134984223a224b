/*
 * Drives the progress dialog from the main window's mode buttons and ticks to its own Start, Done,
 * Cancel and close box, then compares launches, bar values, messages, the stored settings and the
 * date label. A TestApp supplies the launcher, message record, window registry and settings for
 * one test row. The settings outlast that object, so init() clears them before each row. Hooks on
 * the launcher and the messages must be set before the click they watch, because the run takes
 * place inside the click. With forwardToSystem off a launch is only noted; missingBatchFile()
 * turns it on and runs small batch files it writes itself.
 */
#include "core/cleandate.h"
#include "mainwin/mainwindowdriver.h"
#include "platform/launcher.h"
#include "run/progressdialog.h"
#include "support/testmain.h"
#include "widgets/statusline.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

using namespace purgely;
using namespace purgely::test;

namespace {

// What stored() gives for a key that is not in the settings. In the data tables the same text
// means that the key is not written at all.
const QString kAbsent = QStringLiteral("<absent>");
const QString kConfirmQuestion =
    QStringLiteral("Are you sure you want to cleanup the files on your system?");
// Expected once at least one batch file has started, even if others of the same run failed.
const QString kDoneStatus = QStringLiteral(
    "You are now done your cleanup operation. To exit, click 'Done' and then click 'Exit' on the "
    "main window.");
const QString kNothingStatus = QStringLiteral(
    "Nothing was cleaned up: no batch file was started. To close this window, click 'Done'.");
// Expected as the ending of the failure message when none of the batch files started. After a
// partly successful run the message must end differently.
const QString kNothingCleaned =
    QStringLiteral("Nothing was cleaned up, so the date of the last cleanup is not changed.");

// The progress dialog's controls by name.
struct Progress
{
    // The dialog is looked up once, here. Build a Progress after the dialog has been opened, and a
    // new one after it has been unloaded and opened again.
    explicit Progress(TestApp &app) : window(app.loaded<ProgressDialog>()) {}

    QPushButton *button(const char *name) const
    {
        // The lookup goes by object name and gives null if there is no such child, so a renamed
        // control shows up as a null pointer in the tests.
        return window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Cancel stays in view during a run but is disabled by Start. Start and Done take turns: Done
    // appears when Start is hidden.
    QPushButton *cancel() const { return button("Command1"); }
    QPushButton *start() const { return button("Command2"); }
    QPushButton *done() const { return button("Command3"); }
    QProgressBar *bar() const { return window->findChild<QProgressBar *>(QStringLiteral("Bar")); }

    // Not owned here. The tests stop using it once Done, Cancel or the close box has unloaded the
    // dialog.
    ProgressDialog *window;
};

QString statusText(const Progress &progress)
{
    return progress.window->findChild<StatusLine *>(QStringLiteral("StatusBar1"))->text();
}

// The main window shows the date of the last cleanup here, or "Unknown" while none is stored.
QString dateLabel(const MainWindow *main)
{
    return main->findChild<QLabel *>(QStringLiteral("Label6"))->text();
}

// Joins the nine stored ticks in item order, so that one comparison covers them all. Items 2 and 5
// kept give "0,1,0,0,1,0,0,0,0"; with nothing stored the result is "<absent>" nine times.
QString selections(const TestApp &app)
{
    QStringList values;
    for (int number = 1; number <= 9; ++number)
        values.append(app.stored(QStringLiteral("SaveSetting%1").arg(number)));
    return values.join(QLatin1Char(','));
}

// A batch file that notes its own name in a record file of the current folder.
void writeStub(const QString &name, const QString &record)
{
    QFile stub(name);
    QVERIFY(stub.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // For "2.bat" and "launched.txt" the file holds "echo 2.bat >> launched.txt". Appending lets
    // several stubs share one record without wiping each other's line.
    stub.write(QStringLiteral("echo %1 >> %2\n").arg(name, record).toLocal8Bit());
}

QStringList recordedLines(const QString &record)
{
    QFile file(record);
    // The record does not exist until the first stub has run. An empty list lets a caller that
    // polls simply try again, and is also the right answer when no stub is expected.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines =
        QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The blank before ">>" can end up in the echoed line, and Windows adds a carriage return.
    // Neither belongs to the name.
    for (QString &line : lines)
        line = line.trimmed();
    // The stubs run as separate processes and may finish in any order. Sorting makes the result
    // comparable, provided the expected list is sorted too.
    lines.sort();
    return lines;
}

} // namespace

// Qt Test runs these slots in the order declared. A slot ending in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void launchOrderAndSteps_data();
    void launchOrderAndSteps();
    void readsTheMainWindowAtStart_data();
    void readsTheMainWindowAtStart();
    void confirmation_data();
    void confirmation();
    void declinedConfirmationStaysUntilCancel();
    void doneRecords_data();
    void doneRecords();
    void leavingWithoutDoneRecordsNothing_data();
    void leavingWithoutDoneRecordsNothing();
    void missingBatchFile_data();
    void missingBatchFile();
    void runThatStartedNothingRecordsNothing_data();
    void runThatStartedNothingRecordsNothing();
    void keyboardThroughACleanup_data();
    void keyboardThroughACleanup();
};

void TestProgressDialog::initTestCase()
{
    // The date pattern below names English days and months.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestProgressDialog::init()
{
    // This temporary TestApp exists only to empty the settings. Without it a date or tick stored
    // by one row would still be there for the next, and the checks for absent keys would fail.
    TestApp().clearSettings();
}

void TestProgressDialog::launchOrderAndSteps_data()
{
    // The number of the main window's mode button: 2 runs the ticked items, 1 deletes all, and 3
    // searches the drives, which launches nothing here.
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QStringList>("expected"); // launches and bar values, as they happen

    // The run's batch files are handed over together, in table order; the
    // bar then steps through each item's fixed step to 100. Start does not
    // repeat Continue's check: with nothing ticked the run still ends at
    // 100, saying that nothing was cleaned.
    QTest::newRow("none") << 2 << QList<int>{} << QStringList{"bar 100"};
    // Items and batch files are numbered differently: item 1 runs 2.bat and item 2 runs 1.bat. The
    // bar value belongs to the item, so item 2 alone goes straight to 32 without passing 16.
    QTest::newRow("item 1 only") << 2 << QList<int>{1}
                                 << QStringList{"launch 2.bat", "bar 16", "bar 100"};
    QTest::newRow("item 2 only") << 2 << QList<int>{2}
                                 << QStringList{"launch 1.bat", "bar 32", "bar 100"};
    QTest::newRow("items 1 and 2")
        << 2 << QList<int>{1, 2}
        << QStringList{"launch 2.bat", "launch 1.bat", "bar 16", "bar 32", "bar 100"};
    // Table order, not batch file order; 85 is item 6's own step.
    QTest::newRow("items 3 and 6")
        << 2 << QList<int>{6, 3}
        << QStringList{"launch 6.bat", "launch 3.bat", "bar 48", "bar 85", "bar 100"};
    // Only one "bar 100" is expected, because QProgressBar signals a change of value and not a
    // repeated setting of the same one.
    QTest::newRow("item 9 only") << 2 << QList<int>{9} << QStringList{"launch 10.bat", "bar 100"};
    // This row holds the whole mapping: items 1 to 9 run 2, 1, 6, 5, 4, 3, 8, 9 and 10.bat. The
    // one number left out, 7.bat, belongs to delete all.
    QTest::newRow("all nine") << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}
                              << QStringList{"launch 2.bat", "launch 1.bat", "launch 6.bat",
                                             "launch 5.bat", "launch 4.bat", "launch 3.bat",
                                             "launch 8.bat", "launch 9.bat", "launch 10.bat",
                                             "bar 16",       "bar 32",       "bar 48",
                                             "bar 65",       "bar 81",       "bar 85",
                                             "bar 90",       "bar 95",       "bar 100"};
    QTest::newRow("delete all") << 1 << QList<int>{} << QStringList{"launch 7.bat", "bar 100"};
}

void TestProgressDialog::launchOrderAndSteps()
{
    QFETCH(int, option);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, expected);

    TestApp app;
    app.launcher.forwardToSystem = false;
    MainWindow *main = openMain(app);
    modeButton(main, option)->click();
    tickItems(main, ticked);
    // Opened directly and not through Continue, whose check on the ticks would get in the way of
    // the row with nothing ticked.
    app.windows.show(QStringLiteral("Progress"));
    Progress progress(app);
    QVERIFY(progress.window && progress.window->isVisible());
    // The log below sees changes only, so its first bar entry depends on the bar starting at 0.
    QCOMPARE(progress.bar()->value(), 0);
    QVERIFY(progress.start()->isVisible() && progress.start()->isEnabled());
    QVERIFY(!progress.done()->isVisible());

    // Launches and bar values go into one list, which is what shows that the launches all come
    // before the first bar step. The hooks are attached after the dialog has opened, so that only
    // the run itself is noted.
    QStringList log;
    app.launcher.onLaunch = [&log](const QString &program) { log.append("launch " + program); };
    connect(progress.bar(), &QProgressBar::valueChanged, this,
            [&log](int value) { log.append(QStringLiteral("bar %1").arg(value)); });

    progress.start()->click();

    // The run is over when click() returns, so the log is complete here without waiting.
    QCOMPARE(log, expected);
    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(!progress.start()->isVisible());
    QVERIFY(progress.done()->isVisible());
    QVERIFY(!progress.cancel()->isEnabled());
    // A row that launches something has at least a launch and "bar 100", so two entries or more.
    // The row with nothing ticked has "bar 100" alone.
    QCOMPARE(statusText(progress), expected.size() > 1 ? kDoneStatus : kNothingStatus);
}

void TestProgressDialog::readsTheMainWindowAtStart_data()
{
    QTest::addColumn<int>("optionAfterOpening");
    QTest::addColumn<QStringList>("expectedLaunches");

    // Opened with item 1 ticked; what counts is what the window shows when
    // Start is pressed.
    QTest::newRow("ticks changed") << 2 << QStringList{"1.bat"};
    QTest::newRow("delete all chosen") << 1 << QStringList{"7.bat"};
    QTest::newRow("search drives chosen") << 3 << QStringList{};
}

void TestProgressDialog::readsTheMainWindowAtStart()
{
    QFETCH(int, optionAfterOpening);
    QFETCH(QStringList, expectedLaunches);

    TestApp app;
    app.launcher.forwardToSystem = false;
    MainWindow *main = openMain(app);
    tickItems(main, {1});
    // Opens the dialog while item 1 is the only tick. No Confirm setting is stored, so no question
    // comes first.
    main->continueCleanup();
    Progress progress(app);
    QVERIFY(progress.window);

    modeButton(main, optionAfterOpening)->click();
    // Moves the tick from item 1 to item 2. A dialog that had copied the ticks when it opened
    // would launch 2.bat, while one that reads them at Start launches 1.bat.
    itemBox(main, 1)->setChecked(false);
    if (optionAfterOpening == 2)
        tickItems(main, {2});
    progress.start()->click();

    QCOMPARE(app.launcher.launched, expectedLaunches);
    // The bar fills up and Done appears even in the row where nothing is launched, so the user can
    // still leave through Done.
    QCOMPARE(progress.bar()->value(), 100);
    QVERIFY(progress.done()->isVisible());
}

void TestProgressDialog::confirmation_data()
{
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<bool>("asked");

    QTest::newRow("1") << "1" << true;
    // The setting counts as a number and not as text: "01" equals 1 and asks, while "yes" is no
    // number and does not ask.
    QTest::newRow("01 is 1") << "01" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("absent") << kAbsent << false;
    QTest::newRow("2 is not 1") << "2" << false;
    QTest::newRow("not a number") << "yes" << false;
}

void TestProgressDialog::confirmation()
{
    QFETCH(QString, confirm);
    QFETCH(bool, asked);

    TestApp app;
    app.launcher.forwardToSystem = false;
    if (confirm != kAbsent)
        app.store(QStringLiteral("Confirm"), confirm);
    MainWindow *main = openMain(app);
    tickItems(main, {4});
    // Starts with the value that fails, so the check below also catches a hook that was never
    // called.
    bool visibleWhileAsked = true;
    // Runs while the question is open. The registry already knows the dialog at that moment,
    // although it is not on screen yet.
    app.messages.whileShown = [&](const ShownMessage &) {
        visibleWhileAsked = app.loaded<ProgressDialog>()->isVisible();
    };
    // The answer has to be in place before Continue, because the question is asked inside that
    // call. Rows that ask nothing leave it unused.
    app.messages.answers = {MsgAnswer::Yes};

    main->continueCleanup();

    QCOMPARE(app.messages.shown.size(), asked ? 1 : 0);
    if (asked) {
        const ShownMessage &question = app.messages.shown.constFirst();
        QCOMPARE(question.text, kConfirmQuestion);
        QCOMPARE(question.code, MsgCode::YesNo);
        QCOMPARE(question.title, QStringLiteral("Confirmation"));
        // Asked while loading, before the dialog is on screen.
        QVERIFY(!visibleWhileAsked);
    }
    Progress progress(app);
    QVERIFY(progress.window->isVisible());
    QVERIFY(progress.start()->isEnabled());
    // Whether the question was answered with Yes or never asked, the dialog ends in the same
    // state: item 4 is ticked, and its batch file is 5.bat.
    progress.start()->click();
    QCOMPARE(app.launcher.launched, QStringList{QStringLiteral("5.bat")});
}

void TestProgressDialog::declinedConfirmationStaysUntilCancel()
{
    TestApp app;
    app.launcher.forwardToSystem = false;
    app.store(QStringLiteral("Confirm"), QStringLiteral("1"));
    MainWindow *main = openMain(app);
    tickItems(main, {1});
    app.messages.answers = {MsgAnswer::No};

    main->continueCleanup();
    Progress progress(app);
    // Answering No does not close the dialog. It stays with Start disabled, and Cancel remains as
    // a way out.
    QVERIFY(progress.window->isVisible());
    QVERIFY(!progress.start()->isEnabled());
    QVERIFY(progress.cancel()->isEnabled());
    // The click on the disabled button must have no effect: nothing is launched and Done stays
    // hidden.
    QTest::mouseClick(progress.start(), Qt::LeftButton);
    QVERIFY(app.launcher.launched.isEmpty());
    QVERIFY(!progress.done()->isVisible());

    // Continue again only brings the same dialog forward: no second question.
    main->activateWindow();
    // Window activation arrives through the event loop. Waiting until the main window is really
    // active makes the later check prove that Continue brought the dialog forward, and not that it
    // had been in front all along.
    QTRY_COMPARE(QApplication::activeWindow(), main);
    main->continueCleanup();
    QCOMPARE(app.loaded<ProgressDialog>(), progress.window);
    QCOMPARE(app.messages.shown.size(), 1);
    QVERIFY(!progress.start()->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), progress.window);

    // After Cancel the next Continue loads it afresh and asks again.
    progress.cancel()->click();
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
    app.messages.answers = {MsgAnswer::Yes};
    main->continueCleanup();
    QCOMPARE(app.messages.shown.size(), 2);
    QCOMPARE(app.messages.shown.constLast().text, kConfirmQuestion);
    // A new Progress is needed here, because the old one still points at the dialog that Cancel
    // unloaded.
    QVERIFY(Progress(app).start()->isEnabled());
    QVERIFY(app.launcher.launched.isEmpty());
}

void TestProgressDialog::doneRecords_data()
{
    QTest::addColumn<QString>("saveSettings");
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("expectedSelections");

    // Stored before the run: items 1 and 9 ticked at some earlier time.
    const QString earlier = QStringLiteral("1,0,0,0,0,0,0,0,1");
    // All nine values are rewritten and not just the ticked ones: items 2 and 5 become 1, while
    // items 1 and 9 from the earlier state fall back to 0.
    QTest::newRow("saving on") << "1" << 2 << QList<int>{2, 5} << "0,1,0,0,1,0,0,0,0";
    QTest::newRow("saving on, as 01") << "01" << 2 << QList<int>{3} << "0,0,1,0,0,0,0,0,0";
    QTest::newRow("saving on, all nine")
        << "1" << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << "1,1,1,1,1,1,1,1,1";
    // Delete all leaves every box unticked, and that is what is kept.
    QTest::newRow("saving on, delete all") << "1" << 1 << QList<int>{} << "0,0,0,0,0,0,0,0,0";
    // With saving off, the earlier values must come through untouched. The date is still recorded
    // in these rows, since it does not depend on SaveSettings.
    QTest::newRow("saving off") << "0" << 2 << QList<int>{2, 5} << earlier;
    QTest::newRow("saving absent") << kAbsent << 2 << QList<int>{2, 5} << earlier;
    QTest::newRow("saving 2 is off") << "2" << 2 << QList<int>{2, 5} << earlier;
}

void TestProgressDialog::doneRecords()
{
    QFETCH(QString, saveSettings);
    QFETCH(int, option);
    QFETCH(QList<int>, ticked);
    QFETCH(QString, expectedSelections);

    TestApp app;
    app.launcher.forwardToSystem = false;
    const QStringList earlier = {"1", "0", "0", "0", "0", "0", "0", "0", "1"};
    // The list counts from 0 and the keys from 1, so entry 0 goes to SaveSetting1 and entry 8 to
    // SaveSetting9. The values must stay equal to the earlier text in the data table.
    for (int i = 0; i < earlier.size(); ++i)
        app.store(QStringLiteral("SaveSetting%1").arg(i + 1), earlier.at(i));
    // Kept off while the window loads, so that the earlier ticks stay out of
    // the boxes and the run has only the ticks of this row.
    MainWindow *main = openMain(app);
    // Written after the main window has loaded and still expected to count, so the dialog must not
    // depend on the value from that time.
    if (saveSettings != kAbsent)
        app.store(QStringLiteral("SaveSettings"), saveSettings);
    modeButton(main, option)->click();
    tickItems(main, ticked);
    main->continueCleanup();
    Progress progress(app);
    progress.start()->click();

    // Done stamps the time during the click, and the text goes down to minutes only. If the minute
    // turns during the click, from 9:59 to 10:00 say, the stamp may be either one, so both ends
    // are kept as accepted values.
    const QDateTime before = QDateTime::currentDateTime();
    progress.done()->click();
    const QDateTime after = QDateTime::currentDateTime();

    // The pattern checks the format without help from formatCleanDate(), which would agree with
    // itself in any format. The day has two digits, but the hour has no leading zero: "9:05 am"
    // passes and "09:05 am" does not.
    const QString date = app.stored(QStringLiteral("CleanDate"));
    static const QRegularExpression pattern(QStringLiteral(
        "^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), "
        "(January|February|March|April|May|June|July|August|September|October|November|December) "
        "(0[1-9]|[12][0-9]|3[01]), [0-9]{4}, ([1-9]|1[0-2]):[0-5][0-9] (am|pm)$"));
    QVERIFY2(pattern.match(date).hasMatch(), qPrintable(date));
    const QStringList around = {formatCleanDate(before, CleanDateStyle::CleanupRun),
                                formatCleanDate(after, CleanDateStyle::CleanupRun)};
    QVERIFY2(around.contains(date), qPrintable(date));
    // The main window has to show the new date at once, without being opened again.
    QCOMPARE(dateLabel(main), date);
    QCOMPARE(selections(app), expectedSelections);
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
}

void TestProgressDialog::leavingWithoutDoneRecordsNothing_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("closeBox"); // else Cancel

    // There is no row for Cancel after Start, because Start disables Cancel. The close box is then
    // the way to leave without Done.
    QTest::newRow("Cancel") << false << false;
    QTest::newRow("close box") << false << true;
    QTest::newRow("close box after Start") << true << true;
}

void TestProgressDialog::leavingWithoutDoneRecordsNothing()
{
    QFETCH(bool, started);
    QFETCH(bool, closeBox);

    TestApp app;
    app.launcher.forwardToSystem = false;
    // Saving is on, so if no selections are stored the reason is that Done was not pressed, and
    // not that saving was off.
    app.store(QStringLiteral("SaveSettings"), QStringLiteral("1"));
    MainWindow *main = openMain(app);
    tickItems(main, {1, 2});
    main->continueCleanup();
    Progress progress(app);

    if (started)
        progress.start()->click();
    if (closeBox)
        progress.window->close();
    else
        progress.cancel()->click();

    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
    // Leaving does not take back what was launched: after Start, both ticked items have been
    // handed to the launcher.
    QCOMPARE(app.launcher.launched.size(), started ? 2 : 0);
    QCOMPARE(app.stored(QStringLiteral("CleanDate")), kAbsent);
    QCOMPARE(dateLabel(main), QStringLiteral("Unknown"));
    QCOMPARE(selections(app), QStringList(9, kAbsent).join(QLatin1Char(',')));
    // One digit per item: items 1 and 2 are still ticked in the main window after the dialog has
    // gone.
    QCOMPARE(ticks(main), QStringLiteral("110000000"));
}

void TestProgressDialog::missingBatchFile_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("ticked");
    // The stubs to create. Keep each list sorted, because it is compared with the sorted lines
    // that the stubs leave behind.
    QTest::addColumn<QStringList>("present");
    // Counts attempts, so a missing batch file is listed too. Items 1, 3 and 6 stand for 2.bat,
    // 6.bat and 3.bat, and a failure does not stop the ones after it.
    QTest::addColumn<QStringList>("expectedLaunches");
    QTest::addColumn<QStringList>("missing");

    // Item 3's "6.bat" is missing between two that are there.
    QTest::newRow("one of three") << 2 << QList<int>{1, 3, 6} << QStringList{"2.bat", "3.bat"}
                                  << QStringList{"2.bat", "6.bat", "3.bat"} << QStringList{"6.bat"};
    QTest::newRow("two of three") << 2 << QList<int>{1, 3, 6} << QStringList{"3.bat"}
                                  << QStringList{"2.bat", "6.bat", "3.bat"}
                                  << QStringList{"2.bat", "6.bat"};
    QTest::newRow("delete all") << 1 << QList<int>{} << QStringList{} << QStringList{"7.bat"}
                                << QStringList{"7.bat"};
}

void TestProgressDialog::missingBatchFile()
{
    QFETCH(int, option);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, present);
    QFETCH(QStringList, expectedLaunches);
    QFETCH(QStringList, missing);

    const QString record = QStringLiteral("launched.txt");
    // The stubs append, so a record left by an earlier row would add its names to this one. Old
    // stubs are removed as well, or a file meant to be missing would be found.
    QFile::remove(record);
    for (const char *name : {"1.bat", "2.bat", "3.bat", "6.bat", "7.bat"})
        QFile::remove(name);
    for (const QString &name : present)
        writeStub(name, record);
    // The real launcher also looks on PATH: make sure a missing one is
    // missing everywhere, so that nothing outside this folder runs.
    for (const QString &name : missing)
        QVERIFY2(ProcessLauncher::resolve(name).isEmpty(), qPrintable(name));

    TestApp app;
    app.launcher.forwardToSystem = true; // the stubs really start
    MainWindow *main = openMain(app);
    modeButton(main, option)->click();
    tickItems(main, ticked);
    main->continueCleanup();
    Progress progress(app);
    // No count can be -1, so the comparison below fails if the message never came.
    qsizetype launchesWhenTold = -1;
    bool finishedWhenTold = false;
    // Takes its readings while the message is open. Afterwards they could no longer show whether
    // the message came during the run or at its end.
    app.messages.whileShown = [&](const ShownMessage &) {
        launchesWhenTold = app.launcher.launched.size();
        finishedWhenTold = progress.done()->isVisible() && progress.bar()->value() == 100;
    };

    progress.start()->click();

    QCOMPARE(app.launcher.launched, expectedLaunches);
    // One message, once Start is through, naming exactly the missing files.
    QCOMPARE(app.messages.shown.size(), 1);
    QCOMPARE(launchesWhenTold, expectedLaunches.size());
    QVERIFY(finishedWhenTold);
    const ShownMessage &message = app.messages.shown.constFirst();
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    for (const QString &name : expectedLaunches) {
        // The name has to stand at the start or after white space and end at a word boundary, so
        // "2.bat" is not found inside "12.bat". Escaping keeps the dot from matching any
        // character.
        const bool named = message.text.contains(QRegularExpression(
            QStringLiteral("(^|\\s)%1\\b").arg(QRegularExpression::escape(name))));
        // Works in both directions: a missing file must be named, and one that started must not
        // be.
        QVERIFY2(named == missing.contains(name), qPrintable(name + ": " + message.text));
    }
    // The others really ran.
    QTRY_COMPARE(recordedLines(record), present);

    // The date counts a run in which anything started.
    progress.done()->click();
    // One started file is enough: with only 3.bat present the date is stored, while delete all
    // without 7.bat leaves it absent.
    QCOMPARE(app.stored(QStringLiteral("CleanDate")) != kAbsent, !present.isEmpty());
}

void TestProgressDialog::runThatStartedNothingRecordsNothing_data()
{
    // clang-format off
    QTest::addColumn<int>("option");          // after Continue; 0 leaves it
    QTest::addColumn<QList<int>>("ticked");   // when Start is pressed
    QTest::addColumn<QStringList>("failing");
    QTest::addColumn<bool>("recorded");

    // Items 1 and 3 run 2.bat and 6.bat, so this row lets both of its launches fail. The later row
    // with 6.bat alone leaves one that starts.
    QTest::newRow("every batch file failed") << 0 << QList<int>{1, 3} << QStringList{"2.bat", "6.bat"} << false;
    QTest::newRow("delete all, its batch file failed") << 1 << QList<int>{} << QStringList{"7.bat"} << false;
    // The mode was switched while the dialog stood open: the ticks went.
    QTest::newRow("search drives chosen after Continue") << 3 << QList<int>{} << QStringList{} << false;
    QTest::newRow("unticked after Continue") << 0 << QList<int>{} << QStringList{} << false;
    // Anything started makes it a clean-up; the rest is told as before.
    QTest::newRow("one of two failed") << 0 << QList<int>{1, 3} << QStringList{"6.bat"} << true;
    QTest::newRow("all started") << 0 << QList<int>{1, 3} << QStringList{} << true;
    // clang-format on
}

void TestProgressDialog::runThatStartedNothingRecordsNothing()
{
    QFETCH(int, option);
    QFETCH(QList<int>, ticked);
    QFETCH(QStringList, failing);
    QFETCH(bool, recorded);

    TestApp app;
    app.launcher.forwardToSystem = false;
    app.launcher.failing = failing;
    // Saving has to be on, or the last check could not tell ticks that were held back from ticks
    // that are never saved.
    app.store(QStringLiteral("SaveSettings"), QStringLiteral("1"));
    MainWindow *main = openMain(app);
    // Item 1 is ticked to get past Continue's check. The row's real mode and ticks are set
    // afterwards, with the dialog already open.
    tickItems(main, {1});
    main->continueCleanup();
    Progress progress(app);
    QVERIFY(progress.window);
    if (option != 0)
        modeButton(main, option)->click();
    itemBox(main, 1)->setChecked(false);
    tickItems(main, ticked);

    progress.start()->click();

    QCOMPARE(statusText(progress), recorded ? kDoneStatus : kNothingStatus);
    // Several failures share one message. A run that had nothing to launch shows none, and only
    // the status line tells that nothing was cleaned.
    QCOMPARE(app.messages.shown.size(), failing.isEmpty() ? 0 : 1);
    if (!failing.isEmpty()) {
        const QString text = app.messages.shown.constFirst().text;
        for (const QString &name : failing)
            QVERIFY2(text.contains(name), qPrintable(text));
        // The closing sentence depends on the whole run: it is there when both launches failed and
        // absent when one of two started.
        QCOMPARE(text.endsWith(kNothingCleaned), !recorded);
    }
    progress.done()->click();

    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
    // Each comparison gives a bool that must equal the row's flag, so the same lines check both
    // recording and not recording.
    QCOMPARE(app.stored(QStringLiteral("CleanDate")) != kAbsent, recorded);
    QCOMPARE(dateLabel(main) != QStringLiteral("Unknown"), recorded);
    // Nor are the ticks of a run that started nothing kept.
    QCOMPARE(selections(app) != QStringList(9, kAbsent).join(QLatin1Char(',')), recorded);
}

void TestProgressDialog::keyboardThroughACleanup_data()
{
    // clang-format off
    QTest::addColumn<QList<QKeyCombination>>("startKeys"); // from Cancel, which has the focus
    QTest::addColumn<QKeyCombination>("doneKey");

    const QKeyCombination tab(Qt::Key_Tab);
    const QKeyCombination enter(Qt::Key_Return);
    const QKeyCombination space(Qt::Key_Space);
    // Tab moves the focus from Cancel to Start, the second key presses Start, and the last key has
    // to press Done.
    QTest::newRow("Tab, Enter, Enter") << QList{tab, enter} << enter;
    QTest::newRow("Tab, Space, keypad Enter")
        << QList{tab, space} << QKeyCombination(Qt::KeypadModifier, Qt::Key_Enter);
    // Space on the focused Done, not a second Start.
    QTest::newRow("Tab, Space, Space") << QList{tab, space} << space;
    // clang-format on
}

void TestProgressDialog::keyboardThroughACleanup()
{
    QFETCH(QList<QKeyCombination>, startKeys);
    QFETCH(QKeyCombination, doneKey);

    TestApp app;
    app.launcher.forwardToSystem = false;
    MainWindow *main = openMain(app);
    tickItems(main, {1});
    main->continueCleanup();
    Progress progress(app);
    // Without an active window QApplication::focusWidget() is null, and the keys would have no
    // receiver.
    QVERIFY(QTest::qWaitForWindowActive(progress.window));
    QTRY_COMPARE(QApplication::focusWidget(), progress.cancel());

    // The focus is looked up again for each key, because Tab has just moved it.
    for (const QKeyCombination key : startKeys)
        QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());

    QCOMPARE(app.launcher.launched, QStringList{"2.bat"});
    QVERIFY(progress.done()->isVisible());
    // The focus followed Start's place: Done holds it, and Done is the
    // default button anyway.
    QCOMPARE(progress.window->focusWidget(), progress.done());
    QVERIFY(progress.done()->isDefault());

    QTest::keyClick(QApplication::focusWidget(), doneKey.key(), doneKey.keyboardModifiers());

    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
    // Still a single launch, so the last key pressed Done and did not start a second run.
    QCOMPARE(app.launcher.launched, QStringList{"2.bat"});
    QVERIFY(app.stored(QStringLiteral("CleanDate")) != kAbsent);
    QCOMPARE(dateLabel(main), app.stored(QStringLiteral("CleanDate")));
}

// The .moc file is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
PURGELY_TEST_MAIN(TestProgressDialog)
#include "tst_progressdialog.moc"
