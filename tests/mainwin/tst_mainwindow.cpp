/*
 * Tests the main window's item boxes, its three modes, what it restores from the store and what
 * Continue opens. Settings are stored before openMain(), because the window reads them while it
 * loads. ticks() and enabledBoxes() then give the nine boxes as nine digits, so one comparison
 * covers them all. checkAll(), uncheckAll() and continueCleanup() are called on the window
 * directly, and their effects are read from the sounds, messages and loaded windows of the
 * TestApp. init() empties the store before each test and row.
 */
#include "core/cleanitem.h"
#include "framework/layout.h"
#include "mainwin/mainwindowdriver.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QTextDocument>

using namespace purgely;
using namespace purgely::test;

namespace {
// Stands for a key that is not in the store, which is different from a key with an empty value.
// TestApp::stored() gives the same text for a missing key, so results can be compared with it too.
const QString kAbsent = QStringLiteral("<absent>");

// Lets a data row leave a key out. An empty value is still written, since only the marker is
// skipped.
void storeUnlessAbsent(TestApp &app, const QString &key, const QString &value)
{
    if (value != kAbsent)
        app.store(key, value);
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void otherModeClearsAndLocks_data();
    void otherModeClearsAndLocks();
    void checkAndUncheckAll_data();
    void checkAndUncheckAll();
    void restoresTicksAtLoad_data();
    void restoresTicksAtLoad();
    void itemNamesFromStore();
    void itemNamesShowAsPlainText_data();
    void itemNamesShowAsPlainText();
    void cleanDateShownVerbatim_data();
    void cleanDateShownVerbatim();
    void continueWithNothingTicked_data();
    void continueWithNothingTicked();
    void continueOpens_data();
    void continueOpens();
    void itemsBelongToTheirGroup();
};

void TestMainWindow::init()
{
    // Built and destroyed within this statement, so the store is empty before the test makes its
    // own TestApp and window.
    TestApp().clearSettings();
}

void TestMainWindow::otherModeClearsAndLocks_data()
{
    QTest::addColumn<int>("option");

    QTest::newRow("delete all") << 1;
    QTest::newRow("search drives") << 3;
}

void TestMainWindow::otherModeClearsAndLocks()
{
    QFETCH(int, option);

    TestApp app;
    MainWindow *main = openMain(app);
    // Selected items is the mode a fresh window starts in, with all boxes free.
    QVERIFY(modeButton(main, 2)->isChecked());
    QCOMPARE(enabledBoxes(main), QStringLiteral("111111111"));
    tickItems(main, {1, 4, 9});

    // click() acts like a user's click and sends the button's signals, which setChecked() would do
    // only in part.
    modeButton(main, option)->click();
    QCOMPARE(ticks(main), QStringLiteral("000000000"));
    QCOMPARE(enabledBoxes(main), QStringLiteral("000000000"));

    // Back in the selected-items mode the boxes are free again, but the
    // earlier ticks are gone for good.
    modeButton(main, 2)->click();
    QCOMPARE(enabledBoxes(main), QStringLiteral("111111111"));
    QCOMPARE(ticks(main), QStringLiteral("000000000"));
}

void TestMainWindow::checkAndUncheckAll_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("check");
    QTest::addColumn<QString>("expectedTicks");

    QTest::newRow("check all") << 2 << true << "111111111";
    QTest::newRow("uncheck all") << 2 << false << "000000000";
    // The boxes are locked in the other modes; check all must not tick them
    // behind the lock.
    QTest::newRow("check all, delete all") << 1 << true << "000000000";
    QTest::newRow("check all, search drives") << 3 << true << "000000000";
}

void TestMainWindow::checkAndUncheckAll()
{
    QFETCH(int, option);
    QFETCH(bool, check);
    QFETCH(QString, expectedTicks);

    TestApp app;
    MainWindow *main = openMain(app);
    // Two ticks to begin with give check all a partly ticked list to complete and uncheck all
    // something to clear. In modes 1 and 3 the click below has already removed them.
    tickItems(main, {2, 5});
    modeButton(main, option)->click();
    // Taken after the change of mode and compared at the end, so the two calls are shown to leave
    // the lock alone.
    const QString lockState = enabledBoxes(main);

    if (check)
        main->checkAll();
    else
        main->uncheckAll();

    QCOMPARE(ticks(main), expectedTicks);
    QCOMPARE(enabledBoxes(main), lockState);
    QVERIFY(modeButton(main, option)->isChecked());
    // Neither call makes the click sound that continueCleanup() does.
    QVERIFY(app.sound.played.isEmpty());
}

