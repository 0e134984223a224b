#pragma once

#include <QByteArray>
#include <QList>

namespace purgely::test {

// Builds a small tree of folders and empty files under a root, for tests of
// what lists and searches find. Paths are bytes, so names that are not valid
// UTF-8 can be made; a path ending in "/" is a folder. Parents come first.
// Returns false when anything could not be made.
bool makeTree(const QByteArray &root, const QList<QByteArray> &entries);

// A symbolic link at `link` that points to `target`.
bool makeLink(const QByteArray &target, const QByteArray &link);

bool exists(const QByteArray &path);

} // namespace purgely::test
