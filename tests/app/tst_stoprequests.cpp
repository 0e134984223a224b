#include "app/stoprequests.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <csignal>

using namespace purgely;
using namespace purgely::test;

class TestStopRequests : public QObject
{
    Q_OBJECT

private slots:
    void stopSignalClosesAsTheMainWindowDoes_data();
    void stopSignalClosesAsTheMainWindowDoes();
};

void TestStopRequests::stopSignalClosesAsTheMainWindowDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("atTheGate"); // the password prompt instead of the main window

    // Logging out, kill, Ctrl+C in a terminal: each ended the program at once
    // (status 143 for SIGTERM) and lost what closing saves.
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM at the password prompt") << int(SIGTERM) << true;
}

void TestStopRequests::stopSignalClosesAsTheMainWindowDoes()
{
    QFETCH(int, signal);
    QFETCH(bool, atTheGate);
    TestApp app;
    app.clearSettings();
    app.store(QStringLiteral("StartUp Screen Disabled"), QStringLiteral("1"));
    if (atTheGate) {
        app.store(QStringLiteral("PasswordProt"), QStringLiteral("1"));
        app.store(QStringLiteral("Password"), QStringLiteral("secret"));
    }
    StopRequests stops(app.windows);
    QSignalSpy ended(&app.windows, &WindowRegistry::programEnded);
    app.start();
    QStringList unloaded;
    connect(&app.windows, &WindowRegistry::windowUnloaded, this,
            [&unloaded](const QString &name) { unloaded.append(name); });
    if (!atTheGate) {
        app.windows.show(QStringLiteral("TempFinder"));
        auto *criteria = app.windows.loadedWindow(QStringLiteral("TempFinder"))
                             ->findChild<QLineEdit *>(QStringLiteral("txtSearchSpec"));
        QVERIFY(criteria);
        criteria->setText(QStringLiteral("*.typed;*.before"));
    }
    const QStringList open = app.windows.loadedWindows();
    QVERIFY(!open.isEmpty());

    // Caught before anyone listens (the start-up runs outside the event
    // loop): it waits, and nothing closes yet.
    QCOMPARE(::raise(signal), 0);
    QCoreApplication::processEvents();
    QCOMPARE(app.windows.loadedWindows(), open);
    struct sigaction waiting
    {
    };
    QCOMPARE(::sigaction(signal, nullptr, &waiting), 0);
    QVERIFY(waiting.sa_handler != SIG_DFL);
    stops.listen();

    QTRY_VERIFY(app.windows.hasEnded());
    QCOMPARE(ended.size(), 1);
    // Taken, the request gives every stop signal back its default action, so
    // that a second one ends the program even if closing hangs.
    for (const int stopSignal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction now
        {
        };
        QCOMPARE(::sigaction(stopSignal, nullptr, &now), 0);
        QVERIFY2(now.sa_handler == SIG_DFL, qPrintable(QString::number(stopSignal)));
    }
    QVERIFY(app.windows.loadedWindows().isEmpty());
    QVERIFY(app.messages.shown.isEmpty());
    if (atTheGate) {
        QCOMPARE(unloaded, QStringList{QStringLiteral("EnterPassword")});
        QCOMPARE(app.stored(QStringLiteral("SearchCriteria")), QStringLiteral("<absent>"));
        return;
    }
    // The main window's unload order ran, and with it the finder's save.
    QCOMPARE(unloaded, QStringList({"Options", "TempFinder", "Main"}));
    QCOMPARE(app.stored(QStringLiteral("SearchCriteria")), QStringLiteral("*.typed;*.before"));
}

PURGELY_TEST_MAIN(TestStopRequests)
#include "tst_stoprequests.moc"
