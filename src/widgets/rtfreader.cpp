#include "widgets/rtfreader.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringDecoder>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace purgely {

namespace {

// ---------------------------------------------------------------------------
// Tokens

struct Token
{
    enum class Kind
    {
        End,
        GroupOpen,
        GroupClose,
        Word,    // \name with an optional number
        Symbol,  // \ and one character that is not a letter
        HexByte, // \'hh
        Text,    // a run of ordinary bytes
        Binary,  // the data of \binN
    };
    Token(Kind kindOf = Kind::End, std::string_view bytesOf = {}) : kind(kindOf), bytes(bytesOf) {}

    Kind kind;
    std::string_view bytes; // Word: the name; Text and Binary: the bytes
    bool hasParam = false;
    int param = 0;
    char symbol = 0; // Symbol: the character; HexByte: the byte
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Splits RTF source into tokens. Every call consumes at least one byte or
// reports the end, so reading is linear in the input.
class Lexer
{
public:
    explicit Lexer(QByteArrayView input) : m_pos(input.data()), m_end(input.data() + input.size())
    {
    }

    Token next()
    {
        // Line ends in the source carry no meaning.
        while (m_pos != m_end && (*m_pos == '\r' || *m_pos == '\n'))
            ++m_pos;
        if (m_pos == m_end)
            return {};
        switch (*m_pos) {
        case '{':
            ++m_pos;
            return {Token::Kind::GroupOpen};
        case '}':
            ++m_pos;
            return {Token::Kind::GroupClose};
        case '\\':
            ++m_pos;
            return escape();
        default:
            break;
        }
        const char *start = m_pos;
        while (m_pos != m_end && !isSpecial(*m_pos))
            ++m_pos;
        return {Token::Kind::Text, std::string_view(start, size_t(m_pos - start))};
    }

private:
    static bool isSpecial(char c)
    {
        return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
    }

    Token escape()
    {
        if (m_pos == m_end)
            return {};
        const char c = *m_pos;
        if (isLetter(c))
            return controlWord();
        ++m_pos;
        if (c == '\'')
            return hexByte();
        // A backslash before a line end is an old way of writing \par.
        if (c == '\r' || c == '\n')
            return {Token::Kind::Word, "par"};
        Token token{Token::Kind::Symbol};
        token.symbol = c;
        return token;
    }

    Token controlWord()
    {
        const char *start = m_pos;
        while (m_pos != m_end && isLetter(*m_pos))
            ++m_pos;
        Token token{Token::Kind::Word, std::string_view(start, size_t(m_pos - start))};
        const bool negative =
            m_pos != m_end && *m_pos == '-' && m_pos + 1 != m_end && isDigit(m_pos[1]);
        if (negative)
            ++m_pos;
        if (m_pos != m_end && isDigit(*m_pos)) {
            // Every digit is consumed; the value saturates instead of overflowing.
            long long value = 0;
            for (; m_pos != m_end && isDigit(*m_pos); ++m_pos)
                value = std::min<long long>(value * 10 + (*m_pos - '0'), INT_MAX);
            token.hasParam = true;
            token.param = int(negative ? -value : value);
        }
        if (m_pos != m_end && *m_pos == ' ')
            ++m_pos;
        if (token.bytes == "bin")
            return binary(token);
        return token;
    }

    // The data of \binN may hold any byte, braces and backslashes included.
    Token binary(const Token &word)
    {
        const long long wanted = word.hasParam ? std::max(word.param, 0) : 0;
        const size_t length = size_t(std::min<long long>(wanted, m_end - m_pos));
        Token token{Token::Kind::Binary, std::string_view(m_pos, length)};
        m_pos += length;
        return token;
    }

    Token hexByte()
    {
        int value = 0;
        int digits = 0;
        for (; digits < 2 && m_pos != m_end && hexValue(*m_pos) >= 0; ++digits, ++m_pos)
            value = value * 16 + hexValue(*m_pos);
        Token token{digits ? Token::Kind::HexByte : Token::Kind::Symbol};
        token.symbol = digits ? char(value) : '\'';
        return token;
    }

