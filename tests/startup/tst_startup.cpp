#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QSignalSpy>

using namespace purgely;
using namespace purgely::test;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void entryWindowFollowsProtection_data();
    void entryWindowFollowsProtection();
};

void TestStartup::init()
{
    TestApp().clearSettings();
}

void TestStartup::entryWindowFollowsProtection_data()
{
    QTest::addColumn<QString>("splashDisabled");
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("password"); // "<absent>" leaves the key out
    QTest::addColumn<QString>("expectedVisible");

    for (const char *splash : {"0", "1"}) {
        const QString tag = QStringLiteral("splash %1, ").arg(splash);
        QTest::newRow(qPrintable(tag + "unprotected")) << splash << "0" << "secret" << "Main";
        QTest::newRow(qPrintable(tag + "protected, absent"))
            << splash << "1" << "<absent>" << "Main";
        QTest::newRow(qPrintable(tag + "protected, empty")) << splash << "1" << "" << "Main";
        QTest::newRow(qPrintable(tag + "protected, plain"))
            << splash << "1" << "secret" << "EnterPassword";
    }
}

void TestStartup::entryWindowFollowsProtection()
{
    QFETCH(QString, splashDisabled);
    QFETCH(QString, protection);
    QFETCH(QString, password);
    QFETCH(QString, expectedVisible);

    TestApp app;
    app.store(QStringLiteral("StartUp Screen Disabled"), splashDisabled);
    app.store(QStringLiteral("PasswordProt"), protection);
    if (password != QLatin1String("<absent>"))
        app.store(QStringLiteral("Password"), password);

    app.start();

    QCOMPARE(app.windows.isLoaded(QStringLiteral("StartUp")), false);
    AppWindow *entry = app.windows.loadedWindow(expectedVisible);
    QVERIFY(entry);
    QVERIFY(entry->isVisible());
    const bool atGate = expectedVisible == QLatin1String("EnterPassword");
    QCOMPARE(app.windows.isLoaded(QStringLiteral("Main")), !atGate);
    QCOMPARE(app.exit.calls, 0);
}

PURGELY_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
