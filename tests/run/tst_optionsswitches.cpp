#include "core/cleanitem.h"
#include "mainwin/mainwindowdriver.h"
#include "options/optionsdialog.h"
#include "platform/launcher.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace purgely;
using namespace purgely::test;

namespace {

const QString kAbsent = QStringLiteral("<absent>");
// The four switches, each with the key it is stored under.
const QStringList kBoxes = {"Check4", "Check3", "Check1", "Check2"};
const QStringList kKeys = {"Confirm", "PasswordProt", "SaveSettings", "StartUp Screen Disabled"};

struct Options
{
    explicit Options(TestApp &app) : window(app.loaded<OptionsDialog>()) {}

    QCheckBox *box(const QString &name) const { return window->findChild<QCheckBox *>(name); }
    QPushButton *button(const char *name) const
    {
        return window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QPushButton *ok() const { return button("Command1"); }
    QPushButton *cancel() const { return button("Command2"); }
    QPushButton *changePassword() const { return button("cmdPassword"); }
    QPushButton *setupWizard() const { return button("cmdSetup"); }
    QComboBox *schedule() const { return window->findChild<QComboBox *>("cboSchedule"); }
    QString ticks() const
    {
        QString text;
        for (const QString &name : kBoxes)
            text += box(name)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    OptionsDialog *window;
};

// The main window, then the options dialog shown as Advanced shows it.
Options openOptions(TestApp &app)
{
    openMain(app);
    app.windows.show(QStringLiteral("Options"));
    return Options(app);
}

QStringList storedSwitches(const TestApp &app)
{
    QStringList values;
    for (const QString &key : kKeys)
        values.append(app.stored(key));
    return values;
}

// Every write fails while this lives: the store's file is a folder. The
// failures are told in the order the writes were tried.
class BrokenStore
{
public:
    explicit BrokenStore(const TestApp &app) : m_file(app.backing.location())
    {
        QFile::remove(m_file);
        QDir().mkpath(m_file);
    }
    ~BrokenStore() { QDir(m_file).removeRecursively(); }

private:
    QString m_file;
};

} // namespace

class TestOptionsSwitches : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void okStoresSwitches_data();
    void okStoresSwitches();
    void okWritesInOrder();
    void okRewritesCaptions();
    void leavingWithoutOkStoresNothing_data();
    void leavingWithoutOkStoresNothing();
    void changeFollowsPasswordProtected_data();
    void changeFollowsPasswordProtected();
    void firstShowShowsWhatIsStoredThen();
    void okKeepsWhatAnotherCopyStored_data();
    void okKeepsWhatAnotherCopyStored();
    void setupWizardAbsent();
    void setupWizardPresent();
    void okSetsSchedule_data();
    void okSetsSchedule();
    void unchangeableScheduleIsShownNotSet_data();
    void unchangeableScheduleIsShownNotSet();
};

void TestOptionsSwitches::init()
{
    TestApp().clearSettings();
}

void TestOptionsSwitches::okStoresSwitches_data()
{
    // Boxes and keys in the order Confirm, PasswordProt, SaveSettings,
    // "StartUp Screen Disabled".
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("toggleAll");
    QTest::addColumn<QStringList>("expected");

    const QStringList none = {kAbsent, kAbsent, kAbsent, kAbsent};
    // OK without any change still stores all four.
    QTest::newRow("nothing stored, no change")
        << none << "0000" << false << QStringList{"0", "0", "0", "0"};
    QTest::newRow("nothing stored, all ticked")
        << none << "0000" << true << QStringList{"1", "1", "1", "1"};
    QTest::newRow("all on, no change")
        << QStringList{"1", "1", "1", "1"} << "1111" << false << QStringList{"1", "1", "1", "1"};
    QTest::newRow("all on, all unticked")
        << QStringList{"1", "1", "1", "1"} << "1111" << true << QStringList{"0", "0", "0", "0"};
    // Flags are numbers: "01" is 1 and is stored back as "1".
    QTest::newRow("stored as 01") << QStringList{"01", "01", "01", "01"} << "1111" << false
                                  << QStringList{"1", "1", "1", "1"};
    // Numbers other than 0 and 1 show unticked, never greyed, and store "0".
    QTest::newRow("stored as 2") << QStringList{"2", "2", "2", "2"} << "0000" << false
                                 << QStringList{"0", "0", "0", "0"};
    QTest::newRow("mixed") << QStringList{"1", "0", kAbsent, "1"} << "1001" << false
                           << QStringList{"1", "0", "0", "1"};
}

void TestOptionsSwitches::okStoresSwitches()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, shown);
    QFETCH(bool, toggleAll);
    QFETCH(QStringList, expected);

    TestApp app;
    for (int i = 0; i < kKeys.size(); ++i) {
        if (stored.at(i) != kAbsent)
            app.store(kKeys.at(i), stored.at(i));
    }
    Options options = openOptions(app);
    QVERIFY(options.window->isVisible());
    QCOMPARE(options.ticks(), shown);
    if (toggleAll) {
        for (const QString &name : kBoxes)
            options.box(name)->click();
    }

    options.ok()->click();

    QCOMPARE(storedSwitches(app), expected);
    // The name box's text is stored under the current item, here Item1.
    QCOMPARE(app.stored(QStringLiteral("Item1")), QStringLiteral("Netscape Navigator Cache"));
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Options")));
    QVERIFY(app.messages.shown.isEmpty());
}

