/*
 * Checks how RTF and plain text are turned into document content, mostly by tables: a slot ending
 * in _data fills rows of input and expected outcome, and its partner runs once for each row. Input
 * bodies are usually wrapped by rtfDocument(), which supplies the font and colour tables that the
 * rows refer to. Formats are compared as short strings that the describe() overloads build from
 * what Qt holds. The last tests go below the document and drive the parsers with a counting sink,
 * and the plain text decoder by itself.
 */
#include "core/rtf/plaintext.h"
#include "core/rtf/rtfparser.h"
#include "support/rerun.h"
#include "support/testmain.h"
#include "widgets/rtfinvariants.h"
#include "widgets/rtfreader.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <limits>

#include <sys/resource.h>

using namespace purgely;
using namespace purgely::test;

namespace {

QString colorName(const QBrush &brush)
{
    // The form is #rrggbb, as in "#ff0000" for red.
    return brush.color().name();
}

// A character format as a short list of what differs from plain 12 point
// text, so that a table row can say what it expects in a few letters.
QString describe(const QTextCharFormat &format)
{
    // Parts come in the order of the checks below, whatever order the RTF set them in, so a row
    // must follow it: bold, italic, 10 point Arial is "b i 10pt Arial".
    QStringList parts;
    if (format.fontWeight() >= QFont::Bold)
        parts << QStringLiteral("b");
    if (format.fontItalic())
        parts << QStringLiteral("i");
    if (format.fontUnderline())
        parts << QStringLiteral("u");
    if (format.fontStrikeOut())
        parts << QStringLiteral("s");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("sup");
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (format.fontCapitalization() == QFont::AllUppercase)
        parts << QStringLiteral("caps");
    // Qt reports 0 for a format without a size, which would show as "0pt"; a row that names no
    // size therefore also proves that 12 was set.
    if (format.fontPointSize() != 12)
        parts << QString::number(format.fontPointSize()) + QStringLiteral("pt");
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << families.first();
    // Asks whether a colour was set at all, since a text without one takes the viewer's own colour
    // and must be told apart from text set to black.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        parts << colorName(format.foreground());
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("on") + colorName(format.background());
    return parts.join(u' ');
}

QString twipsOf(qreal pixels)
{
    // A twip is 1/1440 inch and a pixel here 1/96 inch, so 15 twips make a pixel: 48 pixels read
    // as 720. Rounding hides the small errors of the division done on the way in.
    return QString::number(qRound(pixels * 15));
}

QString describe(const QTextBlockFormat &format)
{
    QStringList parts;
    // The mask drops the vertical bits, which would spoil the comparisons. Left alignment adds no
    // part, so a plain paragraph is described by an empty string.
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment == Qt::AlignHCenter)
        parts << QStringLiteral("center");
    else if (alignment == Qt::AlignRight)
        parts << QStringLiteral("right");
    else if (alignment == Qt::AlignJustify)
        parts << QStringLiteral("justify");
    const std::pair<const char *, qreal> lengths[] = {
        {"li", format.leftMargin()}, {"ri", format.rightMargin()},  {"fi", format.textIndent()},
        {"sb", format.topMargin()},  {"sa", format.bottomMargin()},
    };
    for (const auto &[name, value] : lengths) {
        if (value != 0)
            parts << QLatin1String(name) + u'=' + twipsOf(value);
    }
    // Tab stops as RTF gives them: from the margin, not from the line start.
    const qreal lineStart = format.leftMargin() + format.textIndent();
    // Qt's positions count from the start of the line, so that start is added back. With \li720
    // and \fi-360 the line starts at 24 pixels; a tab 24 pixels further on is at 48, which reads
    // as 720.
    QStringList tabs;
    for (const QTextOption::Tab &tab : format.tabPositions())
        tabs << twipsOf(lineStart + tab.position) +
                    (tab.type == QTextOption::RightTab ? QStringLiteral("r") : QString());
    if (!tabs.isEmpty())
        parts << QStringLiteral("tabs=") + tabs.join(u',');
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        parts << QStringLiteral("lines=") + QString::number(format.lineHeight()) + u'%';
    return parts.join(u' ');
}