void TestMainWindow::restoresTicksAtLoad_data()
{
    QTest::addColumn<QString>("saveSettings");
    QTest::addColumn<QStringList>("selections"); // SaveSetting1 to SaveSetting9
    QTest::addColumn<QString>("expectedTicks");

    // Values are numbers: "01" is 1; "2" is neither 0 nor 1 and leaves its
    // box as it was, unticked; an absent key reads as "0".
    const QStringList mixed = {"1", "01", "0", "2", kAbsent, "0", "yes", "0", "1"};
    // By position: "1" and "01" tick boxes 1 and 2; "0", "2", the absent key, "0", "yes" and "0"
    // leave boxes 3 to 8 empty; the last "1" ticks box 9. That gives "110000001".
    QTest::newRow("saving on") << "1" << mixed << "110000001";
    QTest::newRow("saving on, as 01") << "01" << mixed << "110000001";
    QTest::newRow("saving off") << "0" << mixed << "000000000";
    QTest::newRow("saving absent") << kAbsent << mixed << "000000000";
    // The switch follows the same rule as the boxes: only a value equal to 1 turns it on, and
    // without it the stored ticks are ignored.
    QTest::newRow("saving 2 is off") << "2" << mixed << "000000000";
    QTest::newRow("items 2 and 5")
        << "1" << QStringList{"0", "1", "0", "0", "1", "0", "0", "0", "0"} << "010010000";
    QTest::newRow("only item 4, others absent")
        << "1"
        << QStringList{kAbsent, kAbsent, kAbsent, "1", kAbsent, kAbsent, kAbsent, kAbsent, kAbsent}
        << "000100000";
}

void TestMainWindow::restoresTicksAtLoad()
{
    QFETCH(QString, saveSettings);
    QFETCH(QStringList, selections);
    QFETCH(QString, expectedTicks);

    TestApp app;
    storeUnlessAbsent(app, QStringLiteral("SaveSettings"), saveSettings);
    // The list counts from 0 and the keys from 1, so entry 0 goes to SaveSetting1 and entry 8 to
    // SaveSetting9.
    for (int i = 0; i < selections.size(); ++i)
        storeUnlessAbsent(app, QStringLiteral("SaveSetting%1").arg(i + 1), selections.at(i));

    MainWindow *main = openMain(app);

    QCOMPARE(ticks(main), expectedTicks);
    // The restored ticks survive only in this mode, as the other two would clear and lock the
    // boxes.
    QVERIFY(modeButton(main, 2)->isChecked());
    QCOMPARE(enabledBoxes(main), QStringLiteral("111111111"));
    // The switch was read from the options dialog, which stays loaded, hidden.
    AppWindow *options = app.windows.loadedWindow(QStringLiteral("Options"));
    QVERIFY(options);
    QVERIFY(!options->isVisible());
    // Loading writes nothing.
    QCOMPARE(app.stored(QStringLiteral("CleanDate")), kAbsent);
}

void TestMainWindow::itemNamesFromStore()
{
    TestApp app;
    app.store(QStringLiteral("Item1"), QStringLiteral("Browser leftovers"));
    app.store(QStringLiteral("Item3"), QString()); // an empty name is a name
    app.store(QStringLiteral("Item10"), QStringLiteral("Everything"));

    MainWindow *main = openMain(app);

    QCOMPARE(itemBox(main, 1)->text(), QStringLiteral("Browser leftovers"));
    QCOMPARE(itemBox(main, 3)->text(), QString());
    QCOMPARE(modeButton(main, 1)->text(), QStringLiteral("Everything"));
    // Items without a stored name fall back to the default in the item table. The table counts
    // from 0, so item 2 is found at index 1.
    for (const int absent : {2, 4, 5, 6, 7, 8, 9}) {
        const CleanItem &item = cleanItems()[std::size_t(absent - 1)];
        QCOMPARE(itemBox(main, absent)->text(), item.name.defaultValue());
    }
}

