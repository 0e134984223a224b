/*
 * Cuts RTF source into tokens in one forward pass, with m_pos as the only state that moves. next()
 * handles braces and plain runs itself and hands a backslash to escape(), which picks a control
 * word, a hex byte or a single symbol. Malformed input raises no error; it gives a shorter or a
 * different token.
 */
#include "core/rtf/rtflexer.h"

#include <algorithm>
#include <climits>

namespace purgely::rtf {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Line ends count as special so that next() can drop them; a sentence broken in the source
// therefore arrives as two Text tokens.
bool isSpecial(char c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
}

} // namespace

Lexer::Lexer(QByteArrayView input) : m_pos(input.data()), m_end(input.data() + input.size()) {}

Token Lexer::next()
{
    // Line ends in the source carry no meaning.
    while (m_pos != m_end && (*m_pos == '\r' || *m_pos == '\n'))
        ++m_pos;
    if (m_pos == m_end)
        return {};
    switch (*m_pos) {
    case '{':
        ++m_pos;
        return {Token::Kind::GroupOpen};
    case '}':
        ++m_pos;
        return {Token::Kind::GroupClose};
    case '\\':
        ++m_pos;
        return escape();
    default:
        break;
    }
    const char *start = m_pos;
    while (m_pos != m_end && !isSpecial(*m_pos))
        ++m_pos;
    return {Token::Kind::Text, std::string_view(start, size_t(m_pos - start))};
}

Token Lexer::escape()
{
    // A lone backslash at the very end is reported as the end of the input.
    if (m_pos == m_end)
        return {};
    const char c = *m_pos;
    if (isLetter(c))
        return controlWord();
    ++m_pos;
    if (c == '\'')
        return hexByte();
    // A backslash before a line end is an old way of writing \par.
    if (c == '\r' || c == '\n')
        return {Token::Kind::Word, "par"};
    Token token{Token::Kind::Symbol};
    token.symbol = c;
    return token;
}

Token Lexer::controlWord()
{
    const char *start = m_pos;
    while (m_pos != m_end && isLetter(*m_pos))
        ++m_pos;
    Token token{Token::Kind::Word, std::string_view(start, size_t(m_pos - start))};
    // A minus belongs to the number only if a digit follows: \b-x is the word b and then the text
    // "-x".
    const bool negative =
        m_pos != m_end && *m_pos == '-' && m_pos + 1 != m_end && isDigit(m_pos[1]);
    if (negative)
        ++m_pos;
    if (m_pos != m_end && isDigit(*m_pos)) {
        // Every digit is consumed; the value saturates instead of overflowing.
        long long value = 0;
        // Since the value stops at INT_MAX, its negation also fits an int.
        for (; m_pos != m_end && isDigit(*m_pos); ++m_pos)
            value = std::min<long long>(value * 10 + (*m_pos - '0'), INT_MAX);
        token.hasParam = true;
        token.param = int(negative ? -value : value);
    }
    // One space delimits the word and is swallowed; a second one is text. This has to precede the
    // test for bin, whose data starts right after the delimiter.
    if (m_pos != m_end && *m_pos == ' ')
        ++m_pos;
    if (token.bytes == "bin")
        return binary(token);
    return token;
}

// The data of \binN may hold any byte, braces and backslashes included.
Token Lexer::binary(const Token &word)
{
    // A missing or negative length gives empty data, and one past the end is cut to what remains.
    const long long wanted = word.hasParam ? std::max(word.param, 0) : 0;
    const size_t length = size_t(std::min<long long>(wanted, m_end - m_pos));
    Token token{Token::Kind::Binary, std::string_view(m_pos, length)};
    m_pos += length;
    return token;
}

Token Lexer::hexByte()
{
    int value = 0;
    int digits = 0;
    // One digit is enough: \'4z gives the byte 0x04 and leaves z as text.
    for (; digits < 2 && m_pos != m_end && hexValue(*m_pos) >= 0; ++digits, ++m_pos)
        value = value * 16 + hexValue(*m_pos);
    Token token{digits ? Token::Kind::HexByte : Token::Kind::Symbol};
    token.symbol = digits ? char(value) : '\'';
    return token;
}

} // namespace purgely::rtf
