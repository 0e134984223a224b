/*
 * Holds the item table to values written out by hand, then checks what is built on it: the nine
 * tick items, the delete-all item, the lookup by combo entry and the batch text of item 1. The
 * slots ending in _data fill rows for the slot of the same name, which Qt Test runs once for each
 * row. row() finds an item by its position, so it also ties the order of the table to the item
 * numbers.
 */
#include "core/cleanitem.h"
#include "support/testmain.h"

#include <QFile>

using namespace purgely;

class TestCleanItem : public QObject
{
    Q_OBJECT

private slots:
    void row_data();
    void row();
    void orderAndDeleteAll();
    void comboLookup_data();
    void comboLookup();
    void deliveredBatchFile_data();
    void deliveredBatchFile();
};

void TestCleanItem::row_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("nameKey");
    QTest::addColumn<QString>("defaultName");
    QTest::addColumn<QString>("batchFile");
    QTest::addColumn<QString>("comboEntry");
    QTest::addColumn<QString>("selectionKey");
    QTest::addColumn<int>("step");

    // No batch file number follows its item number, and the steps are not
    // evenly spaced (65, not 64; 85, not 97): nothing here can be computed.
    // clang-format off
    QTest::newRow("1") << 1 << "Check1" << "Item1" << "Netscape Navigator Cache"
                       << "2.bat" << "Item1" << "SaveSetting1" << 16;
    QTest::newRow("2") << 2 << "Check2" << "Item2" << "Microsoft Internet Explorer Cache"
                       << "1.bat" << "Item2" << "SaveSetting2" << 32;
    QTest::newRow("3") << 3 << "Check3" << "Item3" << "Recycle Bin Items"
                       << "6.bat" << "Item3" << "SaveSetting3" << 48;
    QTest::newRow("4") << 4 << "Check4" << "Item4" << "Recent Documents Menu"
                       << "5.bat" << "Item4" << "SaveSetting4" << 65;
    QTest::newRow("5") << 5 << "Check5" << "Item5" << "'Temp' Directory Items"
                       << "4.bat" << "Item5" << "SaveSetting5" << 81;
    QTest::newRow("6") << 6 << "Check6" << "Item6" << "Internet Browser Cookies"
                       << "3.bat" << "Item6" << "SaveSetting6" << 85;
    QTest::newRow("7") << 7 << "Check7" << "Item7" << "Root Directory Clutter"
                       << "8.bat" << "Item7" << "SaveSetting7" << 90;
    QTest::newRow("8") << 8 << "Check8" << "Item8" << "Custom 1"
                       << "9.bat" << "Item8" << "SaveSetting8" << 95;
    // Step 100 stands here and again for item 10, so a step does not tell which item it belongs
    // to.
    QTest::newRow("9") << 9 << "Check9" << "Item9" << "Custom 2"
                       << "10.bat" << "Item9" << "SaveSetting9" << 100;
    // The delete-all item: reached as "DelAll" but named under Item10, shown
    // by an option button, and with no remembered tick.
    QTest::newRow("10") << 10 << "Option1" << "Item10" << "Delete All (Very Fast)"
                        << "7.bat" << "DelAll" << QString() << 100;
    // clang-format on
}

void TestCleanItem::row()
{
    QFETCH(int, number);
    QFETCH(QString, control);
    QFETCH(QString, nameKey);
    QFETCH(QString, defaultName);
    QFETCH(QString, batchFile);
    QFETCH(QString, comboEntry);
    QFETCH(QString, selectionKey);
    QFETCH(int, step);

    // Numbers start at 1 and positions at 0, so item 1 is read from position 0 and item 10 from
    // position 9. The number is compared first: in a table put in another order, that comparison
    // fails before the other fields are looked at.
    const CleanItem &item = cleanItems()[std::size_t(number - 1)];
    QCOMPARE(item.number, number);
    QCOMPARE(QString::fromLatin1(item.control), control);
    QCOMPARE(item.name.key(), nameKey);
    QCOMPARE(item.name.defaultValue(), defaultName);
    QCOMPARE(item.batch(), batchFile);
    QCOMPARE(item.entry(), comboEntry);
    // A null key becomes a null QString here, which is what the row of item 10 expects. QString
    // compares null and empty as equal, so this line alone would also accept an empty key.
    QCOMPARE(QString::fromLatin1(item.selectionKey), selectionKey);
    // selection() is asked only of items that have a key, which leaves out item 10. The others
    // must default to "0".
    if (item.selectionKey)
        QCOMPARE(item.selection().defaultValue(), QStringLiteral("0"));
    QCOMPARE(item.progressStep, step);
}