    const char *m_pos;
    const char *m_end;
};

// ---------------------------------------------------------------------------
// Characters

namespace CodePage {
constexpr int Windows1252 = 1252;
constexpr int Symbol = 42;     // Windows' number for fonts of symbols
constexpr int Wingdings = -42; // ours: symbol fonts whose glyphs are little pictures
} // namespace CodePage

// Windows-1252 from 0x80 to 0x9F; the rest is Latin-1. Zero marks the unused
// places, which stand for no character.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t fromWindows1252(uchar byte)
{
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
    const Glyph *found =
        std::find_if(begin, end, [byte](const Glyph &glyph) { return glyph.byte == byte; });
    return found != end ? found->unicode : otherwise;
}

char16_t fromSymbolFont(uchar byte, bool wingdings)
{
    if (wingdings)
        return lookUp(std::begin(kWingdingsGlyphs), std::end(kWingdingsGlyphs), byte, 0x2022);
    if (byte >= 'A' && byte <= 'Z')
        return kSymbolUpper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return kSymbolLower[byte - 'a'];
    return lookUp(std::begin(kSymbolGlyphs), std::end(kSymbolGlyphs), byte, char16_t(byte));
}

// Turns bytes of a code page into text. Windows-1252, the common case, and
// the symbol fonts are our own tables; other code pages go through Qt and
// fall back to Windows-1252 where Qt does not know them.
class TextDecoder
{
public:
    QString decode(int codePage, QByteArrayView bytes)
    {
        if (codePage == CodePage::Symbol || codePage == CodePage::Wingdings)
            return mapBytes(bytes, [codePage](uchar byte) {
                return fromSymbolFont(byte, codePage == CodePage::Wingdings);
            });
        if (QStringDecoder *decoder = decoderFor(codePage)) {
            decoder->resetState();
            return decoder->decode(bytes);
        }
        return mapBytes(bytes, fromWindows1252);
    }

private:
    template <class Map> static QString mapBytes(QByteArrayView bytes, Map map)
    {
        QString text;
        text.reserve(bytes.size());
        for (const char byte : bytes) {
            if (const char16_t unicode = map(uchar(byte)))
                text.append(QChar(unicode));
        }
        return text;
    }

    QStringDecoder *decoderFor(int codePage)
    {
        if (codePage == CodePage::Windows1252 || codePage <= 0)
            return nullptr;
        auto found = m_decoders.find(codePage);
        if (found == m_decoders.end()) {
            QStringDecoder decoder(codecName(codePage).constData(),
                                   QStringDecoder::Flag::Stateless);
            if (!decoder.isValid())
                decoder =
                    QStringDecoder(QByteArray("cp" + QByteArray::number(codePage)).constData(),
                                   QStringDecoder::Flag::Stateless);
            found = m_decoders.emplace(codePage, std::move(decoder)).first;
        }
        return found->second.isValid() ? &found->second : nullptr;
    }

    static QByteArray codecName(int codePage)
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

    std::map<int, QStringDecoder> m_decoders;
};

// The code page of a font's character set; 0 where the document's own code
// page applies.
int codePageOfCharset(int charset)
{
    static const std::unordered_map<int, int> table = {
        {2, CodePage::Symbol}, {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950},
        {161, 1253},           {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251},           {222, 874},  {238, 1250}, {254, 437},  {255, 850}};
    const auto found = table.find(charset);
    return found != table.end() ? found->second : 0;
}

// Text bound for a QTextDocument must not carry its structure marks (frame
// boundaries, object places, paragraph separators) or control characters, and
// its surrogates must pair.
bool isClean(char16_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c < 0xD800) || c == u'\t';
}

QString cleanText(const QString &text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return isClean(c.unicode()); }))
        return text;
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            clean.append(text[i]).append(text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFC || (c >= 0xFDD0 && c <= 0xFDEF) ||
                   c >= 0xFFFE) {
            clean.append(QChar(0xFFFD));
        } else if (c == QChar::ParagraphSeparator) {
            clean.append(QChar(QChar::LineSeparator));
        } else if (c == u'\t' || (c >= 0x20 && c < 0x7F) || c >= 0xA0) {
            clean.append(QChar(c));
        }
    }
    return clean;
}

// ---------------------------------------------------------------------------
// Group state

enum class Destination : quint8
{
    Text,
    FontTable,
    ColorTable,
    Skip,
};

struct CharProps
{
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    int foreground = 0;
    int background = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    QFont::Capitalization caps = QFont::MixedCase;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;

    bool operator==(const CharProps &) const = default;
};

struct TabStop
{
    int position = 0; // twips
    QTextOption::TabType type = QTextOption::LeftTab;

    bool operator==(const TabStop &) const = default;
};

constexpr int kMaxTabStops = 32;

struct ParaProps
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0; // all in twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;
    bool lineMultiple = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    int tabCount = 0;
    std::array<TabStop, kMaxTabStops> tabs{};

    bool operator==(const ParaProps &) const = default;
};

struct GroupState
{
    CharProps chars;
    ParaProps para;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
};

// The states of the open groups, kept on a stack of our own rather than on
// the call stack. A group that changes nothing shares the entry of the group
// around it, so deeply nested empty groups cost a counter, not a copy. Past
// kMaxEntries entries, changes in deeper groups stay with the deepest entry:
// only a pathological document gets there, and its memory stays bounded.
class GroupStack
{
public:
    GroupStack() { m_entries.emplace_back(); }

