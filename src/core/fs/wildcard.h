#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>

namespace purgely {

// A list of file-name patterns separated by ";", as a user types it:
// "*.old;*.tmp;mscreate.dir". In a pattern "*" stands for any run of
// characters (also none) and "?" for exactly one; every other character
// stands for itself, letters without regard to case, as file names on
// Windows. Spaces around a pattern are not part of it, and empty patterns
// (";;", a trailing ";") are passed over.
//
// A list without any pattern matches nothing: an empty criteria box finds no
// file, rather than every file on the drive.
//
// Lists run to thousands of patterns. Plain names and "*" followed by plain
// text (the usual "*.ext") are looked up in hash sets, so their number costs
// nothing per name; only patterns with other wildcards are tried one by one.
class WildcardList
{
public:
    WildcardList() = default;
    explicit WildcardList(const QString &patterns);

    bool isEmpty() const { return m_empty; }
    // A bare file name as the file system gives it (bytes, UTF-8 expected).
    bool matches(QByteArrayView name) const;

private:
    struct Pattern
    {
        QByteArray ascii;   // folded to lower case; set when the pattern is ASCII
        QList<uint> folded; // case-folded characters, for every pattern
    };
    // Texts of one length that a name may end with.
    template <class Text> struct Suffixes
    {
        qsizetype length = 0;
        QSet<Text> texts;
    };
    template <class Text> struct Literals
    {
        QSet<Text> names;
        QList<Suffixes<Text>> suffixes;
        void addSuffix(const Text &text);
        bool matches(const Text &foldedName) const;
    };

    bool matchesLiterals(QByteArrayView name, bool asciiName) const;

    bool m_empty = true;
    bool m_matchesAll = false;
    // Plain names and suffixes, case-folded: those that fold to ASCII as
    // bytes, for ASCII names; all of them as text, for the other names.
    Literals<QByteArray> m_ascii;
    Literals<QString> m_text;
    QList<Pattern> m_wildcards; // the rest, tried one by one
};

} // namespace purgely