// The format of the text fragment that holds the needle.
QString formatAround(const QTextDocument &document, const QString &needle)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Fragments are searched one by one and the first match wins, so a needle must lie within
        // one run of equal format and should occur once in the text.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(needle))
                return describe(it.fragment().charFormat());
        }
    }
    // Returned as if it were a format, so that the failed comparison prints which needle was
    // missing.
    return QStringLiteral("<no fragment with %1>").arg(needle);
}

// The character sets matter as much as the names: 2 marks \f1 and \f3 as symbol fonts, and 204
// makes bytes in \f2 Cyrillic. The rows on bullets, Greek and Windows-1251 rest on them.
const QByteArray kFonts =
    R"({\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset2 Symbol;})"
    R"({\f2\fnil\fcharset204 Courier New Cyr;}{\f3\fnil\fcharset2 Wingdings;}})";
// The lone semicolon is entry 0, which has no components; red is therefore \cf1 and navy \cf2.
const QByteArray kColors = R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;})";

QByteArray rtfDocument(const QByteArray &body)
{
    // \deff0 makes Arial the default font, which is why expected formats name it even where the
    // body chooses no font.
    return R"({\rtf1\ansi\deff0)" + kFonts + kColors + body + '}';
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // This is a high-water mark that does not fall when memory is freed, so the difference of two
    // readings shows only growth beyond the earlier peak. Linux gives it in kilobytes.
    return usage.ru_maxrss;
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void characterFormat_data();
    void characterFormat();
    void paragraphFormat_data();
    void paragraphFormat();
    void hangingListMarker();
    void deepNesting_data();
    void deepNesting();
    void groupStackMemoryIsBounded();
    void garbage_data();
    void garbage();
    void replacesEarlierContent();
    void cancelledSinkStopsReading_data();
    void cancelledSinkStopsReading();
    void plainTextDecodedWholeAcrossPieces_data();
    void plainTextDecodedWholeAcrossPieces();
};