    const GroupState &current() const { return m_entries.back().state; }

    GroupState &changeCurrent()
    {
        Entry &top = m_entries.back();
        if (top.sharedOpens > 0 && m_entries.size() < kMaxEntries) {
            --top.sharedOpens;
            m_entries.push_back({top.state, 0});
        }
        return m_entries.back().state;
    }

    void open()
    {
        ++m_entries.back().sharedOpens;
        ++m_depth;
    }

    void close()
    {
        if (m_depth == 0)
            return;
        --m_depth;
        Entry &top = m_entries.back();
        if (top.sharedOpens > 0)
            --top.sharedOpens;
        else if (m_entries.size() > 1)
            m_entries.pop_back();
    }

    size_t depth() const { return m_depth; }

private:
    static constexpr size_t kMaxEntries = 10000;

    struct Entry
    {
        GroupState state;
        size_t sharedOpens = 0;
    };
    std::vector<Entry> m_entries;
    size_t m_depth = 0;
};

// ---------------------------------------------------------------------------
// Font and colour tables

struct FontEntry
{
    QString name;
    int charset = 0;
    int codePage = 0; // from \cpg; 0: from the character set
    QFont::StyleHint hint = QFont::AnyStyle;
};

class FontTable
{
public:
    void begin(int number)
    {
        commit();
        m_number = number;
        m_entry = {};
    }
    FontEntry *pending() { return m_number ? &m_entry : nullptr; }
    void appendName(QStringView text)
    {
        if (m_number)
            m_entry.name.append(text);
    }
    void commit()
    {
        if (!m_number)
            return;
        m_entry.name = m_entry.name.trimmed();
        m_fonts.insert(*m_number, m_entry);
        m_number.reset();
        ++m_generation;
    }
    // Changes whenever an entry is added or replaced.
    int generation() const { return m_generation; }
    const FontEntry *find(int number) const
    {
        const auto found = m_fonts.constFind(number);
        return found != m_fonts.constEnd() ? &*found : nullptr;
    }

private:
    QHash<int, FontEntry> m_fonts;
    std::optional<int> m_number;
    FontEntry m_entry;
    int m_generation = 0;
};

class ColorTable
{
public:
    void setComponent(int which, int value)
    {
        m_rgb[which] = std::clamp(value, 0, 255);
        m_given = true;
    }
    // An entry without components stands for the reader's own colour.
    void commit()
    {
        m_colors.append(m_given ? std::optional<QColor>(QColor(m_rgb[0], m_rgb[1], m_rgb[2]))
                                : std::nullopt);
        m_rgb = {};
        m_given = false;
    }
    std::optional<QColor> at(int index) const
    {
        return index >= 0 && index < m_colors.size() ? m_colors[index] : std::nullopt;
    }
    qsizetype generation() const { return m_colors.size(); }

private:
    QList<std::optional<QColor>> m_colors;
    std::array<int, 3> m_rgb{};
    bool m_given = false;
};

// ---------------------------------------------------------------------------
// Control words

enum class Op : quint8
{
    Ignore,
    // text
    Par,
    Char, // value: the character
    Unicode,
    UnicodeSkip,
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Caps,     // value: QFont::Capitalization
    Vertical, // value: QTextCharFormat::VerticalAlignment
    Font,
    FontSize,
    Foreground,
    Background,
    // paragraph formatting
    Pard,
    Align, // value: Qt::Alignment
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabType, // value: QTextOption::TabType
    TabStop,
    // document
    DocumentCodePage,
    CharacterSet, // value: code page
    DefaultFont,
    // destinations
    FontTable,
    ColorTable,
    Skip,
    // inside the tables
    FontCharset,
    FontCodePage,
    FontFamily,     // value: QFont::StyleHint
    ColorComponent, // value: 0 red, 1 green, 2 blue
};

struct WordAction
{
    Op op = Op::Ignore;
    int value = 0;
};

