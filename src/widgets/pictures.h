#pragma once

#include <QIcon>
#include <QImage>

namespace purgely {

// Reads one of the program's own pictures. Its format is told by its suffix:
// left to guess, Qt would load every image plugin to ask each one first.
QImage readPicture(const QString &resource);

// The filing cabinet with the green arrow, for every window of the program.
QIcon programIcon();

} // namespace purgely
