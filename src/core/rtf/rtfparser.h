#pragma once

#include "core/rtf/rtfstyle.h"

#include <QByteArrayView>

namespace purgely::rtf {

// True when the bytes announce themselves as rich text.
bool isRtf(QByteArrayView bytes);

// Reads an RTF document and hands its text to the sink: paragraphs and line
// breaks, bold, italic, underline, strike, font face and size, colours,
// alignment, indents and tab stops, list markers as Word and WordPad write
// them, characters in the document's code page and as Unicode. Pictures,
// objects, headers and footers, document information and unknown
// destinations are left out. Tables come as one paragraph per row with the
// cells apart by tabs.
//
// Any bytes are accepted: reading never fails, takes time linear in the
// input, and keeps its own memory bounded by the input however deeply groups
// are nested. Reading ends where the outermost group closes, or at the end of
// the input for a truncated document; the sink then has its last paragraph.
// A sink that is cancelled is given nothing more after the current token.
void parseRtf(QByteArrayView rtf, TextSink &sink);

} // namespace purgely::rtf
