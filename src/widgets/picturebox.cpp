#include "widgets/picturebox.h"

#include <QMouseEvent>

namespace purgely {

PictureBox::PictureBox(const QString &resource, bool stretch, QWidget *parent) : QLabel(parent)
{
    setPixmap(QPixmap(resource));
    setScaledContents(stretch);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit pointerMoved();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A click is a press and release over the picture with the left button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace purgely
