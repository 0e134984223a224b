#pragma once

#include "core/rtf/rtfstyle.h"

#include <QByteArray>
#include <QString>

#include <atomic>

namespace purgely::rtf {

// A text file's bytes as text: UTF-8 where they are valid UTF-8, otherwise a
// single-byte code page, as older batch files are written. Once *cancel is
// set (from any thread) decoding stops soon after and gives an empty string.
QString decodePlainText(const QByteArray &bytes, const std::atomic_bool *cancel = nullptr);

// Hands plain text to the sink one line a paragraph, in the document's
// default look. Lines end at LF, CR LF or a lone CR. A sink that is
// cancelled is given no further line.
void parsePlainText(QStringView text, TextSink &sink);

// For display only: the text with each line longer than maxLine characters
// broken into lines of at most maxLine, after the last space where there is
// one in the line's second half, else at maxLine.
QString breakLongLines(QStringView text, qsizetype maxLine);

} // namespace purgely::rtf
