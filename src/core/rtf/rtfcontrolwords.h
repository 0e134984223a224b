#pragma once

#include <cstdint>
#include <string_view>

namespace purgely::rtf {

// What a control word does; words the reader does not know are ignored.
enum class Op : std::uint8_t
{
    Ignore,
    // text
    Par,
    Char, // value: the character
    Unicode,
    UnicodeSkip,
    // character formatting
    Plain,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Hidden,
    Caps,     // value: Caps
    Vertical, // value: Vertical
    Font,
    FontSize,
    Foreground,
    Background,
    // paragraph formatting
    Pard,
    Align, // value: Alignment
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    TabType, // value: TabKind
    TabStop,
    // document
    DocumentCodePage,
    CharacterSet, // value: code page
    DefaultFont,
    // destinations
    FontTable,
    ColorTable,
    Skip,
    // inside the tables
    FontCharset,
    FontCodePage,
    FontFamily,     // value: FontFamily
    ColorComponent, // value: 0 red, 1 green, 2 blue
};

struct WordAction
{
    Op op = Op::Ignore;
    int value = 0;
};

// The action of a control word by its name.
WordAction lookUpWord(std::string_view name);

} // namespace purgely::rtf
