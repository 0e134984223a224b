/*
 * Turns bytes of a given code page into a QString, choosing for each call between built-in tables
 * and a Qt decoder. decode() tests for the two symbol pages first, then asks decoderFor(), and
 * takes a null answer as the signal to use the Windows-1252 table. Qt decoders are built on first
 * use and kept in m_decoders, so decode() changes the object, although no call depends on the
 * bytes of an earlier one. cleanText() is a separate pass over text already decoded, and
 * codePageOfCharset() supplies numbers that decode() understands.
 */
#include "core/rtf/rtfdecoder.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <unordered_map>
#include <utility>

namespace purgely::rtf {

namespace {

// Windows-1252 from 0x80 to 0x9F; the rest is Latin-1. Zero marks the unused
// places, which stand for no character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t fromWindows1252(uchar byte)
{
    // The table is indexed from 0x80: 0x85 reads index 5, U+2026, while 0xE9 is outside it and is
    // returned unchanged as U+00E9.
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : char16_t(byte);
}

struct Glyph
{
    uchar byte;
    char16_t unicode;
};

// The Symbol font puts Greek on the Latin letters and mathematics above.
constexpr char16_t kSymbolUpper[] = u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399"
                                    u"\u03D1\u039A\u039B\u039C\u039D\u039F\u03A0\u0398\u03A1"
                                    u"\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396";
constexpr char16_t kSymbolLower[] = u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9"
                                    u"\u03D5\u03BA\u03BB\u03BC\u03BD\u03BF\u03C0\u03B8\u03C1"
                                    u"\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6";
constexpr Glyph kSymbolGlyphs[] = {
    {0x22, 0x2200}, {0x24, 0x2203}, {0x27, 0x220B}, {0x2D, 0x2212}, {0x40, 0x2245}, {0x5C, 0x2234},
    {0x5E, 0x22A5}, {0xA2, 0x2032}, {0xA3, 0x2264}, {0xA5, 0x221E}, {0xA7, 0x2663}, {0xA8, 0x2666},
    {0xA9, 0x2665}, {0xAA, 0x2660}, {0xAB, 0x2194}, {0xAC, 0x2190}, {0xAD, 0x2191}, {0xAE, 0x2192},
    {0xAF, 0x2193}, {0xB0, 0x00B0}, {0xB1, 0x00B1}, {0xB2, 0x2033}, {0xB3, 0x2265}, {0xB4, 0x00D7},
    {0xB6, 0x2202}, {0xB7, 0x2022}, {0xB8, 0x00F7}, {0xB9, 0x2260}, {0xBA, 0x2261}, {0xBB, 0x2248},
    {0xBC, 0x2026}, {0xC6, 0x2205}, {0xC7, 0x2229}, {0xC8, 0x222A}, {0xCE, 0x2208}, {0xD1, 0x2207},
    {0xD5, 0x220F}, {0xD6, 0x221A}, {0xD8, 0x00AC}, {0xD9, 0x2227}, {0xDA, 0x2228}, {0xE5, 0x2211},
    {0xF2, 0x222B}};
// Wingdings in documents is nearly always a list bullet.
constexpr Glyph kWingdingsGlyphs[] = {
    {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x71, 0x2751}, {0x76, 0x2756}, {0x77, 0x25C6}, {0xA7, 0x25AA},
    {0xA8, 0x25FB}, {0xD8, 0x27A2}, {0xE8, 0x2794}, {0xF0, 0x21E8}, {0xFB, 0x2717}, {0xFC, 0x2713}};

char16_t lookUp(const Glyph *begin, const Glyph *end, uchar byte, char16_t otherwise)
{
    // The search is linear, so the tables need no order; if a byte were listed twice, the first
    // entry would win.
    const Glyph *found =
        std::find_if(begin, end, [byte](const Glyph &glyph) { return glyph.byte == byte; });
    return found != end ? found->unicode : otherwise;
}

char16_t fromSymbolFont(uchar byte, bool wingdings)
{
    // An unlisted Wingdings byte becomes a bullet, because its plain value would show an unrelated
    // letter.
    if (wingdings)
        return lookUp(std::begin(kWingdingsGlyphs), std::end(kWingdingsGlyphs), byte, 0x2022);
    // Both letter tables hold one entry for each Latin letter in alphabetical order, so 'C' reads
    // index 2, U+03A7. Leaving one out would shift all the letters after it.
    if (byte >= 'A' && byte <= 'Z')
        return kSymbolUpper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return kSymbolLower[byte - 'a'];
    return lookUp(std::begin(kSymbolGlyphs), std::end(kSymbolGlyphs), byte, char16_t(byte));
}

template <class Map> QString mapBytes(QByteArrayView bytes, Map map)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        // A map answers 0 for a byte that stands for no character. Such a byte is dropped, so the
        // result can be shorter than the input.
        if (const char16_t unicode = map(uchar(byte)))
            text.append(QChar(unicode));
    }
    return text;
}

