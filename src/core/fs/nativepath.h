#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace purgely {

// File names are bytes on Linux and need not be valid UTF-8. Paths are kept
// as the exact bytes the file system gave, so that a file is always reached by
// the name it was found under; text made from them is for showing only.

// The readable form of a path or name: valid UTF-8 as it is, and every byte
// that is not part of valid UTF-8, or is a control character, as \xHH.
// Distinct names that differ only in such bytes stay distinct on screen.
QString displayPath(QByteArrayView path);

// The path of a name inside a folder: a separator is added unless the
// folder's path already ends with one ("/" + "x.tmp" is "/x.tmp").
QByteArray childPath(QByteArrayView folder, QByteArrayView name);

// The path a text typed or shown stands for, in the file system's encoding.
QByteArray pathFromText(const QString &text);

// The folder above a path, without a trailing separator except at the root;
// empty for the root itself.
QByteArray parentPath(QByteArrayView path);

// Compares two names or paths for sorting: letters without regard to case,
// then, for names equal that way, by their exact bytes so that the order is
// total and stable. Negative, zero or positive as for memcmp.
int compareNames(QByteArrayView a, QByteArrayView b);

inline bool nameLess(QByteArrayView a, QByteArrayView b)
{
    return compareNames(a, b) < 0;
}

// A path kept in pieces (a folder's path, a separator, a name), compared as
// the pieces joined would be, without joining them.
struct PathPieces
{
    QByteArrayView folder;
    QByteArrayView separator;
    QByteArrayView name;
};
int compareNames(const PathPieces &a, const PathPieces &b);

} // namespace purgely
