#pragma once

#include <QByteArrayView>

class QTextDocument;

namespace purgely {

// True when the bytes announce themselves as rich text.
bool isRtf(QByteArrayView bytes);

// Replaces the document's content with the laid-out text of an RTF document:
// paragraphs and line breaks, bold, italic, underline, strike, font face and
// size, colours, alignment, indents and tab stops, list markers as Word and
// WordPad write them, characters in the document's code page and as Unicode.
// Pictures, objects, headers and footers, document information and unknown
// destinations are left out. Tables show as one paragraph per row with the
// cells apart by tabs.
//
// Any bytes are accepted: the reader never fails, takes time linear in the
// input, and keeps its own memory bounded by the input however deeply groups
// are nested. Reading ends where the outermost group closes, or at the end of
// the input for a truncated document.
void readRtf(QByteArrayView rtf, QTextDocument &document);

} // namespace purgely