const std::unordered_map<std::string_view, WordAction> &wordActions()
{
    static const std::unordered_map<std::string_view, WordAction> table = {
        {"par", {Op::Par}},
        {"sect", {Op::Par}},
        {"page", {Op::Par}},
        {"column", {Op::Par}},
        {"row", {Op::Par}},
        {"nestrow", {Op::Par}},
        {"line", {Op::Char, QChar::LineSeparator}},
        {"tab", {Op::Char, '\t'}},
        {"cell", {Op::Char, '\t'}},
        {"nestcell", {Op::Char, '\t'}},
        {"emdash", {Op::Char, 0x2014}},
        {"endash", {Op::Char, 0x2013}},
        {"emspace", {Op::Char, 0x2003}},
        {"enspace", {Op::Char, 0x2002}},
        {"qmspace", {Op::Char, 0x2005}},
        {"bullet", {Op::Char, 0x2022}},
        {"lquote", {Op::Char, 0x2018}},
        {"rquote", {Op::Char, 0x2019}},
        {"ldblquote", {Op::Char, 0x201C}},
        {"rdblquote", {Op::Char, 0x201D}},
        {"zwbo", {Op::Char, 0x200B}},
        {"zwj", {Op::Char, 0x200D}},
        {"zwnj", {Op::Char, 0x200C}},
        {"u", {Op::Unicode}},
        {"uc", {Op::UnicodeSkip}},

        {"plain", {Op::Plain}},
        {"b", {Op::Bold}},
        {"i", {Op::Italic}},
        {"ul", {Op::Underline}},
        {"uld", {Op::Underline}},
        {"uldash", {Op::Underline}},
        {"uldashd", {Op::Underline}},
        {"uldashdd", {Op::Underline}},
        {"uldb", {Op::Underline}},
        {"ulhwave", {Op::Underline}},
        {"ulth", {Op::Underline}},
        {"ulw", {Op::Underline}},
        {"ulwave", {Op::Underline}},
        {"ulnone", {Op::UnderlineNone}},
        {"strike", {Op::Strike}},
        {"striked", {Op::Strike}},
        {"v", {Op::Hidden}},
        {"caps", {Op::Caps, QFont::AllUppercase}},
        {"scaps", {Op::Caps, QFont::SmallCaps}},
        {"super", {Op::Vertical, QTextCharFormat::AlignSuperScript}},
        {"sub", {Op::Vertical, QTextCharFormat::AlignSubScript}},
        {"nosupersub", {Op::Vertical, QTextCharFormat::AlignNormal}},
        {"f", {Op::Font}},
        {"fs", {Op::FontSize}},
        {"cf", {Op::Foreground}},
        {"cb", {Op::Background}},
        {"highlight", {Op::Background}},

        {"pard", {Op::Pard}},
        {"ql", {Op::Align, Qt::AlignLeft}},
        {"qc", {Op::Align, Qt::AlignHCenter}},
        {"qr", {Op::Align, Qt::AlignRight}},
        {"qj", {Op::Align, Qt::AlignJustify}},
        {"qd", {Op::Align, Qt::AlignJustify}},
        {"li", {Op::LeftIndent}},
        {"ri", {Op::RightIndent}},
        {"fi", {Op::FirstIndent}},
        {"sb", {Op::SpaceBefore}},
        {"sa", {Op::SpaceAfter}},
        {"sl", {Op::LineSpacing}},
        {"slmult", {Op::LineMultiple}},
        {"tqr", {Op::TabType, QTextOption::RightTab}},
        {"tqc", {Op::TabType, QTextOption::CenterTab}},
        {"tqdec", {Op::TabType, QTextOption::DelimiterTab}},
        {"tx", {Op::TabStop}},
        {"tb", {Op::TabStop}},

        {"ansicpg", {Op::DocumentCodePage}},
        {"ansi", {Op::CharacterSet, 1252}},
        {"mac", {Op::CharacterSet, 10000}},
        {"pc", {Op::CharacterSet, 437}},
        {"pca", {Op::CharacterSet, 850}},
        {"deff", {Op::DefaultFont}},

        {"fonttbl", {Op::FontTable}},
        {"colortbl", {Op::ColorTable}},
        {"fcharset", {Op::FontCharset}},
        {"cpg", {Op::FontCodePage}},
        {"fnil", {Op::FontFamily, QFont::AnyStyle}},
        {"froman", {Op::FontFamily, QFont::Serif}},
        {"fswiss", {Op::FontFamily, QFont::SansSerif}},
        {"fmodern", {Op::FontFamily, QFont::TypeWriter}},
        {"fscript", {Op::FontFamily, QFont::Cursive}},
        {"fdecor", {Op::FontFamily, QFont::Decorative}},
        {"ftech", {Op::FontFamily, QFont::AnyStyle}},
        {"red", {Op::ColorComponent, 0}},
        {"green", {Op::ColorComponent, 1}},
        {"blue", {Op::ColorComponent, 2}},

        // Destinations whose content is not part of the shown text. The
        // list-number destinations hold the pattern of the numbers; the
        // paragraphs carry their own marker text (\pntext, \listtext).
        {"annotation", {Op::Skip}},
        {"atnauthor", {Op::Skip}},
        {"atnid", {Op::Skip}},
        {"author", {Op::Skip}},
        {"bkmkend", {Op::Skip}},
        {"bkmkstart", {Op::Skip}},
        {"buptim", {Op::Skip}},
        {"colorschememapping", {Op::Skip}},
        {"comment", {Op::Skip}},
        {"creatim", {Op::Skip}},
        {"datafield", {Op::Skip}},
        {"datastore", {Op::Skip}},
        {"doccomm", {Op::Skip}},
        {"filetbl", {Op::Skip}},
        {"fldinst", {Op::Skip}},
        {"footer", {Op::Skip}},
        {"footerf", {Op::Skip}},
        {"footerl", {Op::Skip}},
        {"footerr", {Op::Skip}},
        {"footnote", {Op::Skip}},
        {"ftncn", {Op::Skip}},
        {"ftnsep", {Op::Skip}},
        {"ftnsepc", {Op::Skip}},
        {"generator", {Op::Skip}},
        {"header", {Op::Skip}},
        {"headerf", {Op::Skip}},
        {"headerl", {Op::Skip}},
        {"headerr", {Op::Skip}},
        {"info", {Op::Skip}},
        {"keywords", {Op::Skip}},
        {"latentstyles", {Op::Skip}},
        {"listoverridetable", {Op::Skip}},
        {"listtable", {Op::Skip}},
        {"nonshppict", {Op::Skip}},
        {"objdata", {Op::Skip}},
        {"object", {Op::Skip}},
        {"operator", {Op::Skip}},
        {"pict", {Op::Skip}},
        {"pn", {Op::Skip}},
        {"pnseclvl", {Op::Skip}},
        {"printim", {Op::Skip}},
        {"private", {Op::Skip}},
        {"revtbl", {Op::Skip}},
        {"revtim", {Op::Skip}},
        {"rsidtbl", {Op::Skip}},
        {"rxe", {Op::Skip}},
        {"shp", {Op::Skip}},
        {"stylesheet", {Op::Skip}},
        {"subject", {Op::Skip}},
        {"tc", {Op::Skip}},
        {"template", {Op::Skip}},
        {"themedata", {Op::Skip}},
        {"title", {Op::Skip}},
        {"txe", {Op::Skip}},
        {"xe", {Op::Skip}},
        {"xmlnstbl", {Op::Skip}},
    };
    return table;
}

