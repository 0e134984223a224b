#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the RTF reader hands on: text with the look it should have, in terms
// of its own, so that the reader needs nothing but Qt Core and any kind of
// document can be built from it.
namespace purgely::rtf {

struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb &) const = default;
};

enum class Caps : std::uint8_t
{
    Mixed,
    All,
    Small,
};

enum class Vertical : std::uint8_t
{
    Normal,
    Super,
    Sub,
};

enum class FontFamily : std::uint8_t
{
    Any,
    Serif,
    SansSerif,
    TypeWriter,
    Cursive,
    Decorative,
};

enum class Alignment : std::uint8_t
{
    Left,
    Center,
    Right,
    Justify,
};

enum class TabKind : std::uint8_t
{
    Left,
    Right,
    Center,
    Decimal,
};

// The look of a run of text, resolved against the font and colour tables.
struct TextStyle
{
    QString fontName; // empty: the document's default face
    FontFamily family = FontFamily::Any;
    int halfPoints = 0; // 0: the document's default size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Caps caps = Caps::Mixed;
    Vertical vertical = Vertical::Normal;
    std::optional<Rgb> foreground;
    std::optional<Rgb> background;

    bool operator==(const TextStyle &) const = default;
};

struct TabStop
{
    int position = 0; // twips from the margin
    TabKind kind = TabKind::Left;
    bool operator==(const TabStop &) const = default;
};

constexpr int kMaxTabStops = 32;

// A paragraph's format; lengths in twips.
struct ParagraphStyle
{
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;       // > 0: at least, < 0: exactly, 0: single
    bool lineMultiple = false; // lineSpacing in 240ths of a line
    TabKind nextTabKind = TabKind::Left;
    int tabCount = 0;
    std::array<TabStop, kMaxTabStops> tabs{};

    bool operator==(const ParagraphStyle &) const = default;
};

// Receives a document as the reader understands it, in order.
class TextSink
{
public:
    virtual ~TextSink() = default;
    virtual void appendText(QStringView text, const TextStyle &style) = 0;
    // The mark's style gives an empty paragraph its height.
    virtual void endParagraph(const ParagraphStyle &paragraph, const TextStyle &mark) = 0;
    // True once the rest of the document is not wanted: the reader then stops
    // soon after, leaving the document unfinished.
    virtual bool cancelled() const { return false; }
};

struct Run
{
    QString text;
    TextStyle style;
};

// One block of the document to build, whole.
struct Block
{
    ParagraphStyle paragraph;
    TextStyle mark;
    std::vector<Run> runs;
};

class BlockSink
{
public:
    virtual ~BlockSink() = default;
    virtual void appendBlock(const Block &block) = 0;
    // As TextSink::cancelled().
    virtual bool cancelled() const { return false; }
};

} // namespace purgely::rtf
