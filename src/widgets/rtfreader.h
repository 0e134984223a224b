#pragma once

#include "core/rtf/layoutbounds.h"

#include <QByteArrayView>
#include <QStringView>

class QTextDocument;

namespace purgely {

// True when the bytes announce themselves as rich text.
bool isRtf(QByteArrayView bytes);

// Replace the document's content with an RTF document as core/rtf reads it,
// or with plain text one line a paragraph, within the layout limits: the
// document costs time and memory in proportion to its text when laid out.
void readRtf(QByteArrayView rtf, QTextDocument &document, rtf::LayoutLimits limits = {});
void readPlainText(QStringView text, QTextDocument &document, rtf::LayoutLimits limits = {});

} // namespace purgely
