/*
 * Checks which file names a semicolon-separated list of wildcard patterns matches. Qt Test calls
 * the data function first, then runs the test body once for each row it added, so a new case needs
 * only a new row. Each row holds the pattern text, the name as raw bytes and the expected answer.
 */
#include "core/fs/wildcard.h"
#include "support/testmain.h"

using namespace purgely;

class TestWildcard : public QObject
{
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
};

void TestWildcard::matches_data()
{
    // The column names and types must agree with the QFETCH calls in the test body, and each row
    // streams its values in this order.
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("matches");

    const QString standard = QStringLiteral("*.old;*.tmp;*.bak;mscreate.dir;*.---");
    QTest::newRow("extension") << standard << QByteArray("setup.old") << true;
    QTest::newRow("without regard to case") << standard << QByteArray("SETUP.OLD") << true;
    QTest::newRow("whole name") << standard << QByteArray("MSCreate.Dir") << true;
    // The first and last capitals, through a suffix, a whole name and a
    // pattern with a wildcard, whichever side the capitals are on.
    QTest::newRow("capital first and last letters") << "*.zip" << QByteArray("ARCHIVE.ZIP") << true;
    // Both alphabets serve as pattern and as name, so folding that missed A or Z, or worked on one
    // side only, would fail a row.
    const QByteArray small("abcdefghijklmnopqrstuvwxyz");
    const QByteArray capitals("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("every capital, whole name") << QString::fromLatin1(small) << capitals << true;
    QTest::newRow("every small letter, whole name")
        << QString::fromLatin1(capitals) << small << true;
    QTest::newRow("every capital, suffix") << "*" + QString::fromLatin1(small) << capitals << true;
    QTest::newRow("every capital, wildcard")
        << QString::fromLatin1(small) + "*" << capitals << true;
    QTest::newRow("every small letter, wildcard")
        << QString::fromLatin1(capitals) + "*" << small << true;
    // The characters just outside A to Z are no letters and have no case.
    QTest::newRow("` is not @") << "*.`" << QByteArray("x.@") << false;
    // "[" is 0x5B and "{" is 0x7B, the same 0x20 apart as "A" and "a"; folding that flipped this
    // bit without a range check would make them equal.
    QTest::newRow("{ is not [") << "*.{" << QByteArray("x.[") << false;
    QTest::newRow("@ is not `, wildcard") << "x.@*" << QByteArray("x.`") << false;
    QTest::newRow("[ is not {, wildcard") << "x.[*" << QByteArray("x.{") << false;
    QTest::newRow("dashes") << standard << QByteArray("x.---") << true;
    QTest::newRow("star matches nothing too") << standard << QByteArray(".tmp") << true;
    // The pattern has to cover the whole name: after ".tmp" the "l" is left over.
    QTest::newRow("longer extension") << standard << QByteArray("x.tmpl") << false;
    QTest::newRow("extension inside") << standard << QByteArray("x.tmp.txt") << false;
    QTest::newRow("other file") << standard << QByteArray("readme.txt") << false;
    QTest::newRow("question mark is one character") << "?.c" << QByteArray("a.c") << true;
    QTest::newRow("question mark is not none") << "?.c" << QByteArray(".c") << false;
    QTest::newRow("question mark is not two") << "?.c" << QByteArray("ab.c") << false;
    // A trailing "?" still needs its character, unlike a trailing "*".
    QTest::newRow("trailing question mark is not none") << "a.b?" << QByteArray("a.b") << false;
    QTest::newRow("trailing question mark") << "a.b?" << QByteArray("a.bc") << true;
    // The first star takes "xx" and the second has to grow to "yybz" before the final "c" fits.
    QTest::newRow("star backtracks") << "a*b*c" << QByteArray("axxbyybzc") << true;
    QTest::newRow("star backtracks, no match") << "a*b*c" << QByteArray("axxcyyb") << false;
    // With the spaces kept, " *.old " would demand a name that begins and ends with a space.
    QTest::newRow("spaces around a pattern") << " *.tmp ; *.old " << QByteArray("a.old") << true;
    QTest::newRow("empty patterns passed over") << ";;*.tmp;" << QByteArray("a.tmp") << true;
    // No pattern finds nothing, rather than every file on the drive.
    QTest::newRow("no pattern") << "" << QByteArray("a.tmp") << false;
    QTest::newRow("only separators") << " ; ;" << QByteArray("a.tmp") << false;
    QTest::newRow("star alone") << "*" << QByteArray("anything") << true;
    // Names beyond ASCII: case folded as text, "?" one character, not a byte.
    QTest::newRow("accented capital") << "*.tmp" << QByteArray("CAF\xC3\x89.TMP") << true;
    QTest::newRow("accented pattern") << "café.*" << QByteArray("CAF\xC3\x89.txt") << true;
    // The accented letter is the two bytes C3 A9, so matching by bytes would leave one over.
    QTest::newRow("question mark over two bytes")
        << "caf?.tmp" << QByteArray("caf\xC3\xA9.tmp") << true;
    // A lone E9 opens a longer UTF-8 sequence that "." cannot continue, yet the suffix still has
    // to match.
    QTest::newRow("name not valid UTF-8") << "*.tmp" << QByteArray("caf\xE9.tmp") << true;
    QTest::newRow("accented suffix") << "*É.tmp" << QByteArray("caf\xC3\xA9.TMP") << true;
    QTest::newRow("accented suffix, ASCII name") << "*É.tmp" << QByteArray("cafe.tmp") << false;

    // Thousands of patterns, looked up rather than tried in turn; the one
    // that matches may be anywhere, also last.
    QStringList many;
    // Gives "*.x0" to "*.x9999".
    for (int i = 0; i < 10000; ++i)
        many.append(QStringLiteral("*.x%1").arg(i));
    const QString manyText = many.join(QLatin1Char(';'));
    QTest::newRow("many, the last a suffix") << manyText + ";*.tmp" << QByteArray("A.TMP") << true;
    QTest::newRow("many, a plain name")
        << manyText + ";MSCREATE.DIR" << QByteArray("mscreate.dir") << true;
    QTest::newRow("many, a suffix among them") << manyText << QByteArray("f.X4711") << true;
    // One past the last number; "*.x1000" must not match merely because the name's extension
    // starts with it.
    QTest::newRow("many, none") << manyText << QByteArray("f.x10000") << false;
    QTest::newRow("many, a wildcard last") << manyText + ";a?c.*" << QByteArray("abc.d") << true;
    // The suffix has four characters and the name three, so a comparison from the end must not
    // start before the name does.
    QTest::newRow("suffix longer than the name") << "*.tmp" << QByteArray("tmp") << false;
}

void TestWildcard::matches()
{
    QFETCH(QString, patterns);
    QFETCH(QByteArray, name);
    QFETCH(bool, matches);
    // Builds a fresh list for every row, so no state carries over between cases.
    QCOMPARE(WildcardList(patterns).matches(name), matches);
}

PURGELY_CORE_TEST_MAIN(TestWildcard)
#include "tst_wildcard.moc"
