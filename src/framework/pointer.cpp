/*
 * Gives a widget one of the program's pointer shapes as a Qt cursor; Default drops the widget's
 * own cursor, so its parent's shows again.
 */
#include "framework/pointer.h"

#include <QWidget>

namespace purgely {

void setPointer(QWidget *widget, Pointer shape)
{
    switch (shape) {
    case Pointer::Default:
        widget->unsetCursor();
        break;
    case Pointer::Arrow:
        widget->setCursor(Qt::ArrowCursor);
        break;
    case Pointer::Hourglass:
        widget->setCursor(Qt::WaitCursor);
        break;
    case Pointer::IBeam:
        widget->setCursor(Qt::IBeamCursor);
        break;
    }
}

} // namespace purgely