void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // The last \par ends its paragraph and opens an empty one, hence the line end after "two".
    QTest::newRow("paragraphs") << rtfDocument(R"(one\par two\par)") << "one\ntwo\n";
    // Eight empty paragraphs in a row are shown, the ninth and later are not;
    // text starts the count again.
    const QByteArray empties = QByteArray(R"(\par)").repeated(8);
    // The \par that ends "a" gives one line end and the eight after it give eight more. The next
    // row adds a ninth empty paragraph and expects the same nine line ends.
    const QString lines = QString(u'\n').repeated(9);
    QTest::newRow("eight empty paragraphs")
        << rtfDocument("a\\par" + empties + " b") << 'a' + lines + 'b';
    QTest::newRow("nine empty paragraphs")
        << rtfDocument("a\\par" + empties + "\\par b") << 'a' + lines + 'b';
    // mid(4) cuts one \par, four bytes long, off the eight and leaves seven; mid(1) likewise
    // leaves eight line ends of the nine. The text "b" between the two runs must reset the count,
    // or the second run would be cut short.
    QTest::newRow("seven, then nine after text")
        << rtfDocument("a\\par" + empties.mid(4) + " b\\par" + empties + "\\par c")
        << 'a' + lines.mid(1) + 'b' + lines + 'c';
    // Only the line feed right after a backslash counts: that pair means \par.
    QTest::newRow("line ends in the source mean nothing")
        << rtfDocument("o\r\nne\ntwo\\\nthree") << "onetwo\nthree";
    QTest::newRow("line break, tab and the named characters")
        << rtfDocument(
               R"(a\line b\tab c\~d\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote)")
        << QStringLiteral("a\u2028b\tc\u00A0d\u2014\u2013\u2022\u2018\u2019\u201C\u201D");
    QTest::newRow("escaped braces and backslash") << rtfDocument(R"(\{a\} \\b)") << "{a} \\b";
    // Two spaces follow each control word: the first ends the word, the second is text.
    QTest::newRow("the space after a control word is its end")
        << rtfDocument(R"(\b  two\b0  spaces)") << " two spaces";
    // Groups marked \* may be skipped by a reader that does not know them. The style sheet, info,
    // picture, header and footnote carry no such mark, so the reader has to know them by name.
    QTest::newRow("destinations that are not text")
        << rtfDocument(R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}})"
                       R"({\*\generator W}{\*\unknownthing z}{\pict\pngblip 89504e47}{\header H})"
                       R"({\footnote F}text)")
        << "text";
    // \bin3 claims the three braces after its space as data, so they close nothing. The brace
    // after "a" then ends the inner group and the one after "c" the outer, which leaves "b" as
    // text.
    QTest::newRow("ignorable destination skipped with its groups and binary data")
        << rtfDocument(R"({\*\x {\y \bin3 }}}a}c}b)") << "b";
    QTest::newRow("field shows its result")
        << rtfDocument(R"({\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}})") << "link";
    // Hiding ends with its group or at \v0, so "b" and "d" are seen while "hidden" and "c" are
    // not.
    QTest::newRow("hidden text") << rtfDocument(R"(a{\v hidden}b\v c\v0 d)") << "abd";
    QTest::newRow("binary data is not text") << rtfDocument(R"(a\bin4 }}{{b)") << "ab";

    // Code pages: the document's, then a font's own character set.
    QTest::newRow("hex in Windows-1252 by default")
        << rtfDocument(R"(caf\'e9 \'80 \'85)") << QStringLiteral("caf\u00E9 \u20AC \u2026");
    QTest::newRow("raw 8-bit bytes in Windows-1252")
        << rtfDocument("caf\xe9") << QStringLiteral("caf\u00E9");
    QTest::newRow("hex in Windows-1251 by \\ansicpg")
        << QByteArray(R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})")
        << QStringLiteral("\u041F\u0440\u0438\u0432\u0435\u0442");
    // Inside the group \f2 reads the byte E9 as a Cyrillic letter; once the group closes, \f0 is
    // back and the same byte is an accented e.
    QTest::newRow("hex in Windows-1251 by the font's character set")
        << rtfDocument(R"({\f2 \'e9}\'e9)") << QStringLiteral("\u0439\u00E9");
    // Each character takes two hex escapes, 82 A0 and 82 A2, so the bytes must be gathered before
    // they are decoded.
    QTest::newRow("double-byte Shift-JIS pairs")
        << QByteArray(R"({\rtf1\ansi\ansicpg932 \'82\'a0\'82\'a2})")
        << QStringLiteral("\u3042\u3044");
    // Symbol fonts draw their own signs at ordinary codes, so "abp" must become the Greek letters
    // themselves to be readable in another font. The byte A7 is a small square in Wingdings.
    QTest::newRow("symbol font bullet and Greek")
        << rtfDocument(R"({\f1 \'b7 abp}{\f3 \'a7})")
        << QStringLiteral("\u2022 \u03B1\u03B2\u03C0\u25AA");
    QTest::newRow("unknown code page falls back to Windows-1252")
        << QByteArray(R"({\rtf1\ansi\ansicpg31337 \'e9})") << QStringLiteral("\u00E9");

    // \uN and the characters that stand in for it.
    QTest::newRow("unicode with one stand-in by default")
        << rtfDocument(R"(\u8364?x)") << QStringLiteral("\u20ACx");
    QTest::newRow("\\uc0: no stand-in")
        << rtfDocument(R"(\uc0\u8364 x)") << QStringLiteral("\u20ACx");
    QTest::newRow("\\uc1: a hex stand-in")
        << rtfDocument(R"(\uc1\u8364\'80x)") << QStringLiteral("\u20ACx");
    QTest::newRow("\\uc2: two stand-ins of either kind")
        << rtfDocument(R"(\uc2\u8364\'80?x\u8364 ab)") << QStringLiteral("\u20ACx\u20AC");
    // When the group closes the count is 1 again: only the question mark is dropped and "c" stays.
    QTest::newRow("\\uc is kept per group")
        << rtfDocument(R"({\uc2 \u8364 ab}\u8364 ?c)") << QStringLiteral("\u20AC\u20ACc");
    QTest::newRow("stand-ins end at a group")
        << rtfDocument(R"(\uc3\u8364{x})") << QStringLiteral("\u20ACx");
    // The number is a signed 16-bit value: -3913 + 65536 = 61623, which is U+F0B7.
    QTest::newRow("negative values above 32767")
        << rtfDocument(R"(\u-3913?)") << QStringLiteral("\uF0B7");
    QTest::newRow("surrogate pair")
        << rtfDocument(R"(\u-10179?\u-8704?)") << QStringLiteral("\U0001F600");
    // 64976 is U+FDD0 and 65532 is U+FFFC, which Qt documents use to mark frames and embedded
    // objects; as text they would upset the document's structure. 8233 is the paragraph separator
    // and becomes a line separator, so that no extra block appears.
    QTest::newRow("unpaired surrogate and structure marks are replaced")
        << rtfDocument(R"(\u-10179?a\u64976?\u65532?\u8233?)")
        << QStringLiteral("\uFFFDa\uFFFD\uFFFD\u2028");

    // Lists carry their own marker text, as Word and WordPad write them.
    QTest::newRow("WordPad bullets")
        << rtfDocument(R"(\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}})"
                       R"(\fi-360\li360 one\par{\pntext\f1\'B7\tab}two\par)")
        << QStringLiteral("\u2022\tone\n\u2022\ttwo\n");
    QTest::newRow("Word numbered list")
        << rtfDocument(
               R"({\*\listtable{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}}}})"
               R"({\listtext\pard\plain 1.\tab}\ls1 one\par{\listtext\pard\plain 2.\tab}two)")
        << "1.\tone\n2.\ttwo";
    QTest::newRow("WordPad numbered list")
        << rtfDocument(R"({\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent0\pnstart1\pndec)"
                       R"({\pntxta.}}\fi-360\li720 first\par)")
        << "1.\tfirst\n";
    // Each \cell turns into a tab, the last one too, and \row into a line end.
    QTest::newRow("table rows as tabbed lines")
        << rtfDocument(R"(\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row)") << "a\tb\t\n";

    // Broken documents.
    QTest::newRow("unbalanced: document ends at the outermost group")
        << QByteArray(R"({\rtf1 a}b}c)") << "a";
    QTest::newRow("unbalanced: surplus closing braces") << QByteArray(R"({\rtf1 {a}}}}} b)") << "a";
    QTest::newRow("unbalanced: groups left open") << QByteArray(R"({\rtf1 a{\b b{c)") << "abc";
    QTest::newRow("truncated in the font table") << QByteArray(R"({\rtf1{\fonttbl{\f0 Ari)") << "";
    // One hex digit is not enough to name a byte, so nothing is added.
    QTest::newRow("truncated in a hex escape") << QByteArray(R"({\rtf1 a\'e)") << "a";
    QTest::newRow("truncated after a backslash") << QByteArray("{\\rtf1 a\\") << "a";
    // Digits that run into the end of the input may be only part of a number, so no character is
    // made from 12.
    QTest::newRow("truncated in a number") << QByteArray(R"({\rtf1 a\u12)") << "a";
    // The length given to \bin is capped and reaches past the end, so it takes "b" and the closing
    // brace with it.
    QTest::newRow("huge numbers saturate")
        << QByteArray(R"({\rtf1 \fs99999999999999999999 a\bin99999999999999999 b})") << "a";
    // The length, 14, is given because the literal holds a NUL, where a byte array built without
    // it would stop. The literal is split because \x7f followed by "b" would be read as one longer
    // escape.
    QTest::newRow("NUL and control bytes are dropped") << QByteArray("{\\rtf1 a\x01\x00\x7f"
                                                                     "b\x1b}",
                                                                     14)
                                                       << "ab";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    readRtf(rtf, document);
    // The rows tell U+2028 from a line end and U+00A0 from a space; QTextDocument::toPlainText()
    // would turn them into ordinary line ends and spaces.
    QCOMPARE(textOf(document), text);
}

