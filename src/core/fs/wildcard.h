#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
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
class WildcardList
{
public:
    WildcardList() = default;
    explicit WildcardList(const QString &patterns);

    bool isEmpty() const { return m_patterns.isEmpty(); }
    // A bare file name as the file system gives it (bytes, UTF-8 expected).
    bool matches(QByteArrayView name) const;

private:
    struct Pattern
    {
        QByteArray ascii;   // folded to lower case; set when the pattern is ASCII
        QList<uint> folded; // case-folded characters, for every pattern
    };
    QList<Pattern> m_patterns;
};

} // namespace purgely
