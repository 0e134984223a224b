/*
 * Reads RTF in one pass and reports styled text and paragraph ends to a TextSink as it goes.
 * Parser::read() pulls tokens from the Lexer; words change the state of the innermost group in
 * GroupStack, and bytes go where that group's destination sends them. Text bytes gather in
 * m_pendingBytes and must be flushed before the state changes, because their style is taken from
 * the current group at that moment. Font and colour numbers are resolved when something is handed
 * to the sink, so a table has to come before the text that uses it.
 */
#include "core/rtf/rtfparser.h"

#include "core/rtf/rtfcontrolwords.h"
#include "core/rtf/rtfdecoder.h"
#include "core/rtf/rtflexer.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace purgely::rtf {

namespace {

// ---------------------------------------------------------------------------
// Group state

enum class Destination : quint8
{
    Text,
    FontTable,
    ColorTable,
    Skip,
};

// Character formatting as the source gives it: font and colours are still table numbers and may
// name entries that do not exist. The defaults are what Op::Plain restores.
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
    Caps caps = Caps::Mixed;
    Vertical vertical = Vertical::Normal;

    bool operator==(const CharProps &) const = default;
};

// Everything a closing brace restores. What must outlast a group, such as the document's code
// page, is kept in Parser instead.
struct GroupState
{
    CharProps chars;
    ParagraphStyle para;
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
    // The bottom entry is the state outside all groups. It is never popped, so current() works
    // even for input without a brace.
    GroupStack() { m_entries.emplace_back(); }

    const GroupState &current() const { return m_entries.back().state; }

    // Copies on the first change: one open counted on the top entry becomes an entry of its own.
    // After three opens, a change takes sharedOpens from 3 to 2 and pushes a copy; the next close
    // pops that copy. Call it only when a change follows, and do not keep the reference past
    // another call, which may move the entries.
    GroupState &changeCurrent()
    {
        Entry &top = m_entries.back();
        if (top.sharedOpens > 0 && m_entries.size() < kMaxEntries) {
            --top.sharedOpens;
            m_entries.push_back({top.state, 0});
        }
        // Looked up again because push_back may have left top dangling.
        return m_entries.back().state;
    }

    void open()
    {
        ++m_entries.back().sharedOpens;
        ++m_depth;
    }

    void close()
    {
        // A closing brace without an opening one is ignored.
        if (m_depth == 0)
            return;
        --m_depth;
        Entry &top = m_entries.back();
        // m_depth equals the sum of all sharedOpens plus the entries above the bottom one. Each
        // close takes one from either side, which keeps the two in step.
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
    FontFamily family = FontFamily::Any;
};

class FontTable
{
public:
    // Committing first keeps an entry whose semicolon is missing.
    void begin(int number)
    {
        commit();
        m_number = number;
        m_entry = {};
    }
    // Null between entries, so that words found there change nothing.
    FontEntry *pending() { return m_number ? &m_entry : nullptr; }
    void appendName(QStringView text)
    {
        if (m_number)
            m_entry.name.append(text);
    }
    // Does nothing without a pending entry, as when a semicolon ended the entry and its group then
    // closes. If a number is used twice, the later entry replaces the earlier.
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

// An entry's index is the count of semicolons before it. In ";\red255;" the first semicolon adds
// an entry without a colour at 0, and the second adds pure red at 1.
class ColorTable
{
public:
    void setComponent(int which, int value)
    {
        // Components that are not given stay 0 once another one is.
        m_rgb[size_t(std::clamp(which, 0, 2))] = std::uint8_t(std::clamp(value, 0, 255));
        m_given = true;
    }
    // An entry without components stands for the reader's own colour.
    void commit()
    {
        m_colors.push_back(m_given ? std::optional<Rgb>(Rgb{m_rgb[0], m_rgb[1], m_rgb[2]})
                                   : std::nullopt);
        m_rgb = {};
        m_given = false;
    }
    std::optional<Rgb> at(int index) const
    {
        // The index comes straight from the document, so one out of range is answered like an
        // entry without a colour.
        return index >= 0 && size_t(index) < m_colors.size() ? m_colors[size_t(index)]
                                                             : std::nullopt;
    }
    // Entries are only appended, so the count alone shows whether the table has changed.
    size_t generation() const { return m_colors.size(); }

private:
    std::vector<std::optional<Rgb>> m_colors;
    std::array<std::uint8_t, 3> m_rgb{};
    bool m_given = false;
};

constexpr int kMaxTwips = 31680; // 22 inches, Word's own limit

// A word without a number gives 0, the token's default.
int twipsParam(const Token &token)
{
    return std::clamp(token.param, -kMaxTwips, kMaxTwips);
}

// \b and \b1 switch on, \b0 switches off.
bool isOn(const Token &token)
{
    return !token.hasParam || token.param != 0;
}

// What a text style is made from; the style is resolved again only when
// this changes.
struct StyleKey
{
    CharProps chars;
    int defaultFont = -1;
    // Generations count up from 0, so -1 makes the first call of styleOf() resolve the style.
    int fonts = -1;
    size_t colors = 0;
    bool operator==(const StyleKey &) const = default;
};

// ---------------------------------------------------------------------------
// The reader

class Parser
{
public:
    Parser(QByteArrayView rtf, TextSink &sink) : m_lexer(rtf), m_sink(sink) {}

