#include "widgets/picturebox.h"

#include "widgets/pictures.h"

#include <QMouseEvent>

namespace purgely {

PictureBox::PictureBox(const QString &resource, bool stretch, QWidget *parent)
    : QLabel(parent), m_resource(resource), m_stretch(stretch)
{
    if (!stretch)
        setPixmap(QPixmap::fromImage(readPicture(resource)));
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

// A stretched picture is scaled once for the size it is shown at, as a label
// with scaled contents would scale it, and the whole picture is not kept: the
// sky over the toolbar is 640 x 480 pixels shown in a few dozen.
void PictureBox::stretchToSize()
{
    const qreal ratio = devicePixelRatio();
    QPixmap shown = QPixmap::fromImage(readPicture(m_resource, size() * ratio));
    shown.setDevicePixelRatio(ratio);
    setPixmap(shown);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (m_stretch)
        stretchToSize();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    // Moved to a screen of another pixel density: scaled anew for it.
    if (m_stretch && pixmap().devicePixelRatio() != devicePixelRatio())
        stretchToSize();
    QLabel::paintEvent(event);
}

} // namespace purgely