constexpr int kMaxTwips = 31680; // 22 inches, Word's own limit

int twipsParam(const Token &token)
{
    return std::clamp(token.param, -kMaxTwips, kMaxTwips);
}

qreal pixels(int twipsValue)
{
    return twipsValue / 15.0;
}

bool isOn(const Token &token)
{
    return !token.hasParam || token.param != 0;
}

// ---------------------------------------------------------------------------
// Output

// Gathers a paragraph's runs of equally formatted text and hands the whole
// paragraph to the document at its end, when its format is known: one block
// insertion per paragraph and one text insertion per run.
class DocumentWriter
{
public:
    explicit DocumentWriter(QTextDocument &document) : m_cursor(&document)
    {
        m_cursor.beginEditBlock();
    }

    void append(QStringView text, const QTextCharFormat &format)
    {
        if (m_runs.empty() || m_runs.back().format != format)
            m_runs.push_back({QString(), format});
        m_runs.back().text.append(text);
    }

    // The mark's format gives an empty paragraph its height.
    void endParagraph(const QTextBlockFormat &block, const QTextCharFormat &mark)
    {
        if (m_firstBlock) {
            m_cursor.setBlockFormat(block);
            m_cursor.setBlockCharFormat(mark);
            m_firstBlock = false;
        } else {
            m_cursor.insertBlock(block, mark);
        }
        for (const Run &run : m_runs)
            m_cursor.insertText(cleanText(run.text), run.format);
        m_runs.clear();
    }

    void close() { m_cursor.endEditBlock(); }

private:
    struct Run
    {
        QString text;
        QTextCharFormat format;
    };

    QTextCursor m_cursor;
    std::vector<Run> m_runs;
    bool m_firstBlock = true;
};

// ---------------------------------------------------------------------------
// The reader

// What a character format is made from; formats are made once per key.
struct FormatKey
{
    CharProps chars;
    int defaultFont;
    int fonts;
    qsizetype colors;
    bool operator==(const FormatKey &) const = default;
};

size_t qHash(const FormatKey &key, size_t seed = 0)
{
    const CharProps &c = key.chars;
    const int flags = c.bold | c.italic << 1 | c.underline << 2 | c.strike << 3 | c.hidden << 4 |
                      int(c.caps) << 5 | int(c.vertical) << 8;
    return qHashMulti(seed, c.font, c.halfPoints, c.foreground, c.background, flags,
                      key.defaultFont, key.fonts, key.colors);
}

class RtfReader
{
public:
    RtfReader(QByteArrayView rtf, QTextDocument &document) : m_lexer(rtf), m_writer(document) {}

