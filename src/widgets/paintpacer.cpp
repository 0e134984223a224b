#include "widgets/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace purgely {

PaintPacer::PaintPacer(QWidget *window, int frameMs) : m_window(window), m_frameMs(frameMs)
{
    m_held.setSingleShot(true);
    connect(&m_held, &QTimer::timeout, this, &PaintPacer::requestDrawing);
    // Qt draws a window when it handles the window's update request; every
    // change of any control in it waits for that one request.
    m_window->installEventFilter(this);
}

PaintPacer::~PaintPacer()
{
    m_window->removeEventFilter(this);
    if (m_held.isActive())
        requestDrawing();
}

bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (!m_sinceDrawn.isValid() || m_sinceDrawn.elapsed() >= m_frameMs) {
        m_sinceDrawn.start();
        return false;
    }
    // Too soon: held, and asked for again once the frame is over. Until the
    // request is handled Qt asks for no other, so nothing piles up.
    if (!m_held.isActive())
        m_held.start(int(m_frameMs - m_sinceDrawn.elapsed()));
    return true;
}

void PaintPacer::requestDrawing()
{
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace purgely