void TestMainWindow::itemNamesShowAsPlainText_data()
{
    // clang-format off
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");

    QTest::newRow("markup") << "Item1" << "<b>bold</b> <img src=x>";
    // An "&" is a character of the name, not an access key.
    QTest::newRow("ampersand") << "Item2" << "Cookies & Cache";
    QTest::newRow("would be an access key") << "Item3" << "&Exit";
    QTest::newRow("doubled") << "Item9" << "a && b";
    QTest::newRow("delete-all option") << "Item10" << "&Wipe <i>all</i>";
    // clang-format on
}

void TestMainWindow::itemNamesShowAsPlainText()
{
    QFETCH(QString, key);
    QFETCH(QString, name);
    TestApp app;
    app.store(key, name);

    MainWindow *main = openMain(app);

    // itemCaption() wants the table's entry and the data row has only the store key, so the entry
    // is looked up by that key. It stays null, and the check below fails, if no item uses the key.
    const CleanItem *item = nullptr;
    for (const CleanItem &candidate : cleanItems()) {
        if (candidate.name.key() == key)
            item = &candidate;
    }
    QVERIFY(item);
    // The caption is the stored name unchanged, whatever the control's own text needs in order to
    // display it.
    QCOMPARE(main->itemCaption(*item), name);
    auto *control = main->findChild<QAbstractButton *>(QString::fromLatin1(item->control));
    QVERIFY(control);
    // A single "&" before a letter would make an access key: "&Exit" taken over as it is would
    // give Alt+E. Doubled as "&&" it is shown as a character and mnemonic() finds nothing.
    QVERIFY2(QKeySequence::mnemonic(control->text()).isEmpty(), qPrintable(control->text()));
}

void TestMainWindow::cleanDateShownVerbatim_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    QTest::newRow("absent") << kAbsent << "Unknown";
    // An empty value is a date that was stored, so it shows as empty; "Unknown" is kept for the
    // missing key.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("run date") << "Friday, March 07, 1997, 3:05 pm"
                              << "Friday, March 07, 1997, 3:05 pm";
    QTest::newRow("finder date") << "Saturday, July 05, 1997 3:07 pm"
                                 << "Saturday, July 05, 1997 3:07 pm";
    // Whatever the store holds is text, never markup to be rendered.
    QTest::newRow("looks like markup") << "<b>Friday</b> &amp; later"
                                       << "<b>Friday</b> &amp; later";
    QTest::newRow("heading") << "<h1>Monday</h1>"
                             << "<h1>Monday</h1>";
    QTest::newRow("picture") << "<img src=\"/etc/passwd\">"
                             << "<img src=\"/etc/passwd\">";
}

void TestMainWindow::cleanDateShownVerbatim()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);

    TestApp app;
    storeUnlessAbsent(app, QStringLiteral("CleanDate"), stored);
    MainWindow *main = openMain(app);

    auto *label = main->findChild<QLabel *>(QStringLiteral("Label6"));
    QVERIFY(label);
    QCOMPARE(label->text(), shown);
    // text() gives back the source string whatever the format, so the comparison above cannot tell
    // whether tags are rendered. Rich text always renders them, and automatic detection does so
    // when the text looks like markup.
    const bool rendersMarkup = label->textFormat() == Qt::RichText ||
                               (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(shown));
    QVERIFY(!rendersMarkup);
}

void TestMainWindow::continueWithNothingTicked_data()
{
    QTest::addColumn<bool>("visitOtherMode");

    QTest::newRow("never ticked") << false;
    // Ticks cleared by another mode do not come back for the check.
    QTest::newRow("ticks cleared by delete all") << true;
}

void TestMainWindow::continueWithNothingTicked()
{
    QFETCH(bool, visitOtherMode);

    TestApp app;
    MainWindow *main = openMain(app);
    if (visitOtherMode) {
        // The tick is cleared by mode 1, and going back to mode 2 only unlocks the boxes. Continue
        // then finds the same state as in the other row.
        tickItems(main, {3});
        modeButton(main, 1)->click();
        modeButton(main, 2)->click();
    }
    // Opening the main window has already loaded others, such as the hidden options dialog, so the
    // list is compared with this one and not with a fixed set.
    const QStringList before = app.windows.loadedWindows();
    QStringList soundsWhileShown;
    // Runs while the message is up and copies the sounds played until then. This is how the order
    // of click and message can be seen; afterwards both would merely be there. It must be set
    // before continueCleanup().
    app.messages.whileShown = [&](const ShownMessage &) { soundsWhileShown = app.sound.played; };

    main->continueCleanup();

    QCOMPARE(app.messages.shown.size(), 1);
    const ShownMessage &message = app.messages.shown.constFirst();
    QCOMPARE(message.text, QStringLiteral("You must check at least one item to cleanup the "
                                          "temporary files on your system."));
    QCOMPARE(message.code, MsgCode::Stop);
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    // The click is heard before the message, and only once.
    QCOMPARE(soundsWhileShown, QStringList{QStringLiteral("click.wav")});
    QCOMPARE(app.sound.played, QStringList{QStringLiteral("click.wav")});
    QCOMPARE(app.windows.loadedWindows(), before);
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Progress")));
    QCOMPARE(ticks(main), QStringLiteral("000000000"));
}