    void read()
    {
        for (Token token = m_lexer.next(); token.kind != Token::Kind::End; token = m_lexer.next()) {
            if (token.kind != Token::Kind::Text && token.kind != Token::Kind::HexByte)
                flushBytes();
            if (token.kind != Token::Kind::Word)
                m_ignorableNext = false;
            switch (token.kind) {
            case Token::Kind::GroupOpen:
                m_skipCount = 0;
                m_groups.open();
                break;
            case Token::Kind::GroupClose:
                m_skipCount = 0;
                // The last paragraph keeps the format in force when the
                // document closes.
                if (m_groups.depth() == 1)
                    return finish();
                closeGroup();
                break;
            case Token::Kind::Word:
                takeWord(token);
                break;
            case Token::Kind::Symbol:
                takeSymbol(token.symbol);
                break;
            case Token::Kind::HexByte:
                takeBytes(std::string_view(&token.symbol, 1), true);
                break;
            case Token::Kind::Text:
                takeBytes(token.bytes, false);
                break;
            case Token::Kind::Binary:
            case Token::Kind::End:
                break;
            }
        }
        flushBytes();
        finish();
    }

private:
    const GroupState &current() const { return m_groups.current(); }

    void closeGroup()
    {
        if (current().destination == Destination::FontTable)
            m_fonts.commit();
        m_groups.close();
    }

    void finish()
    {
        m_writer.endParagraph(blockFormat(current().para), charFormat(current().chars));
        m_writer.close();
    }

    // The characters that follow \uN stand in for it in older readers.
    bool skipsOne()
    {
        if (m_skipCount == 0)
            return false;
        --m_skipCount;
        return true;
    }