void TestOptionsSwitches::okWritesInOrder()
{
    TestApp app;
    Options options = openOptions(app);
    MainWindow *main = app.loaded<MainWindow>();
    itemBox(main, 1)->setText(QStringLiteral("stale"));
    QStringList writes;
    QStringList captionAtWrite;
    app.settings.setWriteFailureHandler([&](const QString &key, const Failure &) {
        writes.append(key);
        captionAtWrite.append(itemBox(main, 1)->text());
    });

    {
        BrokenStore broken(app);
        options.ok()->click();
    }

    QCOMPARE(writes, QStringList({"Confirm", "PasswordProt", "Item1", "SaveSettings",
                                  "StartUp Screen Disabled"}));
    // OK is one action: its writes reach the file together when it ends, so a
    // failure is told only then, in the order of the writes, and the captions,
    // rewritten from what the action wrote, are already fresh by that time.
    const QString fresh = cleanItems()[0].name.defaultValue();
    QCOMPARE(captionAtWrite, QStringList({fresh, fresh, fresh, fresh, fresh}));
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Options")));
}

void TestOptionsSwitches::okRewritesCaptions()
{
    TestApp app;
    Options options = openOptions(app);
    MainWindow *main = app.loaded<MainWindow>();
    // Names stored after the main window showed its own.
    app.store(QStringLiteral("Item2"), QStringLiteral("Renamed"));
    app.store(QStringLiteral("Item7"), QString());
    app.store(QStringLiteral("Item10"), QStringLiteral("Wipe"));
    QCOMPARE(itemBox(main, 2)->text(), cleanItems()[1].name.defaultValue());

    options.ok()->click();

    QCOMPARE(itemBox(main, 2)->text(), QStringLiteral("Renamed"));
    QCOMPARE(itemBox(main, 7)->text(), QString());
    QCOMPARE(modeButton(main, 1)->text(), QStringLiteral("Wipe"));
    for (const int number : {1, 3, 4, 5, 6, 8, 9})
        QCOMPARE(itemBox(main, number)->text(),
                 cleanItems()[std::size_t(number - 1)].name.defaultValue());
}

void TestOptionsSwitches::leavingWithoutOkStoresNothing_data()
{
    QTest::addColumn<bool>("closeBox"); // else Cancel

    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestOptionsSwitches::leavingWithoutOkStoresNothing()
{
    QFETCH(bool, closeBox);

    TestApp app;
    app.store(QStringLiteral("Confirm"), QStringLiteral("1"));
    Options options = openOptions(app);
    MainWindow *main = app.loaded<MainWindow>();
    QCOMPARE(options.ticks(), QStringLiteral("1000"));
    for (const QString &name : kBoxes)
        options.box(name)->click();
    QCOMPARE(options.ticks(), QStringLiteral("0111"));
    app.store(QStringLiteral("Item2"), QStringLiteral("Renamed"));

    if (closeBox)
        options.window->close();
    else
        options.cancel()->click();

    QVERIFY(!app.windows.isLoaded(QStringLiteral("Options")));
    QCOMPARE(storedSwitches(app), QStringList({"1", kAbsent, kAbsent, kAbsent}));
    QCOMPARE(app.stored(QStringLiteral("Item1")), kAbsent);
    QCOMPARE(itemBox(main, 2)->text(), cleanItems()[1].name.defaultValue());

    // The next opening is a fresh dialog with what is stored.
    app.windows.show(QStringLiteral("Options"));
    QCOMPARE(Options(app).ticks(), QStringLiteral("1000"));
}

void TestOptionsSwitches::changeFollowsPasswordProtected_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("absent") << kAbsent << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("01") << "01" << true;
    QTest::newRow("2") << "2" << false;
}

