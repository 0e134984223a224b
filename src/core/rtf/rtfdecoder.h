#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <map>

namespace purgely::rtf {

namespace CodePage {
inline constexpr int Windows1252 = 1252;
inline constexpr int Symbol = 42;     // Windows' number for fonts of symbols
inline constexpr int Wingdings = -42; // ours: symbol fonts whose glyphs are little pictures
} // namespace CodePage

// Turns bytes of a code page into text. Windows-1252, the common case, and
// the symbol fonts are our own tables; other code pages go through Qt and
// fall back to Windows-1252 where Qt does not know them.
class TextDecoder
{
public:
    QString decode(int codePage, QByteArrayView bytes);

private:
    QStringDecoder *decoderFor(int codePage);

    std::map<int, QStringDecoder> m_decoders;
};

// The code page of a font's character set; 0 where the document's own code
// page applies.
int codePageOfCharset(int charset);

// Text bound for a document must not carry a text document's structure marks
// (frame boundaries, object places, paragraph separators) or control
// characters, and its surrogates must pair: the text with those replaced or
// left out.
QString cleanText(QStringView text);

} // namespace purgely::rtf
