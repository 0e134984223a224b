#pragma once

#include <QIcon>
#include <QImage>

namespace purgely {

// Reads one of the program's own pictures. Its format is told by its suffix:
// left to guess, Qt would load every image plugin to ask each one first.
QImage readPicture(const QString &resource);
// The picture scaled smoothly to a size. A copy scaled to the size it is shown
// at on a screen of 96 dpi, <name>-<width>x<height>.<suffix>, is read when it
// fits, rather than decoding the whole picture only to shrink it.
QImage readPicture(const QString &resource, QSize size);

// The filing cabinet with the green arrow, for every window of the program.
QIcon programIcon();

} // namespace purgely