void TestRtfReader::characterFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("format");

    // One body serves the rows below, each asking about another word of it.
    const QByteArray styles = rtfDocument(R"(plain \b bold\i both\b0  italic\i0 )"
                                          R"(\ul under\ulnone  \strike struck\strike0 )"
                                          R"({\super up}{\sub down}{\caps caps} after)");
    QTest::newRow("plain") << styles << "plain"
                           << "Arial";
    QTest::newRow("bold on") << styles << "bold"
                             << "b Arial";
    QTest::newRow("bold and italic") << styles << "both"
                                     << "b i Arial";
    QTest::newRow("bold off by \\b0") << styles << "italic"
                                      << "i Arial";
    QTest::newRow("underline") << styles << "under"
                               << "u Arial";
    QTest::newRow("strike") << styles << "struck"
                            << "s Arial";
    QTest::newRow("superscript") << styles << "up"
                                 << "sup Arial";
    QTest::newRow("subscript") << styles << "down"
                               << "sub Arial";
    // The needle is found in small letters: \caps sets a format and leaves the stored text alone.
    QTest::newRow("capitals") << styles << "caps"
                              << "caps Arial";
    QTest::newRow("groups restore the format") << styles << "after"
                                               << "Arial";

    // \fs counts half points, so \fs20 is 10 points and \fs17 is 8.5. \plain resets both the font
    // and the size, which is why "reset" is described as "Arial" alone.
    const QByteArray fonts = rtfDocument(R"(\f1 sym\f2\fs20  cyr\plain  reset\fs17  small)"
                                         R"({\f9 unknown})");
    QTest::newRow("font face from the table") << fonts << "cyr"
                                              << "10pt Courier New Cyr";
    QTest::newRow("\\plain back to the default font") << fonts << "reset"
                                                      << "Arial";
    QTest::newRow("half points") << fonts << "small"
                                 << "8.5pt Arial";
    // A number that the table lacks gives no family at all, not the one used before; the size
    // still comes from outside the group.
    QTest::newRow("font missing from the table") << fonts << "unknown"
                                                 << "8.5pt";

    // The table has entries 0 to 2, so \cf7 points past its end and must give no colour. \cb0 ends
    // the background that \highlight1 began, or "beyond" would still show it.
    const QByteArray colors = rtfDocument(R"(\cf1 red\cf2  navy\cf0  auto\highlight1  marked\cb0 )"
                                          R"(\cf7  beyond)");
    QTest::newRow("colour from the table") << colors << "red"
                                           << "Arial #ff0000";
    QTest::newRow("second colour") << colors << "navy"
                                   << "Arial #000080";
    QTest::newRow("entry without components is the viewer's own") << colors << "auto"
                                                                  << "Arial";
    QTest::newRow("background") << colors << "marked"
                                << "Arial on#ff0000";
    QTest::newRow("index beyond the table") << colors << "beyond"
                                            << "Arial";

    QTest::newRow("format of \\u text")
        << rtfDocument(R"(\b\u8364?\b0 x)") << QStringLiteral("\u20AC") << "b Arial";
    QTest::newRow("no font table at all") << QByteArray(R"({\rtf1\fs28 big})") << "big"
                                          << "14pt";
}