void TestOptionsSwitches::changeFollowsPasswordProtected()
{
    QFETCH(QString, stored);
    QFETCH(bool, ticked);

    TestApp app;
    if (stored != kAbsent)
        app.store(QStringLiteral("PasswordProt"), stored);
    Options options = openOptions(app);
    QCheckBox *protectedBox = options.box(QStringLiteral("Check3"));
    QCOMPARE(protectedBox->isChecked(), ticked);
    QCOMPARE(options.changePassword()->isEnabled(), ticked);

    protectedBox->click();
    QCOMPARE(options.changePassword()->isEnabled(), !ticked);
    protectedBox->click();
    QCOMPARE(options.changePassword()->isEnabled(), ticked);

    // Ticked by the program, as the password dialog does after a change.
    options.window->tickPasswordProtected();
    QVERIFY(protectedBox->isChecked());
    QVERIFY(options.changePassword()->isEnabled());
    QCOMPARE(storedSwitches(app).at(1), stored);
}

// The main window's load makes the dialog hidden at start, and it may be
// shown much later, after another copy of the program stored other values:
// it shows the store as it is when it opens, or its OK would write the old
// values back over the new ones.
void TestOptionsSwitches::firstShowShowsWhatIsStoredThen()
{
    TestApp app;
    app.store(QStringLiteral("Confirm"), QStringLiteral("1"));
    app.store(QStringLiteral("SaveSettings"), QStringLiteral("1"));
    app.store(QStringLiteral("Item1"), QStringLiteral("At start"));
    openMain(app);
    // A tick by the program before the first show is kept on top.
    for (const QString &key : kKeys)
        app.store(key, QStringLiteral("0"));
    app.store(QStringLiteral("Item1"), QStringLiteral("Later"));
    app.loaded<OptionsDialog>()->tickPasswordProtected();

    app.windows.show(QStringLiteral("Options"));

    const Options options(app);
    QVERIFY(options.window->isVisible());
    QCOMPARE(options.ticks(), QStringLiteral("0100"));
    QVERIFY(options.changePassword()->isEnabled());
    QCOMPARE(options.window->findChild<QLineEdit *>(QStringLiteral("TextBox2"))->text(),
             QStringLiteral("Later"));
}

void TestOptionsSwitches::okKeepsWhatAnotherCopyStored_data()
{
    QTest::addColumn<bool>("renameHere");
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("name left alone") << false << "Other copy's";
    QTest::newRow("name changed here") << true << "This copy's";
}

// Another copy stores a name and a switch while this dialog is open; this OK
// changes only what was changed in it.
void TestOptionsSwitches::okKeepsWhatAnotherCopyStored()
{
    QFETCH(bool, renameHere);
    QFETCH(QString, expectedName);

    TestApp app;
    Options options = openOptions(app);
    QCOMPARE(options.ticks(), QStringLiteral("0000"));
    app.store(QStringLiteral("Item1"), QStringLiteral("Other copy's"));
    app.store(QStringLiteral("Confirm"), QStringLiteral("1"));
    app.store(QStringLiteral("StartUp Screen Disabled"), QStringLiteral("1"));
    // Ticked and unticked again: no change.
    options.box(QStringLiteral("Check2"))->click();
    options.box(QStringLiteral("Check2"))->click();
    options.box(QStringLiteral("Check1"))->click();
    if (renameHere)
        options.window->findChild<QLineEdit *>(QStringLiteral("TextBox2"))
            ->setText(QStringLiteral("This copy's"));

    options.ok()->click();

    QCOMPARE(storedSwitches(app), QStringList({"1", "0", "1", "1"}));
    QCOMPARE(app.stored(QStringLiteral("Item1")), expectedName);
    QCOMPARE(itemBox(app.loaded<MainWindow>(), 1)->text(), expectedName);
}

void TestOptionsSwitches::setupWizardAbsent()
{
    // Neither here nor on PATH, so that nothing outside this folder runs.
    QVERIFY(ProcessLauncher::resolve(QStringLiteral("setupwiz.exe")).isEmpty());

    TestApp app;
    app.launcher.forwardToSystem = true; // the lookup is the real one
    Options options = openOptions(app);
    // Every press tells it again.
    options.setupWizard()->click();
    options.setupWizard()->click();

    QCOMPARE(app.launcher.launched, QStringList({"setupwiz.exe", "setupwiz.exe"}));
    QCOMPARE(app.messages.shown.size(), 2);
    for (const ShownMessage &message : std::as_const(app.messages.shown)) {
        QCOMPARE(
            message.text,
            QStringLiteral("This file <setupwiz.exe> is not included with this release. Sorry!"));
        QCOMPARE(message.code, MsgCode::Stop);
        QCOMPARE(message.title, QStringLiteral("Error!!!"));
    }
    QVERIFY(options.window->isVisible());
}

