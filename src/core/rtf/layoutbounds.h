#pragma once

#include "core/rtf/rtfstyle.h"

#include <vector>

namespace purgely::rtf {

// What a text layout can be given without a cost out of proportion to the
// text. Qt's line breaking is quadratic in a run without a break
// opportunity, a block is laid out in one go however long it is, every block
// costs its own layout whatever its text, and glyphs at hundreds of points
// take a time of their own.
struct LayoutLimits
{
    int minHalfPoints = 2;          // 1 point
    int maxHalfPoints = 288;        // 144 points: a title, never more than a line a word
    int maxUnbrokenRun = 200;       // characters, then a zero-width break opportunity
    int maxBlockLength = 16 * 1024; // characters, then a block is continued in another
    int maxEmptyRun = 8;            // empty paragraphs in a row that are kept
    int baseBlocks = 1024;          // blocks allowed whatever the text ...
    int charsPerBlock = 16;         // ... and one more for each this many characters
    // Qt's layout of a document taller than about eight million pixels holds
    // the program for minutes. The height is estimated as the blocks go by,
    // for text assumedWidth points wide (narrower than a help window at its
    // smallest usual size) and text of the default size taken as
    // defaultHalfPoints; past maxHeight the rest is left out with a note.
    qint64 maxHeight = 3'000'000; // points: four million pixels at 96 dots an inch
    int assumedWidth = 300;       // points
    int defaultHalfPoints = 24;   // 12 points
};

// Stands between a reader and the document it builds, and keeps what reaches
// the layout within the limits, without changing what an ordinary document
// shows:
// - font sizes are clamped;
// - a zero-width space ends each run of maxUnbrokenRun characters that has no
//   break opportunity, so that such a line wraps there;
// - a paragraph longer than maxBlockLength goes on in another block, split
//   after a break opportunity;
// - empty paragraphs past maxEmptyRun in a row are left out;
// - past the allowance of blocks, paragraphs end in line separators inside
//   one block until the text has earned more blocks;
// - past maxHeight of estimated height the reading stops, and finish() ends
//   the document with a note that the rest is not shown.
// Blocks reach the target whole; finish() hands on what is still held.
class LayoutBounds : public TextSink
{
public:
    explicit LayoutBounds(BlockSink &target, LayoutLimits limits = {});

    void appendText(QStringView text, const TextStyle &style) override;
    void endParagraph(const ParagraphStyle &paragraph, const TextStyle &mark) override;
    // The target's, so that a cancelled build stops within a block's length
    // of text, however long the paragraph.
    // Also true once the height allowance is spent: the rest is not read.
    bool cancelled() const override { return m_full || m_target.cancelled(); }
    void finish();
    // The note that ends a document cut for its height.
    static QString cutNote();

private:
    void appendWhole(QStringView text, const TextStyle &style);
    void put(QStringView text, const TextStyle &style);
    void startPieceIfLong();
    bool mayStartBlock() const;
    void emitHeld();
    double estimatedHeight(const Block &block) const;

    BlockSink &m_target;
    LayoutLimits m_limits;
    std::vector<Block> m_pieces; // the paragraph held, in blocks of bounded length
    bool m_holding = false;      // whether m_pieces holds paragraphs already ended
    bool m_separatorDue = false; // a held paragraph ended and text follows it
    ParagraphStyle m_heldParagraph;
    TextStyle m_heldMark;
    qsizetype m_paragraphChars = 0;
    qsizetype m_pieceLength = 0;
    qsizetype m_chars = 0;
    qsizetype m_blocks = 0;
    int m_unbroken = 0;
    int m_emptyRun = 0;
    double m_height = 0;     // points, estimated, of the blocks handed on
    bool m_full = false;     // the height allowance is spent
    char16_t m_heldHigh = 0; // a high surrogate waiting for its low half
};

} // namespace purgely::rtf
