#pragma once

// The scratch folders of the helper's walk tests: their trees go past
// PATH_MAX and hold folders closed to their owner, which a removal by path
// cannot undo, so they are read and emptied through descriptors.

#include "core/fs/sweep.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

namespace purgely::test {

// The names in an open folder, "." and ".." left out.
QList<QByteArray> namesIn(int folder);

// Empties a folder through descriptors, opening the folders the tests closed.
void emptyFolder(int folder);

// A temporary folder that is emptied the way emptyFolder() does.
class Scratch
{
    QTemporaryDir m_dir;

public:
    const QByteArray path = QFile::encodeName(m_dir.path());
    // The same, every component a real folder, as the walk names it.
    QByteArray physical() const
    {
        return QFile::encodeName(QFileInfo(m_dir.path()).canonicalFilePath());
    }

    Scratch() = default;
    Scratch(const Scratch &) = delete;
    Scratch &operator=(const Scratch &) = delete;
    ~Scratch();
};

} // namespace purgely::test
