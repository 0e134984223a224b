#pragma once

#include "core/rtf/layoutbounds.h"

#include <QByteArrayView>
#include <QStringView>

#include <atomic>

class QTextDocument;

namespace purgely {

// True when the bytes announce themselves as rich text.
bool isRtf(QByteArrayView bytes);

// Replace the document's content with an RTF document as core/rtf reads it,
// or with plain text one line a paragraph, within the layout limits: the
// document costs time and memory in proportion to its text when laid out.
// Once *cancel is set (from any thread) the reading stops soon after and the
// document is left unfinished.
void readRtf(QByteArrayView rtf, QTextDocument &document, rtf::LayoutLimits limits = {},
             const std::atomic_bool *cancel = nullptr);
void readPlainText(QStringView text, QTextDocument &document, rtf::LayoutLimits limits = {},
                   const std::atomic_bool *cancel = nullptr);

} // namespace purgely
