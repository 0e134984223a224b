/*
 * Tests file names against a semicolon-separated list of patterns, ignoring case. The constructor
 * sorts the patterns into plain names, endings such as "*.ext", a lone "*" and the remaining
 * wildcards; matches() then tries the cheap hash lookups before the character-by-character
 * matcher. Names and endings are held as case-folded text and, where possible, as ASCII bytes too,
 * so that an ASCII name needs no Unicode conversion for them. After construction, matching only
 * reads these tables.
 */
#include "core/fs/wildcard.h"

#include <algorithm>

namespace purgely {

namespace {

uchar foldAscii(uchar c)
{
    return c >= 'A' && c <= 'Z' ? uchar(c + ('a' - 'A')) : c;
}

// The classic matcher for "*" and "?": on a mismatch after a "*", the star
// takes one more character and the rest is tried again. Linear for patterns
// with one star, which covers the usual "*.ext".
template <class Char, class Fold>
bool globMatch(const Char *pattern, qsizetype patternSize, const Char *name, qsizetype nameSize,
               Fold fold)
{
    // The pattern must be folded already; only the name passes through fold. With "a*b?" and
    // "abcbd", the star first takes nothing and "b?" matches "bc", but "bd" is left over; the star
    // then grows to "bc" and "b?" matches the end.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < nameSize) {
        // The star is tested before the plain comparison, or a "*" in the name would match it as
        // an ordinary character.
        if (p < patternSize && pattern[p] == Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < patternSize && (pattern[p] == Char('?') || pattern[p] == fold(name[n]))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match nothing at all, so "a*" accepts "a".
    while (p < patternSize && pattern[p] == Char('*'))
        ++p;
    return p == patternSize;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

// Whole code points rather than UTF-16 units, so that "?" stands for one character even outside
// the basic plane.
QList<uint> foldedCharacters(const QString &text)
{
    return text.toCaseFolded().toUcs4();
}

} // namespace

// Endings are grouped by length, so a name costs one lookup per length: "*.o;*.c;*.txt" makes two
// groups, of lengths 2 and 4.
template <class Text> void WildcardList::Literals<Text>::addSuffix(const Text &text)
{
    for (Suffixes<Text> &group : suffixes) {
        if (group.length == text.size()) {
            group.texts.insert(text);
            return;
        }
    }
    suffixes.append({text.size(), {text}});
}

template <class Text> bool WildcardList::Literals<Text>::matches(const Text &foldedName) const
{
    if (names.contains(foldedName))
        return true;
    for (const Suffixes<Text> &group : suffixes) {
        // last() requires at least that many characters, so the length is checked first.
        if (foldedName.size() >= group.length &&
            group.texts.contains(foldedName.last(group.length)))
            return true;
    }
    return false;
}

WildcardList::WildcardList(const QString &patterns)
{
    for (const QString &part : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        // Set only by a pattern with some text: a list of blanks and semicolons stays empty and
        // matches nothing.
        m_empty = false;
        const QString folded = text.toCaseFolded();
        // "*.tmp" becomes the ending ".tmp". A lone "*" is left out here to reach the match-all
        // case below, and "*a*.tmp" still has a star after the first and becomes a wildcard.
        const bool suffix = folded.startsWith(QLatin1Char('*')) && folded.size() > 1;
        const QString literal = suffix ? folded.mid(1) : folded;
        if (!literal.contains(QLatin1Char('*')) && !literal.contains(QLatin1Char('?'))) {
            const QByteArray utf8 = literal.toUtf8();
            if (suffix) {
                // The text table takes every ending, since "*.txt" must also match a name with
                // accents; the byte table takes only those an ASCII name could have.
                m_text.addSuffix(literal);
                if (isAscii(utf8))
                    m_ascii.addSuffix(utf8);
            } else {
                m_text.names.insert(literal);
                if (isAscii(utf8))
                    m_ascii.names.insert(utf8);
            }
            continue;
        }
        if (folded == QStringLiteral("*")) {
            m_matchesAll = true;
            continue;
        }
        Pattern pattern;
        pattern.folded = foldedCharacters(text);
        const QByteArray utf8 = text.toUtf8();
        // A pattern that is not ASCII leaves its byte form empty, which matches() takes as the
        // sign to use the code points.
        if (isAscii(utf8)) {
            pattern.ascii.resize(utf8.size());
            std::transform(utf8.begin(), utf8.end(), pattern.ascii.begin(),
                           [](char c) { return char(foldAscii(uchar(c))); });
        }
        m_wildcards.append(std::move(pattern));
    }
}

bool WildcardList::matchesLiterals(QByteArrayView name, bool asciiName) const
{
    if (asciiName) {
        // Case-folded text that is ASCII is ASCII folded: bytes will do.
        QByteArray folded(name.size(), Qt::Uninitialized);
        std::transform(name.begin(), name.end(), folded.begin(),
                       [](char c) { return char(foldAscii(uchar(c))); });
        return m_ascii.matches(folded);
    }
    return m_text.matches(QString::fromUtf8(name).toCaseFolded());
}

bool WildcardList::matches(QByteArrayView name) const
{
    if (m_empty)
        return false;
    if (m_matchesAll)
        return true;
    const bool asciiName = isAscii(name);
    if (matchesLiterals(name, asciiName))
        return true;
    QList<uint> foldedName; // made only when a name or pattern needs it
    for (const Pattern &pattern : m_wildcards) {
        if (asciiName && !pattern.ascii.isEmpty()) {
            const auto *p = reinterpret_cast<const uchar *>(pattern.ascii.constData());
            const auto *n = reinterpret_cast<const uchar *>(name.data());
            if (globMatch(p, pattern.ascii.size(), n, name.size(),
                          [](uchar c) { return foldAscii(c); }))
                return true;
            // For an ASCII name and pattern the folded code points would give the same answer, so
            // they are not tried.
            continue;
        }
        if (foldedName.isEmpty())
            foldedName = foldedCharacters(QString::fromUtf8(name));
        if (globMatch(pattern.folded.constData(), pattern.folded.size(), foldedName.constData(),
                      foldedName.size(), [](uint c) { return c; }))
            return true;
    }
    return false;
}

} // namespace purgely