    void read()
    {
        for (Token token = m_lexer.next(); token.kind != Token::Kind::End; token = m_lexer.next()) {
            // After a cancel the sink gets neither the gathered bytes nor a last paragraph end.
            if (m_sink.cancelled())
                return;
            // Text and hex bytes are joined across tokens, since a double-byte character may be
            // written as two of them, such as \'82\'a0. Any other token may change the style or
            // send a character straight to the sink, so the gathered bytes go out first.
            if (token.kind != Token::Kind::Text && token.kind != Token::Kind::HexByte)
                flushBytes();
            // The mark \* applies to the word directly after it. takeSymbol() sets the flag after
            // this reset, so it lasts exactly until the next token.
            if (token.kind != Token::Kind::Word)
                m_ignorableNext = false;
            switch (token.kind) {
            case Token::Kind::GroupOpen:
                m_skipCount = 0;
                m_groups.open();
                break;
            case Token::Kind::GroupClose:
                // The brace that closes the outermost group ends the reading; whatever follows it
                // is not looked at.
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
                // The view points at this token's own byte, which takeBytes() copies before the
                // next token overwrites it.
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
        // Reached when the input ends before the outermost group is closed; the text read so far
        // is kept.
        flushBytes();
        finish();
    }

private:
    const GroupState &current() const { return m_groups.current(); }

    void closeGroup()
    {
        // Must come before close(), after which the destination is that of the surrounding group.
        // It saves a font entry ended by a brace instead of a semicolon.
        if (current().destination == Destination::FontTable)
            m_fonts.commit();
        m_groups.close();
    }

    // Called even if nothing followed the last \par, so a sink that does not cancel gets at least
    // one paragraph.
    void finish() { m_sink.endParagraph(current().para, styleOf(current().chars)); }

    // The characters that follow \uN stand in for it in older readers.
    bool skipsOne()
    {
        // For words and symbols, each of which counts as one character; takeBytes() does its own
        // counting.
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
            // An escaped semicolon does not end a colour.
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
        // "Arial;" appends five letters and commits. Bytes between that semicolon and the next
        // font number are dropped by appendName(), as no entry is pending.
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

    // Decoding waits for flushBytes(), when a character spread over several tokens is complete.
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
        // The current state is still the one these bytes were read under, because read() flushes
        // before it handles a word or a brace.
        m_sink.appendText(m_decoder.decode(m_pendingCodePage, m_pendingBytes),
                          styleOf(current().chars));
        m_pendingBytes.clear();
    }

    // For characters that are already Unicode and need no decoder. They go to the sink at once,
    // and stay in order because read() has flushed the bytes before them.
    void appendChar(char16_t c)
    {
        switch (current().destination) {
        case Destination::Text:
            if (!current().chars.hidden)
                m_sink.appendText(QStringView(&c, 1), styleOf(current().chars));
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
        // Escaped braces and backslashes take the path of ordinary bytes, so a symbol font maps
        // them too.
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
        // Cleared before the early return below, so the mark cannot carry over to a later word.
        const bool ignorable = std::exchange(m_ignorableNext, false);
        // No word acts inside a skipped group, not even one that would start a table; the closing
        // brace is the way out.
        if (skipsOne() || current().destination == Destination::Skip)
            return;
        const WordAction action = lookUpWord(token.bytes);

        // Tested before the ignorable mark, so a table marked with \* is still read.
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
            // Stored with the group, so the former count returns at its closing brace. The upper
            // bound keeps a huge number from swallowing the text that follows.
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
        // The former destination comes back by itself when the group closes, so nothing has to
        // undo this.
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
        // In the table this word opens an entry; in text the same word selects one.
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
            font->family = FontFamily(action.value);
    }

    void takeTextWord(const WordAction &action, const Token &token)
    {
        switch (action.op) {
        // The format is left as it is, so the next paragraph inherits it until a word changes it.
        case Op::Par:
            m_sink.endParagraph(current().para, styleOf(current().chars));
            return;
        case Op::Char:
            appendChar(char16_t(action.value));
            return;
        case Op::Plain:
            // The font goes back to -1, which follows the document's default font, and hidden text
            // ends as well.
            m_groups.changeCurrent().chars = CharProps{};
            return;
        case Op::Pard:
            m_groups.changeCurrent().para = ParagraphStyle{};
            return;
        default:
            break;
        }
        // Relies on the order of Op: the character words stand together from Bold to Background,
        // the paragraph words from Align to TabStop. A new word must be placed inside its range to
        // be seen here. Testing the range first also spares a copied group state for words that
        // change nothing.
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
            // Switching either kind of capitals off returns to mixed case, whichever was on.
            chars.caps = isOn(token) ? Caps(action.value) : Caps::Mixed;
            break;
        case Op::Vertical:
            chars.vertical = Vertical(action.value);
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

    static void takeParaWord(const WordAction &action, const Token &token, ParagraphStyle &para)
    {
        switch (action.op) {
        case Op::Align:
            para.alignment = Alignment(action.value);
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
            para.nextTabKind = TabKind(action.value);
            break;
        case Op::TabStop:
            // Stops past kMaxTabStops are dropped. The kind set by an earlier TabType applies to
            // one stop and then falls back to Left, even if that stop was dropped.
            if (para.tabCount < kMaxTabStops)
                para.tabs[size_t(para.tabCount++)] = {twipsParam(token), para.nextTabKind};
            para.nextTabKind = TabKind::Left;
            break;
        default:
            break;
        }
    }

    const FontEntry *fontOf(const CharProps &chars) const
    {
        // Null if the table has no such font; codePageOf() and makeStyle() then fall back to
        // defaults.
        return m_fonts.find(chars.font >= 0 ? chars.font : m_defaultFont);
    }

    int codePageOf(const CharProps &chars) const
    {
        const FontEntry *font = fontOf(chars);
        if (!font)
            return m_codePage;
        // Names come first because the character set cannot tell picture fonts from Symbol:
        // Wingdings declared with character set 2 would otherwise be shown as Greek letters.
        if (font->name.startsWith(u"Wingdings", Qt::CaseInsensitive) ||
            font->name.startsWith(u"Webdings", Qt::CaseInsensitive))
            return CodePage::Wingdings;
        if (font->name.compare(u"Symbol", Qt::CaseInsensitive) == 0)
            return CodePage::Symbol;
        // A page given for the font outranks its character set, and the document's page is the
        // last resort.
        if (font->codePage > 0)
            return font->codePage;
        const int fromCharset = codePageOfCharset(font->charset);
        return fromCharset ? fromCharset : m_codePage;
    }

    // Returns a reference to the one cached style, which the next call may overwrite. Text usually
    // arrives in many pieces of the same look, and these share one resolved style.
    const TextStyle &styleOf(const CharProps &chars)
    {
        // The generations belong to the key because a later table entry can change what the same
        // numbers mean.
        const StyleKey key{chars, m_defaultFont, m_fonts.generation(), m_colors.generation()};
        if (key != m_styleKey) {
            m_styleKey = key;
            m_style = makeStyle(chars);
        }
        return m_style;
    }

    TextStyle makeStyle(const CharProps &chars) const
    {
        TextStyle style;
        style.halfPoints = chars.halfPoints;
        style.bold = chars.bold;
        style.italic = chars.italic;
        style.underline = chars.underline;
        style.strike = chars.strike;
        style.caps = chars.caps;
        style.vertical = chars.vertical;
        if (const FontEntry *font = fontOf(chars)) {
            style.fontName = font->name;
            style.family = font->family;
        }
        style.foreground = m_colors.at(chars.foreground);
        // Background 0 means none, whatever entry 0 holds, whereas foreground 0 is looked up like
        // any other number.
        if (chars.background > 0)
            style.background = m_colors.at(chars.background);
        return style;
    }

    Lexer m_lexer;
    TextSink &m_sink;
    GroupStack m_groups;
    TextDecoder m_decoder;
    FontTable m_fonts;
    ColorTable m_colors;
    int m_codePage = CodePage::Windows1252;
    int m_defaultFont = -1;
    int m_skipCount = 0;
    bool m_ignorableNext = false;
    QByteArray m_pendingBytes;
    int m_pendingCodePage = CodePage::Windows1252;
    StyleKey m_styleKey;
    TextStyle m_style;
};

} // namespace

// Looks at the first five bytes alone, so even a space before the brace makes the answer false.
bool isRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

// Does not check isRtf(): input without any RTF is read as one paragraph of text. The bytes must
// stay in place until this returns, as the tokens point into them.
void parseRtf(QByteArrayView rtf, TextSink &sink)
{
    Parser(rtf, sink).read();
}

} // namespace purgely::rtf
