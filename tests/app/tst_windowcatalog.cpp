#include "app/windowcatalog.h"
#include "framework/windowlifetimes.h"
#include "support/testapp.h"
#include "support/testmain.h"

using namespace purgely;
using namespace purgely::test;

class TestWindowCatalog : public QObject
{
    Q_OBJECT

private slots:
    void everyWindowHasItsLifetime();
};

// A window left out of the lifetimes' table would outlive the main window
// and keep the program running; one named there but never registered would
// stop a strict build when the main window closes.
void TestWindowCatalog::everyWindowHasItsLifetime()
{
    TestApp app;
    QStringList registered = app.windows.registeredWindows();
    QStringList inTable;
    for (const WindowLifetime &row : kWindowLifetimes)
        inTable.append(QString::fromLatin1(row.name));
    registered.sort();
    inTable.sort();
    QCOMPARE(registered, inTable);
    // Closing the main window names every window.
    QStringList closed = closeOrder();
    closed.sort();
    QCOMPARE(closed, inTable);
}

PURGELY_TEST_MAIN(TestWindowCatalog)
#include "tst_windowcatalog.moc"