void TestOptionsSwitches::setupWizardPresent()
{
    const QString record = QStringLiteral("setupwiz-ran.txt");
    QFile stub(QStringLiteral("setupwiz.exe"));
    QVERIFY(stub.open(QIODevice::WriteOnly | QIODevice::Truncate));
    stub.write(QStringLiteral("#!/bin/sh\necho started >> %1\n").arg(record).toLocal8Bit());
    stub.close();
    QVERIFY(stub.setPermissions(stub.permissions() | QFile::ExeOwner));

    TestApp app;
    app.launcher.forwardToSystem = true; // the stub really starts
    Options options = openOptions(app);
    options.setupWizard()->click();

    QTRY_VERIFY(QFile::exists(record));
    QVERIFY(app.messages.shown.isEmpty());
    QVERIFY(options.window->isVisible());
    QVERIFY(stub.remove());
}

void TestOptionsSwitches::okSetsSchedule_data()
{
    QTest::addColumn<int>("stored"); // a Frequency
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<int>("chosen"); // the box's row: never, daily, weekly, monthly
    QTest::addColumn<bool>("ok");    // else Cancel
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("sets"); // how many times the schedule is set

    QTest::newRow("never to daily")
        << int(Frequency::Never) << QList<int>{} << 1 << true << false << 1;
    QTest::newRow("items of the command line stay")
        << int(Frequency::Weekly) << QList<int>{3, 4} << 3 << true << false << 1;
    QTest::newRow("weekly to never")
        << int(Frequency::Weekly) << QList<int>{} << 0 << true << false << 1;
    QTest::newRow("left as it was")
        << int(Frequency::Weekly) << QList<int>{3} << 2 << true << false << 0;
    QTest::newRow("cancel") << int(Frequency::Never) << QList<int>{} << 2 << false << false << 0;
    QTest::newRow("refused") << int(Frequency::Never) << QList<int>{} << 2 << true << true << 1;
}

void TestOptionsSwitches::okSetsSchedule()
{
    QFETCH(int, stored);
    QFETCH(QList<int>, items);
    QFETCH(int, chosen);
    QFETCH(bool, ok);
    QFETCH(bool, fails);
    QFETCH(int, sets);

    TestApp app;
    app.scheduler.schedule = Schedule{Frequency(stored), items};
    if (fails)
        app.scheduler.failing = Failure(QStringLiteral("no systemd user instance"));
    Options options = openOptions(app);
    QCOMPARE(options.schedule()->currentIndex(), stored);
    QVERIFY(options.schedule()->isEnabled());
    options.schedule()->setCurrentIndex(chosen);
    options.box(QStringLiteral("Check4"))->click();
    (ok ? options.ok() : options.cancel())->click();

    QCOMPARE(app.scheduler.sets.size(), sets);
    if (sets > 0)
        QCOMPARE(app.scheduler.sets.last(), (Schedule{Frequency(chosen), items}));
    // A schedule that cannot be set never costs the other options.
    QCOMPARE(app.stored(QStringLiteral("Confirm")), ok ? QStringLiteral("1") : kAbsent);
    QCOMPARE(app.messages.shown.size(), fails ? 1 : 0);
    if (fails)
        QVERIFY(
            app.messages.shown.first().text.contains(QStringLiteral("no systemd user instance")));
    QVERIFY(!app.windows.isLoaded(QStringLiteral("Options")));
}

void TestOptionsSwitches::unchangeableScheduleIsShownNotSet_data()
{
    QTest::addColumn<bool>("unreadable"); // else a unit of that name is not ours

    QTest::newRow("unreadable") << true;
    QTest::newRow("not ours") << false;
}

void TestOptionsSwitches::unchangeableScheduleIsShownNotSet()
{
    QFETCH(bool, unreadable);

    TestApp app;
    app.scheduler.schedule = Schedule{Frequency::Monthly, {}};
    const Failure why(QStringLiteral("the timer's files cannot be read"));
    (unreadable ? app.scheduler.unreadable : app.scheduler.blocked) = why;
    Options options = openOptions(app);
    QVERIFY(!options.schedule()->isEnabled());
    QCOMPARE(options.schedule()->toolTip(), why.reason());
    QCOMPARE(options.schedule()->currentIndex(), unreadable ? 0 : 3);
    options.ok()->click();
    QVERIFY(app.scheduler.sets.isEmpty());
    QVERIFY(app.messages.shown.isEmpty());
}

PURGELY_TEST_MAIN(TestOptionsSwitches)
#include "tst_optionsswitches.moc"