// Two pages have names outside the pattern. Any other number is formatted without a check that
// such a page exists, and decoderFor() finds that out.
QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "macintosh";
    case 65001:
        return "UTF-8";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// May accept only what the loop in cleanText() copies unchanged, since text made up of such
// characters skips that loop. Refusing a harmless character costs time, not correctness.
bool isClean(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0xD800 && c != QChar::ParagraphSeparator) ||
           c == u'\t';
}

} // namespace

QString TextDecoder::decode(int codePage, QByteArrayView bytes)
{
    if (codePage == CodePage::Symbol || codePage == CodePage::Wingdings)
        return mapBytes(bytes, [codePage](uchar byte) {
            return fromSymbolFont(byte, codePage == CodePage::Wingdings);
        });
    if (QStringDecoder *decoder = decoderFor(codePage)) {
        // A character cut off at the end of one call is not completed by the next, so the caller
        // has to pass all bytes of a multi-byte character together.
        decoder->resetState();
        return decoder->decode(bytes);
    }
    return mapBytes(bytes, fromWindows1252);
}

QStringDecoder *TextDecoder::decoderFor(int codePage)
{
    if (codePage == CodePage::Windows1252 || codePage <= 0)
        return nullptr;
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        QStringDecoder decoder(codecName(codePage).constData(), QStringDecoder::Flag::Stateless);
        // A second spelling is tried: page 437 is asked for as windows-437, then as cp437.
        if (!decoder.isValid())
            decoder = QStringDecoder(QByteArray("cp" + QByteArray::number(codePage)).constData(),
                                     QStringDecoder::Flag::Stateless);
        // A decoder that is invalid under both names is stored too, so an unknown page costs the
        // search by name once. std::map keeps its elements in place, so the returned pointer
        // survives later insertions.
        found = m_decoders.emplace(codePage, std::move(decoder)).first;
    }
    return found->second.isValid() ? &found->second : nullptr;
}

int codePageOfCharset(int charset)
{
    static const std::unordered_map<int, int> table = {
        {2, CodePage::Symbol}, {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950},
        {161, 1253},           {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251},           {222, 874},  {238, 1250}, {254, 437},  {255, 850}};
    const auto found = table.find(charset);
    return found != table.end() ? found->second : 0;
}

QString cleanText(QStringView text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return isClean(c.unicode()); }))
        return text.toString();
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A proper pair is copied whole, hence the extra step of i. This test must come before the
        // next one, which replaces any surrogate it meets.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean.append(text[i]).append(text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFC || (c >= 0xFDD0 && c <= 0xFDEF) ||
                   c >= 0xFFFE) {
            clean.append(QChar(0xFFFD));
        } else if (c == QChar::ParagraphSeparator) {
            // Keeps the line break without starting another block in the document.
            clean.append(QChar(QChar::LineSeparator));
        } else if (c == u'\t' || (c >= 0x20 && c < 0x7F) || c >= 0xA0) {
            // What fails this last test is a control character, line feed and carriage return
            // among them, and goes without a replacement.
            clean.append(QChar(c));
        }
    }
    return clean;
}

} // namespace purgely::rtf