void TestRtfReader::characterFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, needle);
    QFETCH(QString, format);
    QTextDocument document;
    readRtf(rtf, document);
    QCOMPARE(formatAround(document, needle), format);
}

void TestRtfReader::paragraphFormat_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("format");

    // Rows pick a paragraph by its place in this body, counted from 0, so one added in the middle
    // shifts the numbers after it. Where no \pard stands between, a paragraph starts with the
    // settings of the one before.
    const QByteArray paragraphs =
        rtfDocument(R"(\pard\qc centred\par\qr right\par\qj justified\par\pard left\par)"
                    R"(\li720\ri360\sb120\sa240 indented\par)"
                    R"(\pard\fi-360\li720 hanging\par)"
                    R"(\pard\fi-900\li300 hanging past the edge\par)"
                    R"(\pard\tx1000\tqr\tx3000 tabs\par)"
                    R"(\pard\sl360\slmult1 spaced\par)"
                    R"(\pard{\qc\li100 in a group\par}after the group\par)"
                    R"(\pard\li-500 negative\par)"
                    R"(\pard\li99999 clamped)");
    QTest::newRow("centre") << paragraphs << 0 << "center";
    QTest::newRow("right") << paragraphs << 1 << "right";
    QTest::newRow("justify keeps until \\pard") << paragraphs << 2 << "justify";
    QTest::newRow("\\pard resets") << paragraphs << 3 << "";
    QTest::newRow("indents and spacing") << paragraphs << 4 << "li=720 ri=360 sb=120 sa=240";
    // The source sets no tab stop; the one at 720 is added for the hanging indent, and
    // hangingListMarker() depends on it.
    QTest::newRow("hanging indent tabs to the indent")
        << paragraphs << 5 << "li=720 fi=-360 tabs=720";
    QTest::newRow("first line not before the left edge")
        << paragraphs << 6 << "li=300 fi=-300 tabs=300";
    // \tqr makes only the next \tx a right tab, so the stop at 1000 stays a plain one.
    QTest::newRow("tab stops and their kind") << paragraphs << 7 << "tabs=1000,3000r";
    // With \slmult1 the value counts 240ths of a line: 360 / 240 = 150%.
    QTest::newRow("line spacing in lines") << paragraphs << 8 << "lines=150%";
    // The \par stands before the closing brace, so the paragraph ends while the group's settings
    // still hold.
    QTest::newRow("paragraph format set in a group") << paragraphs << 9 << "center li=100";
    QTest::newRow("and restored after it") << paragraphs << 10 << "";
    // An indent below zero is held at 0, and describe() leaves zero lengths out.
    QTest::newRow("negative left indent") << paragraphs << 11 << "";
    // At 1440 twips an inch, 22 inches are 31680.
    QTest::newRow("indent clamped to 22 inches") << paragraphs << 12 << "li=31680";
}