void TestMainWindow::continueOpens_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<bool>("progressOpens");

    QTest::newRow("selected items") << 2 << QList<int>{5} << true;
    // Delete all needs no tick: it has its own item.
    QTest::newRow("delete all") << 1 << QList<int>{} << true;
    // Search drives opens the finder, never a clean-up run.
    QTest::newRow("search drives") << 3 << QList<int>{} << false;
}

void TestMainWindow::continueOpens()
{
    QFETCH(int, option);
    QFETCH(QList<int>, ticked);
    QFETCH(bool, progressOpens);

    TestApp app;
    MainWindow *main = openMain(app);
    // The mode comes first, because choosing another one clears the boxes and would take the ticks
    // with it.
    modeButton(main, option)->click();
    tickItems(main, ticked);

    main->continueCleanup();

    QVERIFY(app.messages.shown.isEmpty());
    QCOMPARE(app.sound.played, QStringList{QStringLiteral("click.wav")});
    AppWindow *progress = app.windows.loadedWindow(QStringLiteral("Progress"));
    // The same flag drives both lookups, so exactly one of the two windows may be loaded: the
    // progress window for a clean-up run, the finder for the search.
    QCOMPARE(progress != nullptr, progressOpens);
    if (progressOpens)
        QVERIFY(progress->isVisible());
    AppWindow *finder = app.windows.loadedWindow(QStringLiteral("TempFinder"));
    QCOMPARE(finder != nullptr, !progressOpens);
    if (finder)
        QVERIFY(finder->isVisible());
    // Both ways stay inside the program; nothing is started through the launcher.
    QVERIFY(app.launcher.launched.isEmpty());
}

void TestMainWindow::itemsBelongToTheirGroup()
{
    TestApp app;
    MainWindow *main = openMain(app);
    auto *group = main->findChild<QGroupBox *>(QStringLiteral("Frame1"));
    QVERIFY(group);

    // All nine are the group's own, in table order, so a screen reader meets
    // them inside it and item 1 first; on screen they keep their places, one
    // left edge 3900 twips from the window's, in front of the frame.
    const int tops[9] = {1245, 1725, 2265, 2715, 3285, 3735, 4245, 4695, 5115};
    // Only direct children count, and they come in the order in which they were added to the
    // group. Comparing by index in the loop therefore checks the order as well as the parent.
    QList<QCheckBox *> inGroup = group->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly);
    QCOMPARE(inGroup.size(), 9);
    for (int number = 1; number <= 9; ++number) {
        QCheckBox *box = itemBox(main, number);
        QCOMPARE(inGroup.at(number - 1), box);
        // A box's own position is relative to the group. mapTo() turns it into the window's
        // coordinates, in which the design gives the places.
        QCOMPARE(box->mapTo(main, QPoint(0, 0)), QPoint(twips(3900), twips(tops[number - 1])));
    }
    // Reads the group as assistive software would. Children of other roles are passed over, so
    // only the order of the check boxes is compared.
    QAccessibleInterface *groupFace = QAccessible::queryAccessibleInterface(group);
    QStringList read;
    for (int i = 0; i < groupFace->childCount(); ++i) {
        if (groupFace->child(i)->role() == QAccessible::CheckBox)
            read.append(groupFace->child(i)->object()->objectName());
    }
    QCOMPARE(read, (QStringList{"Check1", "Check2", "Check3", "Check4", "Check5", "Check6",
                                "Check7", "Check8", "Check9"}));
}

// The test class is declared in this source file, so its moc output has to be included here for
// the slots to be found and linked.
PURGELY_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
