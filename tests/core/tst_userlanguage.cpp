/*
 * Covers what the program adapts to the user's language: number format, choice of manual and
 * display of stored dates. userLocale() replaces the C locale by English and leaves German as it
 * is. localizedFileName() is tried on real folders with different sets of files, and
 * displayedCleanDate() on stored English dates. The locale is passed in each time, so the tests do
 * not depend on the language of the machine.
 */
#include "core/cleandate.h"
#include "core/userlanguage.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace purgely;

class TestUserLanguage : public QObject
{
    Q_OBJECT

private slots:
    void cLocaleIsEnglish();
    void localizedFile_data();
    void localizedFile();
    void displayedDate_data();
    void displayedDate();
};

void TestUserLanguage::cLocaleIsEnglish()
{
    const QLocale locale = userLocale(QLocale::c());
    QCOMPARE(locale.language(), QLocale::English);
    // Grouped thousands, as an English user reads them.
    QCOMPARE(locale.toString(1234567), QStringLiteral("1,234,567"));
    QCOMPARE(userLocale(QLocale(QStringLiteral("de_DE"))).toString(1234567),
             QStringLiteral("1.234.567"));
}

void TestUserLanguage::localizedFile_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen");
    const QStringList both{QStringLiteral("Purgely.rtf"), QStringLiteral("Purgely.de.rtf")};
    QTest::newRow("the language's") << both << "de_DE"
                                    << "Purgely.de.rtf";
    // All three names are present, so this row shows the order: language with region, then
    // language, then the plain name.
    QTest::newRow("the region's before the language's")
        << (QStringList(both) << QStringLiteral("Purgely.de_AT.rtf")) << "de_AT"
        << "Purgely.de_AT.rtf";
    QTest::newRow("none for the language") << both << "fr_FR"
                                           << "Purgely.rtf";
    // The English name exists and is still passed over, because the plain file is the English one.
    QTest::newRow("English is the plain name")
        << (QStringList(both) << QStringLiteral("Purgely.en.rtf")) << "en_GB"
        << "Purgely.rtf";
    QTest::newRow("a folder is no manual") << QStringList{QStringLiteral("Purgely.rtf")} << "de_DE"
                                           << "Purgely.rtf";
}

void TestUserLanguage::localizedFile()
{
    QFETCH(QStringList, present);
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    QDir dir(folder.path());
    for (const QString &name : present) {
        QFile file(dir.filePath(name));
        // Opening for writing is enough to create the file; it stays empty, as only its name
        // matters.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The list can describe files but not folders, so this row is recognised by its name. Rename
    // both together: without the folder the row would still pass, but test nothing.
    if (QTest::currentDataTag() == QByteArray("a folder is no manual"))
        QVERIFY(dir.mkdir(QStringLiteral("Purgely.de.rtf")));
    QCOMPARE(localizedFileName(dir, QStringLiteral("Purgely.rtf"), QLocale(locale)), chosen);
}

void TestUserLanguage::displayedDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    // The two stored forms differ in the comma after the year. Both have to be understood, and the
    // translated text has the comma either way.
    const QString run = QStringLiteral("Saturday, July 05, 1997, 3:07 pm");
    const QString finder = QStringLiteral("Saturday, July 05, 1997 3:07 am");
    QTest::newRow("English as stored") << run << "en_US" << run;
    // 3:07 pm becomes 15:07, so the time is really read and not just copied; the finder row keeps
    // its morning hour as 03:07.
    QTest::newRow("German, clean-up run") << run << "de_DE"
                                          << "Samstag, 5. Juli 1997, 15:07";
    QTest::newRow("French, finder") << finder << "fr_FR"
                                    << "samedi 5 juillet 1997, 03:07";
    // Text that is not a date comes back unchanged, without an error or an empty result.
    QTest::newRow("no date: as it is") << "Unbekannt"
                                       << "de_DE"
                                       << "Unbekannt";
}

void TestUserLanguage::displayedDate()
{
    QFETCH(QString, stored);
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QCOMPARE(displayedCleanDate(stored, QLocale(locale)), shown);
}

PURGELY_CORE_TEST_MAIN(TestUserLanguage)
#include "tst_userlanguage.moc"