void TestRtfReader::paragraphFormat()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, paragraph);
    QFETCH(QString, format);
    QTextDocument document;
    readRtf(rtf, document);
    const QTextBlock block = document.findBlockByNumber(paragraph);
    // A number past the last block gives an invalid block, whose default format could pass for the
    // rows that expect an empty string.
    QVERIFY(block.isValid());
    QCOMPARE(describe(block.blockFormat()), format);
}

// The text after a list marker's tab starts where the wrapped lines of the
// paragraph start, as in Word and WordPad.
void TestRtfReader::hangingListMarker()
{
    // At 200 pixels the thirty words wrap, which gives the second line that the comparison needs.
    QTextDocument document;
    document.setTextWidth(200);
    readRtf(rtfDocument(R"(\pard{\pntext\f1\'B7\tab}\fi-360\li720 )" +
                        QByteArray("words ").repeated(30) + R"(\par)"),
            document);
    document.size(); // lays it out
    const QTextLayout *layout = document.firstBlock().layout();
    QVERIFY(layout->lineCount() > 1);
    const QTextLine first = layout->lineAt(0);
    const QTextLine second = layout->lineAt(1);
    const int afterTab = 2;                                          // the bullet, the tab
    QCOMPARE(qRound(first.cursorToX(afterTab)), qRound(second.x())); // both from the layout
    // \fi-360 is 24 pixels, so the first line starts that far to the left of the wrapped one.
    QCOMPARE(qRound(first.x()), qRound(second.x() - 360 / 15.0));
}

void TestRtfReader::deepNesting_data()
{
    QTest::addColumn<QByteArray>("open");
    // Groups that change nothing share their parent's state; those that
    // change something need a state of their own.
    QTest::newRow("empty groups") << QByteArray("{");
    QTest::newRow("groups that change the format") << QByteArray("{\\b ");
}

