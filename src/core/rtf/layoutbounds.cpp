/*
 * Stands between a source of text and a BlockSink and bounds what the sink must lay out, from
 * unbroken runs and block length to block count and total height. Text goes through appendText
 * into m_pieces, where it waits until endParagraph either sends it on with emitHeld or holds it,
 * so that the next paragraph joins it behind a line separator. finish must come last: it sends
 * what is still held and adds a note when the height ran out.
 */
#include "core/rtf/layoutbounds.h"

#include "core/rtf/rtfdecoder.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace purgely::rtf {

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;
constexpr char16_t kLineSeparator = 0x2028;

// Where a line may break, as far as the limits care: spaces that are not
// meant to hold their neighbours together, hyphens and dashes, and the
// characters that exist to break.
bool isBreakOpportunity(char16_t c)
{
    switch (c) {
    case u'-':
    case 0x2013:
    case 0x2014:
    case kZeroWidthSpace:
    case kLineSeparator:
        return true;
    // QChar::isSpace is true for these no-break spaces too, so they must be caught before the
    // default.
    case 0x00A0:
    case 0x2007:
    case 0x202F:
        return false;
    default:
        return QChar::isSpace(c);
    }
}

} // namespace

LayoutBounds::LayoutBounds(BlockSink &target, LayoutLimits limits)
    : m_target(target), m_limits(limits)
{
}

void LayoutBounds::appendText(QStringView text, const TextStyle &style)
{
    // A surrogate pair may come in two pieces, as \uN\uN does.
    QString joined;
    // The held half goes in front of the new text, and the pair takes the new text's style. joined
    // is declared outside the branch because text points into it until the end.
    if (m_heldHigh) {
        joined = QChar(std::exchange(m_heldHigh, 0)) + text.toString();
        text = joined;
    }
    if (!text.isEmpty() && text.back().isHighSurrogate()) {
        m_heldHigh = text.back().unicode();
        text.chop(1);
    }
    appendWhole(text, style);
}

void LayoutBounds::appendWhole(QStringView text, const TextStyle &style)
{
    const QString clean = cleanText(text);
    if (clean.isEmpty())
        return;
    TextStyle clamped;
    // Zero stands for the default size, as estimatedHeight reads it, so it is not clamped.
    const bool outOfRange = style.halfPoints != 0 && (style.halfPoints < m_limits.minHalfPoints ||
                                                      style.halfPoints > m_limits.maxHalfPoints);
    if (outOfRange) {
        clamped = style;
        clamped.halfPoints =
            std::clamp(style.halfPoints, m_limits.minHalfPoints, m_limits.maxHalfPoints);
    }
    const TextStyle &use = outOfRange ? clamped : style;
    m_paragraphChars += clean.size();

    qsizetype from = 0;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const char16_t c = clean[i].unicode();
        if (!isBreakOpportunity(c)) {
            // Never between the halves of a surrogate pair.
            if (++m_unbroken <= m_limits.maxUnbrokenRun || QChar::isLowSurrogate(c))
                continue;
            // With a limit of 3, "abcdef" becomes "abc", a zero-width space and "def"; the
            // character that went over opens the next run. m_unbroken outlives the call, so a run
            // spread over several styles counts as one.
            put(QStringView(clean).mid(from, i - from), use);
            put(QStringView(&kZeroWidthSpace, 1), use);
            from = i;
            m_unbroken = 1;
            startPieceIfLong();
            if (cancelled())
                return;
            continue;
        }
        m_unbroken = 0;
        // The text waiting since from is not in m_pieceLength yet: 6 put and 4 waiting reach a
        // limit of 10. Blocks are cut only where a line may break, so one can run past the limit.
        if (m_pieceLength + (i + 1 - from) >= m_limits.maxBlockLength) {
            put(QStringView(clean).mid(from, i + 1 - from), use);
            from = i + 1;
            startPieceIfLong();
            if (cancelled())
                return;
        }
    }
    put(QStringView(clean).mid(from), use);
}

// Called right after a break opportunity.
void LayoutBounds::startPieceIfLong()
{
    if (m_pieceLength >= m_limits.maxBlockLength) {
        m_pieces.emplace_back();
        m_pieceLength = 0;
    }
}

void LayoutBounds::put(QStringView text, const TextStyle &style)
{
    if (text.isEmpty())
        return;
    // The separator waits until something follows it. Clearing the flag first stops the nested
    // call from writing another.
    if (m_separatorDue) {
        m_separatorDue = false;
        put(QStringView(&kLineSeparator, 1), m_heldMark);
    }
    if (m_pieces.empty())
        m_pieces.emplace_back();
    std::vector<Run> &runs = m_pieces.back().runs;
    if (runs.empty() || runs.back().style != style)
        runs.push_back({QString(), style});
    runs.back().text.append(text);
    m_pieceLength += text.size();
    m_chars += text.size();
}