void TestCleanItem::orderAndDeleteAll()
{
    QCOMPARE(cleanItems().size(), std::size_t(10));
    // Nine of the ten: the delete-all item is not among them. The loop below then wants item 1 at
    // position 0 and item 9 at position 8.
    QCOMPARE(tickItems().size(), std::size_t(9));
    for (std::size_t i = 0; i < tickItems().size(); ++i)
        QCOMPARE(tickItems()[i].number, int(i) + 1);
    // Addresses are compared, not contents: deleteAllItem() must be the last entry of the table
    // itself, and a copy with equal fields would fail.
    QCOMPARE(&deleteAllItem(), &cleanItems().back());
    QCOMPARE(deleteAllItem().number, 10);
}

void TestCleanItem::comboLookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number"); // 0: no item

    QTest::newRow("first") << "Item1" << 1;
    QTest::newRow("last tick item") << "Item9" << 9;
    QTest::newRow("delete all") << "DelAll" << 10;
    // Item 10 is named under Item10 but listed as "DelAll".
    QTest::newRow("name key of item 10") << "Item10" << 0;
    // The lookup takes the exact text only: another case, a blank at the end or a displayed name
    // finds nothing.
    QTest::newRow("other case") << "item1" << 0;
    QTest::newRow("delete all, other case") << "delall" << 0;
    QTest::newRow("trailing space") << "Item1 " << 0;
    QTest::newRow("a default name") << "Custom 1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCleanItem::comboLookup()
{
    QFETCH(QString, text);
    QFETCH(int, number);

    // A miss is a null pointer. It is turned into 0, which no item has as its number, so hits and
    // misses share one comparison, and a wrong hit shows the number of the item found.
    const CleanItem *found = findByComboEntry(text);
    QCOMPARE(found ? found->number : 0, number);
}

void TestCleanItem::deliveredBatchFile_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("in the sources")
        << QStringLiteral(PURGELY_SOURCE_DIR "/resources/batch/windows/2.bat");
#ifdef Q_OS_WIN
    // Elsewhere the program's folder holds the shell script that cleans the
    // same item there; the script tests cover it.
    QTest::newRow("beside the program") << QStringLiteral(PURGELY_RUN_DIR "/2.bat");
#endif
}

void TestCleanItem::deliveredBatchFile()
{
    QFETCH(QString, path);

    // The one batch text the program carries: it is also what the options
    // dialog shows before any batch file was loaded.
    const QStringList expectedLines = {
        QStringLiteral("CLS"),
        QStringLiteral("@ECHO OFF"),
        QStringLiteral("cd\\"),
        QStringLiteral("PROMPT $p$g"),
        QStringLiteral("PATH C:\\windows\\command;C:\\windows;C:\\co"),
        QStringLiteral("deltree /y C:\\progra~1\\netscape\\navigator\\cache\\"),
        QString(),
    };
    // split() keeps empty parts, so the empty last entry stands for the line break that ends the
    // text: six lines give seven parts. A carriage return would stay at the end of its part and
    // fail the comparison.
    QCOMPARE(item1BatchText().split(QLatin1Char('\n')), expectedLines);

    // Opened without the Text flag, so the bytes arrive as they are on disk. A copy saved with
    // CRLF line ends would differ from the built-in text, which the comparison above has shown to
    // break its lines with a bare line feed.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QCOMPARE(file.readAll(), item1BatchText().toLatin1());
}

PURGELY_CORE_TEST_MAIN(TestCleanItem)
#include "tst_cleanitem.moc"