// 100,000 nested groups neither overflow the stack nor leak their format.
void TestRtfReader::deepNesting()
{
    QFETCH(QByteArray, open);
    constexpr int depth = 100000;
    // The braces balance, so "y" falls back into the outermost group and must have lost any bold.
    const QByteArray rtf = "{\\rtf1 a" + open.repeated(depth) + "x" + QByteArray(depth, '}') + "y}";
    QTextDocument document;
    readRtf(rtf, document);
    QCOMPARE(textOf(document), QStringLiteral("axy"));
    // Only the row that opens groups with \b has a "b" in it, which tells the two expectations
    // apart. Without a font table no family is named.
    QCOMPARE(formatAround(document, QStringLiteral("x")), open.contains('b') ? "b" : "");
    QCOMPARE(formatAround(document, QStringLiteral("y")), QString());
}

// A million nested groups that each change the format would need a million
// group states, over 300 MB; the reader keeps at most a bounded number. Run
// in a child of its own, so that the peak memory is this test's alone.
void TestRtfReader::groupStackMemoryIsBounded()
{
    PURGELY_RERUN_IN_CHILD(QStringList{QStringLiteral("env")});
    constexpr int depth = 1000000;
    constexpr long boundKilobytes = 64 * 1024;
    const QByteArray rtf =
        "{\\rtf1 a" + QByteArray("{\\b ").repeated(depth) + "x" + QByteArray(depth, '}') + "y}";
    QTextDocument document;
    // The input, about 5 MB, is already in memory here, so the growth measured is that of reading
    // it.
    const long before = peakResidentKilobytes();
    readRtf(rtf, document);
    const long grown = peakResidentKilobytes() - before;
    QVERIFY2(grown < boundKilobytes, qPrintable(QStringLiteral("grew by %1 KB").arg(grown)));
    // Groups beyond the bound must still be counted: if closing braces were matched to kept states
    // only, the document would end early and "y" would be lost.
    QCOMPARE(textOf(document), QStringLiteral("axy"));
}

void TestRtfReader::garbage_data()
{
    QTest::addColumn<QByteArray>("rtf");

    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    QRandomGenerator random(20240917);
    QByteArray noise(1 << 16, Qt::Uninitialized);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    QTest::newRow("random bytes after the header") << "{\\rtf1 " + noise;

    // Mostly RTF syntax, so that the noise reaches the deeper states.
    static const char *const pieces[] = {"{",   "}",     "\\",   "\\'",       "\\u",        "-",
                                         "9",   "\\bin", "\\*",  "\\fonttbl", "\\colortbl", ";",
                                         "\\f", "\\b",   "\\uc", "\\par",     "\\pard",     "\\li",
                                         "x",   "\xff",  "\\tx"};
    QByteArray syntax = "{\\rtf1 ";
    while (syntax.size() < (1 << 16))
        syntax += pieces[random.bounded(int(std::size(pieces)))];
    QTest::newRow("random RTF syntax") << syntax;
}

void TestRtfReader::garbage()
{
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    readRtf(rtf, document);
    QCOMPARE(firstBadCharacter(document), QString());
    // Lays out, as the viewer will.
    QVERIFY(document.size().height() > 0);
}

void TestRtfReader::replacesEarlierContent()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("earlier"));
    readRtf(QByteArrayLiteral("{\\rtf1 later}"), document);
    QCOMPARE(textOf(document), QStringLiteral("later"));
}

namespace {

// Takes blocks until it has the number it wants, then is cancelled.
class CountingSink : public rtf::BlockSink
{
public:
    explicit CountingSink(int wanted) : m_wanted(wanted) {}
    // Goes on counting after the cancel, so a reader that does not stop shows up as a count above
    // the wanted one.
    void appendBlock(const rtf::Block &) override { ++m_blocks; }
    // With 0 wanted this is true from the start, before a block has arrived.
    bool cancelled() const override { return m_blocks >= m_wanted; }
    int blocks() const { return m_blocks; }

private:
    int m_wanted;
    int m_blocks = 0;
};

} // namespace

