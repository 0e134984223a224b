#include "mainwin/mainwindowdriver.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

using namespace purgely;
using namespace purgely::test;

namespace {

// Asked for when used: the test's own settings folder is set up in main().
QString settingsFolder()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    return home.isEmpty() ? QString() : home + QStringLiteral("/Kestrolan");
}

QString storeFile()
{
    return settingsFolder() + QStringLiteral("/Purgely.conf");
}

// The options dialog's OK stores these, in this order.
const QStringList kOkKeys = {"Confirm", "PasswordProt", "Item1", "SaveSettings",
                             "StartUp Screen Disabled"};

bool arrange(const QString &store)
{
    const QString folder = settingsFolder();
    if (folder.isEmpty())
        return false;
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    if (store == QLatin1String("blocked")) {
        // A file in the settings folder's place: no write can land.
        QFile blocker(folder);
        return blocker.open(QIODevice::WriteOnly);
    }
    if (store == QLatin1String("unreadable")) {
        QFile file(storeFile());
        return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) &&
               file.write("[General]\nnot a setting\n") > 0;
    }
    return true;
}

} // namespace

class TestSettingsWarning : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void oneMessagePerAction_data();
    void oneMessagePerAction();
    void optionsOkThatCannotSaveTellsOnce();
};

void TestSettingsWarning::cleanup()
{
    QVERIFY(arrange(QStringLiteral("fine")));
}

void TestSettingsWarning::oneMessagePerAction_data()
{
    // clang-format off
    QTest::addColumn<QString>("store");   // "fine", "blocked" or "unreadable"
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("expected"); // the texts told, a part of each

    const QString blockedReason = settingsFolder() + " is not a folder.";
    QTest::newRow("nothing wrong") << "fine" << kOkKeys << QStringList();
    QTest::newRow("one failed write")
        << "blocked" << QStringList{"CleanDate"}
        << QStringList{"The setting \"CleanDate\" could not be saved: " + blockedReason};
    // The options dialog's OK: five keys, one message naming them all.
    QTest::newRow("five failed writes")
        << "blocked" << kOkKeys
        << QStringList{"The settings \"Confirm\", \"PasswordProt\", \"Item1\", \"SaveSettings\" "
                       "and \"StartUp Screen Disabled\" could not be saved: " + blockedReason};
    // The same key twice in one action is named once.
    QTest::newRow("a key written twice")
        << "blocked" << QStringList{"CleanDate", "CleanDate"}
        << QStringList{"The setting \"CleanDate\" could not be saved: " + blockedReason};
    // Moved aside by the first write and told once; the writes then land.
    QTest::newRow("unreadable file")
        << "unreadable" << kOkKeys
        << QStringList{"The settings file could not be read, so it was moved to \"" + storeFile() +
                       ".damaged-"};
    // clang-format on
}

void TestSettingsWarning::oneMessagePerAction()
{
    QFETCH(QString, store);
    QFETCH(QStringList, writes);
    QFETCH(QStringList, expected);
    QVERIFY(arrange(store));
    TestApp app;

    for (const QString &key : writes) {
        const QByteArray name = key.toUtf8();
        app.settings.write(SettingKey{name.constData(), ""}, QStringLiteral("1"));
    }

    // Told once control is back in the event loop, not during the action.
    QCOMPARE(app.messages.shown.size(), 0);
    QTRY_COMPARE(app.messages.shown.size(), expected.size());
    QCoreApplication::processEvents();
    QCOMPARE(app.messages.shown.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const ShownMessage &message = app.messages.shown.at(i);
        QVERIFY2(message.text.startsWith(expected.at(i)), qPrintable(message.text));
        QCOMPARE(message.code, MsgCode::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Error!!!"));
    }

    // The next action is told on its own.
    if (store == QLatin1String("blocked")) {
        app.settings.write(keys::CleanDate, QStringLiteral("Monday"));
        QTRY_COMPARE(app.messages.shown.size(), expected.size() + 1);
    }
}

void TestSettingsWarning::optionsOkThatCannotSaveTellsOnce()
{
    QVERIFY(arrange(QStringLiteral("fine")));
    TestApp app;
    openMain(app);
    app.windows.show(QStringLiteral("Options"));
    AppWindow *options = app.windows.loadedWindow(QStringLiteral("Options"));
    QVERIFY(options);
    auto *ok = options->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(ok);
    QVERIFY(arrange(QStringLiteral("blocked")));

    ok->click();

    QTRY_COMPARE(app.messages.shown.size(), 1);
    QCoreApplication::processEvents();
    QCOMPARE(app.messages.shown.size(), 1);
    for (const QString &key : kOkKeys)
        QVERIFY2(app.messages.shown.first().text.contains('"' + key + '"'), qPrintable(key));
}

PURGELY_TEST_MAIN(TestSettingsWarning)
#include "tst_settingswarning.moc"