    void takeBytes(std::string_view bytes, bool escaped)
    {
        const size_t skipped = std::min<size_t>(bytes.size(), size_t(m_skipCount));
        m_skipCount -= int(skipped);
        bytes.remove_prefix(skipped);
        if (bytes.empty())
            return;

        switch (current().destination) {
        case Destination::Text:
            if (!current().chars.hidden)
                appendBytes(bytes);
            break;
        case Destination::FontTable:
            takeFontNameBytes(bytes, escaped);
            break;
        case Destination::ColorTable:
            if (!escaped) {
                for (const char c : bytes) {
                    if (c == ';')
                        m_colors.commit();
                }
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    // A semicolon ends a font's entry; an escaped one is part of the name.
    void takeFontNameBytes(std::string_view bytes, bool escaped)
    {
        while (!bytes.empty()) {
            const size_t end = escaped ? std::string_view::npos : bytes.find(';');
            const std::string_view name = bytes.substr(0, end);
            m_fonts.appendName(QString::fromLatin1(name.data(), qsizetype(name.size())));
            if (end == std::string_view::npos)
                return;
            m_fonts.commit();
            bytes.remove_prefix(end + 1);
        }
    }

    void appendBytes(std::string_view bytes)
    {
        const int codePage = codePageOf(current().chars);
        if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
            flushBytes();
        m_pendingCodePage = codePage;
        m_pendingBytes.append(bytes.data(), qsizetype(bytes.size()));
    }

    void flushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        m_writer.append(m_decoder.decode(m_pendingCodePage, m_pendingBytes),
                        charFormat(current().chars));
        m_pendingBytes.clear();
    }

    void appendChar(char16_t c)
    {
        switch (current().destination) {
        case Destination::Text:
            if (!current().chars.hidden)
                m_writer.append(QStringView(&c, 1), charFormat(current().chars));
            break;
        case Destination::FontTable:
            m_fonts.appendName(QStringView(&c, 1));
            break;
        case Destination::ColorTable:
        case Destination::Skip:
            break;
        }
    }

    void takeSymbol(char symbol)
    {
        if (symbol == '*') {
            m_ignorableNext = true;
            return;
        }
        if (skipsOne())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            takeBytes(std::string_view(&symbol, 1), true);
            break;
        case '~':
            appendChar(0x00A0);
            break;
        case '-':
            appendChar(0x00AD);
            break;
        case '_':
            appendChar(0x2011);
            break;
        default:
            break;
        }
    }

    void takeWord(const Token &token)
    {
        const bool ignorable = std::exchange(m_ignorableNext, false);
        if (skipsOne() || current().destination == Destination::Skip)
            return;
        const auto &table = wordActions();
        const auto found = table.find(token.bytes);
        const WordAction action = found != table.end() ? found->second : WordAction{};

        switch (action.op) {
        case Op::FontTable:
            return startDestination(Destination::FontTable);
        case Op::ColorTable:
            return startDestination(Destination::ColorTable);
        case Op::Skip:
            return startDestination(Destination::Skip);
        default:
            break;
        }
        // A destination marked as ignorable that we do not know is left out.
        if (ignorable)
            return startDestination(Destination::Skip);

        switch (action.op) {
        case Op::Unicode:
            return takeUnicode(token);
        case Op::UnicodeSkip:
            m_groups.changeCurrent().unicodeSkip = std::clamp(token.param, 0, 16);
            return;
        case Op::DocumentCodePage:
            if (token.param > 0)
                m_codePage = token.param;
            return;
        case Op::CharacterSet:
            m_codePage = action.value;
            return;
        case Op::DefaultFont:
            m_defaultFont = token.param;
            return;
        default:
            break;
        }

        switch (current().destination) {
        case Destination::Text:
            return takeTextWord(action, token);
        case Destination::FontTable:
            return takeFontWord(action, token);
        case Destination::ColorTable:
            if (action.op == Op::ColorComponent)
                m_colors.setComponent(action.value, token.param);
            return;
        case Destination::Skip:
            return;
        }
    }

    void startDestination(Destination destination)
    {
        m_groups.changeCurrent().destination = destination;
    }

    void takeUnicode(const Token &token)
    {
        // Values above 32767 are written as negative numbers.
        const int value = token.param < 0 ? token.param + 0x10000 : token.param;
        if (value > 0 && value <= 0xFFFF)
            appendChar(char16_t(value));
        m_skipCount = current().unicodeSkip;
    }

    void takeFontWord(const WordAction &action, const Token &token)
    {
        if (action.op == Op::Font) {
            m_fonts.begin(token.param);
            return;
        }
        FontEntry *font = m_fonts.pending();
        if (!font)
            return;
        if (action.op == Op::FontCharset)
            font->charset = token.param;
        else if (action.op == Op::FontCodePage)
            font->codePage = token.param;
        else if (action.op == Op::FontFamily)
            font->hint = QFont::StyleHint(action.value);
    }

    void takeTextWord(const WordAction &action, const Token &token)
    {
        switch (action.op) {
        case Op::Par:
            m_writer.endParagraph(blockFormat(current().para), charFormat(current().chars));
            return;
        case Op::Char:
            appendChar(char16_t(action.value));
            return;
        case Op::Plain:
            m_groups.changeCurrent().chars = CharProps{};
            return;
        case Op::Pard:
            m_groups.changeCurrent().para = ParaProps{};
            return;
        default:
            break;
        }
        if (action.op >= Op::Bold && action.op <= Op::Background)
            takeCharWord(action, token, m_groups.changeCurrent().chars);
        else if (action.op >= Op::Align && action.op <= Op::TabStop)
            takeParaWord(action, token, m_groups.changeCurrent().para);
    }

    static void takeCharWord(const WordAction &action, const Token &token, CharProps &chars)
    {
        switch (action.op) {
        case Op::Bold:
            chars.bold = isOn(token);
            break;
        case Op::Italic:
            chars.italic = isOn(token);
            break;
        case Op::Underline:
            chars.underline = isOn(token);
            break;
        case Op::UnderlineNone:
            chars.underline = false;
            break;
        case Op::Strike:
            chars.strike = isOn(token);
            break;
        case Op::Hidden:
            chars.hidden = isOn(token);
            break;
        case Op::Caps:
            chars.caps = isOn(token) ? QFont::Capitalization(action.value) : QFont::MixedCase;
            break;
        case Op::Vertical:
            chars.vertical = QTextCharFormat::VerticalAlignment(action.value);
            break;
        case Op::Font:
            chars.font = token.param;
            break;
        case Op::FontSize:
            // Word's own range: 1 to 1638 points, in half points.
            chars.halfPoints = token.hasParam ? std::clamp(token.param, 2, 3276) : 24;
            break;
        case Op::Foreground:
            chars.foreground = token.param;
            break;
        case Op::Background:
            chars.background = token.param;
            break;
        default:
            break;
        }
    }

    static void takeParaWord(const WordAction &action, const Token &token, ParaProps &para)
    {
        switch (action.op) {
        case Op::Align:
            para.alignment = Qt::Alignment(action.value);
            break;
        case Op::LeftIndent:
            para.leftIndent = twipsParam(token);
            break;
        case Op::RightIndent:
            para.rightIndent = twipsParam(token);
            break;
        case Op::FirstIndent:
            para.firstIndent = twipsParam(token);
            break;
        case Op::SpaceBefore:
            para.spaceBefore = twipsParam(token);
            break;
        case Op::SpaceAfter:
            para.spaceAfter = twipsParam(token);
            break;
        case Op::LineSpacing:
            para.lineSpacing = twipsParam(token);
            break;
        case Op::LineMultiple:
            para.lineMultiple = isOn(token);
            break;
        case Op::TabType:
            para.nextTabType = QTextOption::TabType(action.value);
            break;
        case Op::TabStop:
            if (para.tabCount < kMaxTabStops)
                para.tabs[size_t(para.tabCount++)] = {twipsParam(token), para.nextTabType};
            para.nextTabType = QTextOption::LeftTab;
            break;
        default:
            break;
        }
    }

    const FontEntry *fontOf(const CharProps &chars) const
    {
        return m_fonts.find(chars.font >= 0 ? chars.font : m_defaultFont);
    }

    int codePageOf(const CharProps &chars) const
    {
        const FontEntry *font = fontOf(chars);
        if (!font)
            return m_codePage;
        if (font->name.startsWith(u"Wingdings", Qt::CaseInsensitive) ||
            font->name.startsWith(u"Webdings", Qt::CaseInsensitive))
            return CodePage::Wingdings;
        if (font->name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
            return CodePage::Symbol;
        if (font->codePage > 0)
            return font->codePage;
        const int fromCharset = codePageOfCharset(font->charset);
        return fromCharset ? fromCharset : m_codePage;
    }

    QTextCharFormat charFormat(const CharProps &chars)
    {
        const FormatKey key{chars, m_defaultFont, m_fonts.generation(), m_colors.generation()};
        const auto found = m_formats.constFind(key);
        if (found != m_formats.constEnd())
            return *found;
        // Bounded for documents made of nothing but format changes.
        if (m_formats.size() >= 4096)
            m_formats.clear();
        return *m_formats.insert(key, makeCharFormat(chars));
    }

    QTextCharFormat makeCharFormat(const CharProps &chars) const
    {
        QTextCharFormat format;
        format.setFontPointSize(chars.halfPoints / 2.0);
        if (chars.bold)
            format.setFontWeight(QFont::Bold);
        if (chars.italic)
            format.setFontItalic(true);
        if (chars.underline)
            format.setFontUnderline(true);
        if (chars.strike)
            format.setFontStrikeOut(true);
        if (chars.caps != QFont::MixedCase)
            format.setFontCapitalization(chars.caps);
        if (chars.vertical != QTextCharFormat::AlignNormal)
            format.setVerticalAlignment(chars.vertical);
        if (const FontEntry *font = fontOf(chars)) {
            if (!font->name.isEmpty())
                format.setFontFamilies(QStringList{font->name});
            format.setFontStyleHint(font->hint);
        }
        if (const std::optional<QColor> color = m_colors.at(chars.foreground))
            format.setForeground(*color);
        if (chars.background > 0) {
            if (const std::optional<QColor> color = m_colors.at(chars.background))
                format.setBackground(*color);
        }
        return format;
    }

    static QTextBlockFormat blockFormat(const ParaProps &para)
    {
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        // The viewer has no page margin to hang text into.
        const int left = std::max(para.leftIndent, 0);
        const int first = std::max(para.firstIndent, -left);
        format.setLeftMargin(pixels(left));
        format.setRightMargin(pixels(std::max(para.rightIndent, 0)));
        format.setTextIndent(pixels(first));
        format.setTopMargin(pixels(std::max(para.spaceBefore, 0)));
        format.setBottomMargin(pixels(std::max(para.spaceAfter, 0)));
        if (para.lineSpacing > 0 && para.lineMultiple)
            format.setLineHeight(std::clamp(para.lineSpacing * 100.0 / 240, 50.0, 500.0),
                                 QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(pixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else if (para.lineSpacing < 0)
            format.setLineHeight(pixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);

        // RTF measures tab stops from the margin, Qt from where the first
        // line starts. A hanging first line, as under a list marker, also
        // tabs to the indent.
        const int lineStart = left + first;
        QList<QTextOption::Tab> tabs;
        if (first < 0)
            tabs.append(QTextOption::Tab(pixels(-first), QTextOption::LeftTab));
        for (int i = 0; i < para.tabCount; ++i) {
            const TabStop &stop = para.tabs[size_t(i)];
            if (stop.position > lineStart)
                tabs.append(QTextOption::Tab(pixels(stop.position - lineStart), stop.type));
        }
        if (!tabs.isEmpty()) {
            std::stable_sort(tabs.begin(), tabs.end(),
                             [](const auto &a, const auto &b) { return a.position < b.position; });
            format.setTabPositions(tabs);
        }
        return format;
    }

    Lexer m_lexer;
    GroupStack m_groups;
    DocumentWriter m_writer;
    TextDecoder m_decoder;
    FontTable m_fonts;
    ColorTable m_colors;
    int m_codePage = CodePage::Windows1252;
    int m_defaultFont = -1;
    int m_skipCount = 0;
    bool m_ignorableNext = false;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = CodePage::Windows1252;
    QHash<FormatKey, QTextCharFormat> m_formats;
};

} // namespace

bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

void readRtf(QByteArrayView rtf, QTextDocument &document)
{
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    RtfReader(rtf, document).read();
    document.setUndoRedoEnabled(undo);
}

} // namespace purgely