void TestRtfReader::cancelledSinkStopsReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("wanted");

    // Short paragraphs give the reader a block to hand over at once, so these rows cancel after
    // the first.
    const QByteArray paragraphs = QByteArray("a\\par ").repeated(100000);
    QTest::newRow("RTF paragraphs") << "{\\rtf1 " + paragraphs + '}' << 1;
    QTest::newRow("plain text lines") << QByteArray("a\n").repeated(100000) << 1;
    // Held whole until it ends, so only a sink cancelled early sees no block.
    QTest::newRow("one long RTF paragraph")
        << "{\\rtf1 " + QByteArray("word ").repeated(200000) + '}' << 0;
    QTest::newRow("one long line") << QByteArray("word ").repeated(200000) << 0;
}

// A build that is cancelled stops within a block, however much is left.
void TestRtfReader::cancelledSinkStopsReading()
{
    QFETCH(QByteArray, content);
    QFETCH(int, wanted);
    // The parser writes into LayoutBounds, which passes blocks on to the sink. finish() has to
    // follow the parsing, since the bounds may still hold text; after a cancel it must not hand
    // over another block.
    const auto read = [&content](rtf::BlockSink &sink) {
        rtf::LayoutBounds bounds(sink);
        if (rtf::isRtf(content))
            rtf::parseRtf(content, bounds);
        else
            rtf::parsePlainText(rtf::decodePlainText(content), bounds);
        bounds.finish();
    };
    CountingSink cancelled(wanted);
    read(cancelled);
    QCOMPARE(cancelled.blocks(), wanted);

    // The same content with a sink that in effect is not cancelled: more than ten blocks prove
    // that there was much left to stop. Even the single long paragraph reaches that, because the
    // bounds split it.
    CountingSink whole(std::numeric_limits<int>::max());
    read(whole);
    QVERIFY2(whole.blocks() > 10, qPrintable(QString::number(whole.blocks())));
}

// Plain text is decoded a megabyte at a time; what is read must not depend on
// where the pieces end.
void TestRtfReader::plainTextDecodedWholeAcrossPieces_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // One byte short of a megabyte, so the first byte of whatever follows is the last of the first
    // piece: C3 falls before the cut and A9 after it.
    const QByteArray start(1024 * 1024 - 1, 'a');
    const QString startText(start.size(), u'a');
    QTest::newRow("a character across the first megabyte's end")
        << start + "\xc3\xa9"
                   "b"
        << startText + QStringLiteral("\u00E9b");
    QTest::newRow("a four-byte character across it")
        << start + "\xf0\x9f\x98\x80" << startText + QStringLiteral("\U0001F600");
    // A byte-order mark is dropped at the start of the text only.
    QTest::newRow("a zero-width no-break space starting the second megabyte")
        << start + "b\xef\xbb\xbf" << startText + QStringLiteral("b\uFEFF");
    // The mark at the front is dropped, while the same three bytes after "b" stay as U+FEFF.
    QTest::newRow("a byte-order mark")
        << "\xef\xbb\xbf" + start + "b\xef\xbb\xbf" << startText + QStringLiteral("b\uFEFF");
    // E9 alone is not valid UTF-8, and it comes only after a first megabyte that is; it must still
    // be read as a single-byte character.
    QTest::newRow("a single-byte character after the first megabyte")
        << start + "bcaf\xe9" << startText + QStringLiteral("bcaf\u00E9");
    // C3 promises a second byte that does not come, so it is read as the single-byte character
    // U+00C3 and not dropped or replaced.
    QTest::newRow("a sequence cut off at the end")
        << start + "bb\xc3" << startText + QStringLiteral("bb\u00C3");
}

void TestRtfReader::plainTextDecodedWholeAcrossPieces()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(rtf::decodePlainText(bytes), text);
}

PURGELY_TEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