void LayoutBounds::endParagraph(const ParagraphStyle &paragraph, const TextStyle &mark)
{
    if (m_heldHigh) {
        const char16_t unpaired = std::exchange(m_heldHigh, 0);
        appendWhole(QStringView(&unpaired, 1), mark); // replaced
    }
    // Only cleaned text counts here, not the separators and zero-width spaces that put adds.
    const bool empty = m_paragraphChars == 0;
    m_paragraphChars = 0;
    m_unbroken = 0;
    if (!empty)
        m_emptyRun = 0;
    else if (++m_emptyRun > m_limits.maxEmptyRun)
        return;

    // Paragraphs joined to a held one take on the style of the first.
    if (!m_holding) {
        m_heldParagraph = paragraph;
        m_heldMark = mark;
        m_heldMark.halfPoints =
            mark.halfPoints == 0
                ? 0
                : std::clamp(mark.halfPoints, m_limits.minHalfPoints, m_limits.maxHalfPoints);
    } else if (m_separatorDue) {
        // An empty paragraph while holding: its line, then the next.
        m_separatorDue = false;
        put(QStringView(&kLineSeparator, 1), m_heldMark);
    }
    if (mayStartBlock()) {
        emitHeld();
        return;
    }
    m_holding = true;
    m_separatorDue = true;
}

bool LayoutBounds::mayStartBlock() const
{
    const qsizetype wanted = std::max<qsizetype>(1, qsizetype(m_pieces.size()));
    // The allowance grows with the text: with baseBlocks 100 and charsPerBlock 50, 1000 characters
    // allow 120 blocks. What is refused now is tried again, with the text that joined it, at a
    // later endParagraph.
    return m_blocks + wanted <= m_limits.baseBlocks + m_chars / m_limits.charsPerBlock;
}

void LayoutBounds::emitHeld()
{
    if (m_pieces.empty())
        m_pieces.emplace_back();
    for (size_t i = 0; i < m_pieces.size() && !cancelled(); ++i) {
        Block &piece = m_pieces[i];
        piece.paragraph = m_heldParagraph;
        piece.mark = m_heldMark;
        // A paragraph continued in another block looks like one paragraph.
        if (i > 0) {
            piece.paragraph.firstIndent = 0;
            piece.paragraph.spaceBefore = 0;
        }
        if (i + 1 < m_pieces.size())
            piece.paragraph.spaceAfter = 0;
        const double height = estimatedHeight(piece);
        // A piece that does not fit drops the pieces after it too, and m_full tells finish to add
        // the note.
        if (m_height + height > double(m_limits.maxHeight)) {
            m_full = true;
            break;
        }
        m_height += height;
        m_target.appendBlock(piece);
        ++m_blocks;
    }
    m_pieces.clear();
    m_pieceLength = 0;
    m_holding = false;
    m_separatorDue = false;
}

// Lines of the block's largest size, wrapped at half an em a character, a
// line separator starting another, with the paragraph's spacing. Rough, but
// it grows as Qt's height does with every way a file can make a page tall.
double LayoutBounds::estimatedHeight(const Block &block) const
{
    const auto sizeOf = [this](const TextStyle &style) {
        return style.halfPoints != 0 ? style.halfPoints : m_limits.defaultHalfPoints;
    };
    int halfPoints = block.runs.empty() ? sizeOf(block.mark) : 0;
    qsizetype chars = 0;
    qsizetype separators = 0;
    for (const Run &run : block.runs) {
        halfPoints = std::max(halfPoints, sizeOf(run.style));
        chars += run.text.size();
        separators += run.text.count(QChar(kLineSeparator));
    }
    const double size = halfPoints / 2.0;
    const ParagraphStyle &paragraph = block.paragraph;
    double line = 1.2 * size;
    // A multiple counts in 240ths, so 360 gives one and a half lines. Otherwise the unit is a
    // twentieth of a point: -240 sets exactly 12 points whatever the font, while a positive value
    // only sets a minimum.
    if (paragraph.lineMultiple)
        line *= std::abs(paragraph.lineSpacing) / 240.0;
    else if (paragraph.lineSpacing < 0)
        line = -paragraph.lineSpacing / 20.0;
    else
        line = std::max(line, paragraph.lineSpacing / 20.0);
    const double indents =
        (std::max(0, paragraph.leftIndent) + std::max(0, paragraph.rightIndent)) / 20.0;
    // At least one character size wide, so that large indents cannot turn the divisor negative.
    const double width = std::max(size, m_limits.assumedWidth - indents);
    // At 12 points, 100 characters take 600 points; on a width of 500 that is one wrap, so two
    // lines.
    const double lines = 1.0 + double(separators) + std::floor(double(chars) * size / 2 / width);
    return lines * line +
           (std::max(0, paragraph.spaceBefore) + std::max(0, paragraph.spaceAfter)) / 20.0;
}

QString LayoutBounds::cutNote()
{
    return QCoreApplication::translate(
        "purgely::rtf::LayoutBounds",
        "[The rest of this document is not shown: it is too long to lay out.]");
}

void LayoutBounds::finish()
{
    // What is held goes out even when mayStartBlock refused it: the block allowance joins
    // paragraphs but drops no text.
    if (!m_full && (m_holding || !m_pieces.empty()))
        emitHeld();
    if (!m_full || m_target.cancelled())
        return;
    Block note;
    note.runs.push_back({cutNote(), TextStyle{}});
    m_target.appendBlock(note);
}

} // namespace purgely::rtf
