/*
 * Turns RTF or plain text into the content of a QTextDocument. Each public reader wraps its parser
 * in a function and gives it to rebuild, which empties the document and runs the parser into a
 * bounding sink. That sink feeds a writer, which converts paragraph and character styles to Qt
 * formats and inserts text through one cursor. The sink has to be finished while the writer still
 * lives, because destroying the writer closes the edit.
 */
#include "widgets/rtfreader.h"

#include "core/rtf/plaintext.h"
#include "core/rtf/rtfparser.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>

namespace purgely {

// Found by argument-dependent look-up for the writer's format cache.
namespace rtf {
// Must take in nothing that equality ignores, since equal styles have to hash alike. The small
// fields share one int: the four switches in bits 0 to 3, then caps from bit 4, vertical from bit
// 6 and family from bit 8.
size_t qHash(const TextStyle &style, size_t seed = 0)
{
    const auto rgb = [](const std::optional<Rgb> &color) {
        // Bit 24 marks a colour as present, so that black gives 0x1000000 where no colour gives 0.
        return color ? 1 << 24 | color->red << 16 | color->green << 8 | color->blue : 0;
    };
    const int flags = int(style.bold) | int(style.italic) << 1 | int(style.underline) << 2 |
                      int(style.strike) << 3 | int(style.caps) << 4 | int(style.vertical) << 6 |
                      int(style.family) << 8;
    return qHashMulti(seed, style.fontName, style.halfPoints, flags, rgb(style.foreground),
                      rgb(style.background));
}
} // namespace rtf

namespace {

using rtf::Block;
using rtf::ParagraphStyle;
using rtf::TextStyle;

// A twip is 1/1440 of an inch; at 96 pixels to the inch, 1440 twips make 1440 / 15 = 96 pixels.
qreal pixels(int twips)
{
    return twips / 15.0;
}

QColor colorOf(const rtf::Rgb &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont::StyleHint styleHintOf(rtf::FontFamily family)
{
    switch (family) {
    case rtf::FontFamily::Serif:
        return QFont::Serif;
    case rtf::FontFamily::SansSerif:
        return QFont::SansSerif;
    case rtf::FontFamily::TypeWriter:
        return QFont::TypeWriter;
    case rtf::FontFamily::Cursive:
        return QFont::Cursive;
    case rtf::FontFamily::Decorative:
        return QFont::Decorative;
    case rtf::FontFamily::Any:
        break;
    }
    return QFont::AnyStyle;
}

QTextCharFormat makeCharFormat(const TextStyle &style)
{
    QTextCharFormat format;
    // Sizes come in half points: 25 becomes 12.5 points. Zero or less sets no size, which leaves
    // the text at the document's default font size. The other properties are likewise set only
    // where the style departs from plain text.
    if (style.halfPoints > 0)
        format.setFontPointSize(style.halfPoints / 2.0);
    if (style.bold)
        format.setFontWeight(QFont::Bold);
    if (style.italic)
        format.setFontItalic(true);
    if (style.underline)
        format.setFontUnderline(true);
    if (style.strike)
        format.setFontStrikeOut(true);
    if (style.caps != rtf::Caps::Mixed)
        format.setFontCapitalization(style.caps == rtf::Caps::All ? QFont::AllUppercase
                                                                  : QFont::SmallCaps);
    if (style.vertical != rtf::Vertical::Normal)
        format.setVerticalAlignment(style.vertical == rtf::Vertical::Super
                                        ? QTextCharFormat::AlignSuperScript
                                        : QTextCharFormat::AlignSubScript);
    if (!style.fontName.isEmpty())
        format.setFontFamilies(QStringList{style.fontName});
    if (style.family != rtf::FontFamily::Any || !style.fontName.isEmpty())
        format.setFontStyleHint(styleHintOf(style.family));
    if (style.foreground)
        format.setForeground(colorOf(*style.foreground));
    if (style.background)
        format.setBackground(colorOf(*style.background));
    return format;
}

Qt::Alignment alignmentOf(rtf::Alignment alignment)
{
    switch (alignment) {
    case rtf::Alignment::Center:
        return Qt::AlignHCenter;
    case rtf::Alignment::Right:
        return Qt::AlignRight;
    case rtf::Alignment::Justify:
        return Qt::AlignJustify;
    case rtf::Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

QTextOption::TabType tabTypeOf(rtf::TabKind kind)
{
    switch (kind) {
    case rtf::TabKind::Right:
        return QTextOption::RightTab;
    case rtf::TabKind::Center:
        return QTextOption::CenterTab;
    case rtf::TabKind::Decimal:
        return QTextOption::DelimiterTab;
    case rtf::TabKind::Left:
        break;
    }
    return QTextOption::LeftTab;
}

QTextBlockFormat makeBlockFormat(const ParagraphStyle &para)
{
    QTextBlockFormat format;
    format.setAlignment(alignmentOf(para.alignment));
    // The viewer has no page margin to hang text into.
    const int left = std::max(para.leftIndent, 0);
    // The first line hangs out no further than the left indent: with left 360 and first -720,
    // first becomes -360 and the line starts at 0.
    const int first = std::max(para.firstIndent, -left);
    format.setLeftMargin(pixels(left));
    format.setRightMargin(pixels(std::max(para.rightIndent, 0)));
    format.setTextIndent(pixels(first));
    format.setTopMargin(pixels(std::max(para.spaceBefore, 0)));
    format.setBottomMargin(pixels(std::max(para.spaceAfter, 0)));
    // As a multiple, 240 is single spacing, so 360 gives 150 percent, held between 50 and 500.
    // Otherwise the value is in twips: positive is a least height, negative an exact one. Zero
    // leaves Qt's own line height.
    if (para.lineSpacing > 0 && para.lineMultiple)
        format.setLineHeight(std::clamp(para.lineSpacing * 100.0 / 240, 50.0, 500.0),
                             QTextBlockFormat::ProportionalHeight);
    else if (para.lineSpacing > 0)
        format.setLineHeight(pixels(para.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (para.lineSpacing < 0)
        format.setLineHeight(pixels(-para.lineSpacing), QTextBlockFormat::FixedHeight);

    // RTF measures tab stops from the margin, Qt from where the first line
    // starts. A hanging first line, as under a list marker, also tabs to the
    // indent.
    const int lineStart = left + first;
    QList<QTextOption::Tab> tabs;
    // With left 720 and first -360 the line starts at 360, and a stop 360 twips on from there
    // falls on the indent at 720.
    if (first < 0)
        tabs.append(QTextOption::Tab(pixels(-first), QTextOption::LeftTab));
    for (int i = 0; i < para.tabCount; ++i) {
        const rtf::TabStop &stop = para.tabs[size_t(i)];
        // A stop at or before the start of the line has no place in Qt's measure and is dropped.
        // With the line starting at 360, a stop at 1440 is set 1080 twips on, which is 72 pixels.
        if (stop.position > lineStart)
            tabs.append(QTextOption::Tab(pixels(stop.position - lineStart), tabTypeOf(stop.kind)));
    }
    if (!tabs.isEmpty()) {
        // The indent's stop was added first, whatever its position, so the list needs ordering.
        // Being stable, the sort keeps that stop ahead of one from the paragraph at the same
        // position.
        std::stable_sort(tabs.begin(), tabs.end(),
                         [](const auto &a, const auto &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
    }
    return format;
}

// Builds the document a block at a time: one block insertion per block and
// one text insertion per run, in a single edit.
class DocumentWriter : public rtf::BlockSink
{
public:
    DocumentWriter(QTextDocument &document, const std::atomic_bool *cancel)
        : m_cursor(&document), m_cancel(cancel)
    {
        // Held open until the destructor runs, so that the document takes all the insertions as
        // one change. The document and the cancel flag are only pointed to and must outlive the
        // writer.
        m_cursor.beginEditBlock();
    }
    ~DocumentWriter() override { m_cursor.endEditBlock(); }
    DocumentWriter(const DocumentWriter &) = delete;
    DocumentWriter &operator=(const DocumentWriter &) = delete;

    bool cancelled() const override
    {
        // Without a flag the reading cannot be cancelled. Relaxed order is enough, as no other
        // data is read on the strength of the flag.
        return m_cancel && m_cancel->load(std::memory_order_relaxed);
    }

    void appendBlock(const Block &block) override
    {
        if (cancelled())
            return;
        const QTextBlockFormat format = makeBlockFormat(block.paragraph);
        // A cleared document still holds one empty block. The first block takes that one over;
        // inserting here too would leave an empty paragraph at the top.
        if (m_firstBlock) {
            m_cursor.setBlockFormat(format);
            m_cursor.setBlockCharFormat(charFormat(block.mark));
            m_firstBlock = false;
        } else {
            m_cursor.insertBlock(format, charFormat(block.mark));
        }
        for (const rtf::Run &run : block.runs)
            m_cursor.insertText(run.text, charFormat(run.style));
    }

private:
    // The reference points into the cache and holds only until the next call, which may insert or
    // clear. Use it at once, as appendBlock does, and never keep two.
    const QTextCharFormat &charFormat(const TextStyle &style)
    {
        const auto found = m_formats.constFind(style);
        if (found != m_formats.constEnd())
            return *found;
        // Bounded for documents made of nothing but format changes.
        if (m_formats.size() >= 4096)
            m_formats.clear();
        return *m_formats.insert(style, makeCharFormat(style));
    }

    QTextCursor m_cursor;
    const std::atomic_bool *m_cancel;
    QHash<TextStyle, QTextCharFormat> m_formats;
    bool m_firstBlock = true;
};

void rebuild(QTextDocument &document, const rtf::LayoutLimits &limits,
             const std::atomic_bool *cancel, const std::function<void(rtf::TextSink &)> &read)
{
    const bool undo = document.isUndoRedoEnabled();
    // With undo off, the insertions are not recorded as undo steps, which would cost memory for
    // each run of text. The caller's setting is put back at the end.
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        // The order of declaration matters: bounds writes to writer and so has to be destroyed
        // first. The inner scope ends the edit before undo is switched back on.
        DocumentWriter writer(document, cancel);
        rtf::LayoutBounds bounds(writer, limits);
        read(bounds);
        bounds.finish();
    }
    document.setUndoRedoEnabled(undo);
}

} // namespace

bool isRtf(QByteArrayView bytes)
{
    return rtf::isRtf(bytes);
}

void readRtf(QByteArrayView rtf, QTextDocument &document, rtf::LayoutLimits limits,
             const std::atomic_bool *cancel)
{
    // Only the view is captured, not the bytes. Parsing is over when rebuild returns, so the
    // caller needs to keep the bytes alive just for this call.
    rebuild(document, limits, cancel, [rtf](rtf::TextSink &sink) { rtf::parseRtf(rtf, sink); });
}

void readPlainText(QStringView text, QTextDocument &document, rtf::LayoutLimits limits,
                   const std::atomic_bool *cancel)
{
    rebuild(document, limits, cancel,
            [text](rtf::TextSink &sink) { rtf::parsePlainText(text, sink); });
}

} // namespace purgely
