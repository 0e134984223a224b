/*
 * Checks which texts are accepted as a site and which cookie hosts such a site keeps. The data
 * slot reads the cases from a table and followsTheTable() puts each one to isValid() and then, for
 * a valid site, to keeps(). The last slot looks at the wording of a refusal and at the line
 * written for a site.
 */
#include "core/keptsite.h"
#include "support/casetable.h"
#include "support/testmain.h"

using namespace purgely;

// The kept sites' table of cases (tests/resources/keptsites-table.txt), which
// the scripts' test reads as well, against the program's rule.

class TestKeptSite : public QObject
{
    Q_OBJECT

private slots:
    void followsTheTable_data();
    void followsTheTable();
    void saysWhyALineIsNoSite();
};

void TestKeptSite::followsTheTable_data()
{
    QTest::addColumn<QByteArray>("site");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QString>("fate");

    QString error;
    const QList<QList<QByteArray>> rows = test::readCaseTable(
        QStringLiteral(PURGELY_SOURCE_DIR "/tests/resources/keptsites-table.txt"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    int count = 0;
    for (const QList<QByteArray> &fields : rows) {
        QCOMPARE(fields.size(), 3);
        // The running number keeps row names distinct even if a site and host occur twice. The
        // name shows the site as the table spells it; the data holds it decoded.
        QTest::addRow("%d: site:%s, cookie of %s", ++count, fields[0].constData(),
                      fields[1].constData())
            << test::decodeCaseField(fields[0]) << fields[1] << QString::fromLatin1(fields[2]);
    }
    QVERIFY(count >= 40);
}

void TestKeptSite::followsTheTable()
{
    QFETCH(QByteArray, site);
    QFETCH(QByteArray, host);
    QFETCH(QString, fate);

    // Any fate but "bad" demands a valid site. For those, keeps() must say yes on "kept" and no on
    // anything else.
    QCOMPARE(KeptSite::isValid(site), fate != QLatin1String("bad"));
    if (fate != QLatin1String("bad"))
        QCOMPARE(KeptSite::keeps(site, host), fate == QLatin1String("kept"));
}

void TestKeptSite::saysWhyALineIsNoSite()
{
    QVERIFY(!KeptSite::whyNot("example.com").failed());
    const Failure why = KeptSite::whyNot("https://example.com");
    QVERIFY(why.failed());
    QVERIFY2(why.reason().contains(QLatin1String("https://example.com")), qPrintable(why.reason()));
    // The prefix goes in front of the site unchanged, so "::1" gives three colons in a row.
    QCOMPARE(KeptSite::lineOf("::1"), QByteArray("site:::1"));
}

PURGELY_CORE_TEST_MAIN(TestKeptSite)
#include "tst_keptsite.moc"
