#pragma once

#include <QByteArrayView>

#include <string_view>

namespace purgely::rtf {

struct Token
{
    enum class Kind
    {
        End,
        GroupOpen,
        GroupClose,
        Word,    // \name with an optional number
        Symbol,  // \ and one character that is not a letter
        HexByte, // \'hh
        Text,    // a run of ordinary bytes
        Binary,  // the data of \binN
    };
    Token(Kind kindOf = Kind::End, std::string_view bytesOf = {}) : kind(kindOf), bytes(bytesOf) {}

    Kind kind;
    std::string_view bytes; // Word: the name; Text and Binary: the bytes
    bool hasParam = false;
    int param = 0;
    char symbol = 0; // Symbol: the character; HexByte: the byte
};

// Splits RTF source into tokens. Every call consumes at least one byte or
// reports the end, so reading is linear in the input. The tokens point into
// the input, which must outlive them.
class Lexer
{
public:
    explicit Lexer(QByteArrayView input);

    Token next();

private:
    Token escape();
    Token controlWord();
    Token binary(const Token &word);
    Token hexByte();

    const char *m_pos;
    const char *m_end;
};

} // namespace purgely::rtf
