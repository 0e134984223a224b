/*
 * Drives the real windows through one user action per data row, OK or Restore Defaults in the
 * options window or a whole cleanup, and checks that the settings file is replaced exactly once.
 * The settings are seeded and the main window opened before the watch on the folder starts, so
 * neither is counted. After the action come the rewrite count, the stored values, and last that no
 * message was shown.
 */
#include "mainwin/mainwindowdriver.h"
#include "run/progressdialog.h"
#include "support/fileevents.h"
#include "support/testmain.h"

#include <QLocale>
#include <QPushButton>

using namespace purgely;
using namespace purgely::test;

namespace {

QString settingsFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrolan");
}

void clickIn(QWidget *window, const char *button)
{
    auto *target = window->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(target, button);
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace

class TestUserActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachActionRewritesTheSettingsOnce_data();
    void eachActionRewritesTheSettingsOnce();
};

void TestUserActions::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestUserActions::eachActionRewritesTheSettingsOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("stored"); // key=value pairs the action leaves

    // Each key a rewrite of its own made an OK on a 20 MB settings file take
    // five full rewrites.
    QTest::newRow("options OK: five keys")
        << "ok"
        << QStringList{"Confirm=0", "PasswordProt=0", "Item1=Browser leftovers", "SaveSettings=1",
                       "StartUp Screen Disabled=0"};
    QTest::newRow("Restore Defaults: ten names")
        << "restore"
        << QStringList{"Item1=Netscape Navigator Cache", "Item10=Delete All (Very Fast)"};
    QTest::newRow("Done: the date and nine ticks")
        << "done" << QStringList{"SaveSetting1=1", "SaveSetting2=0", "SaveSetting3=1"};
}

void TestUserActions::eachActionRewritesTheSettingsOnce()
{
    QFETCH(QString, action);
    QFETCH(QStringList, stored);
    TestApp app;
    app.clearSettings();
    app.launcher.forwardToSystem = false;
    app.store(QStringLiteral("SaveSettings"), QStringLiteral("1"));
    // A name unlike the default tells the two buttons apart: OK keeps it, Restore Defaults puts
    // "Netscape Navigator Cache" in its place.
    app.store(QStringLiteral("Item1"), QStringLiteral("Browser leftovers"));
    MainWindow *main = openMain(app);
    QVERIFY(main);
    // An atomic rewrite puts a new file at the name: renamed or linked there.
    FileEvents rewrites(settingsFolder(), IN_MOVED_TO | IN_CREATE, QStringLiteral("Purgely.conf"));
    QVERIFY(rewrites.isWatching());

    if (action == QLatin1String("done")) {
        modeButton(main, 2)->click();
        // Items 1 and 3 ticked and 2 left alone give the row's SaveSetting1=1, SaveSetting2=0 and
        // SaveSetting3=1.
        tickItems(main, {1, 3});
        main->continueCleanup();
        auto *progress = app.loaded<ProgressDialog>();
        QVERIFY(progress);
        clickIn(progress, "Command2");
        clickIn(progress, "Command3");
        // The date changes with the day of the run, so the row cannot name it; only its presence
        // is checked.
        QVERIFY(app.stored(QStringLiteral("CleanDate")) != QLatin1String("<absent>"));
    } else {
        app.windows.show(QStringLiteral("Options"));
        QWidget *options = app.windows.loadedWindow(QStringLiteral("Options"));
        QVERIFY(options);
        clickIn(options, action == QLatin1String("ok") ? "Command1" : "Command3");
    }

    // Zero fails as well as two: the action has to save.
    QCOMPARE(rewrites.count(), 1);
    for (const QString &pair : stored) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        // Everything after the first = is the value, so a value may itself hold one.
        QCOMPARE(app.stored(key), pair.section(QLatin1Char('='), 1));
    }
    QVERIFY(app.messages.shown.isEmpty());
}

PURGELY_TEST_MAIN(TestUserActions)
#include "tst_useractions.moc"
