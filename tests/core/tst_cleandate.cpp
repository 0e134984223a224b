/*
 * Checks the text formatCleanDate() makes of a time, row by row. format_data() lists a time, a
 * style flag, a locale and the exact text wanted, and Qt Test runs format() once for each row. The
 * flag picks one of two styles, whose texts differ in the comma between year and hour. Each row
 * passes its own locale, so no row asks for the language of the machine the test runs on.
 */
#include "core/cleandate.h"
#include "support/testmain.h"

using namespace purgely;

class TestCleanDate : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
};

void TestCleanDate::format_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<bool>("finder");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");

    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QDate march7(1997, 3, 7);
    const QDate july5(1997, 7, 5);

    // 15:05 becomes 3:05 pm: 12 comes off the hour, while the minute keeps its leading zero.
    QTest::newRow("afternoon") << QDateTime(march7, QTime(15, 5)) << false << english
                               << "Friday, March 07, 1997, 3:05 pm";
    QTest::newRow("finder has no comma before the hour")
        << QDateTime(july5, QTime(15, 7)) << true << english << "Saturday, July 05, 1997 3:07 pm";
    // Midnight and noon are 12 on the 12-hour clock, not 0.
    QTest::newRow("midnight") << QDateTime(march7, QTime(0, 0)) << false << english
                              << "Friday, March 07, 1997, 12:00 am";
    QTest::newRow("noon") << QDateTime(march7, QTime(12, 0)) << false << english
                          << "Friday, March 07, 1997, 12:00 pm";
    // Seconds are dropped, not rounded: 11:59:59 stays 11:59 am, where rounding up would give
    // 12:00 pm and change the half of the day as well.
    QTest::newRow("last minute of the morning") << QDateTime(march7, QTime(11, 59, 59)) << false
                                                << english << "Friday, March 07, 1997, 11:59 am";
    QTest::newRow("last minute of the day") << QDateTime(QDate(1999, 12, 31), QTime(23, 59)) << true
                                            << english << "Friday, December 31, 1999 11:59 pm";
    // The day keeps its leading zero; the hour never has one.
    QTest::newRow("two-digit day, one-digit hour")
        << QDateTime(QDate(2024, 1, 1), QTime(9, 0)) << false << english
        << "Monday, January 01, 2024, 9:00 am";
    // Day and month names follow the language; am and pm stay as they are.
    QTest::newRow("german") << QDateTime(march7, QTime(15, 5)) << false
                            << QLocale(QLocale::German, QLocale::Germany)
                            << "Freitag, März 07, 1997, 3:05 pm";
    // Only the names are translated. The order stays weekday, month, day, year, although Korean
    // puts the year first.
    QTest::newRow("korean, morning")
        << QDateTime(march7, QTime(8, 30)) << true << QLocale(QLocale::Korean, QLocale::SouthKorea)
        << "금요일, 3월 07, 1997 8:30 am";
}

void TestCleanDate::format()
{
    // QFETCH finds a column by the variable's name, so these names and types must match the
    // addColumn() calls in format_data().
    QFETCH(QDateTime, when);
    QFETCH(bool, finder);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);

    const auto style = finder ? CleanDateStyle::FinderSearch : CleanDateStyle::CleanupRun;
    QCOMPARE(formatCleanDate(when, style, locale), expected);
}

PURGELY_CORE_TEST_MAIN(TestCleanDate)
#include "tst_cleandate.moc"
