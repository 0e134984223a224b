#include "info/clickarea.h"

#include <QApplication>
#include <QMouseEvent>

namespace purgely {

ClickArea::ClickArea(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ClickArea::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

// A click ends with its release, which comes once per click, also for the
// second click of a pair that Qt reports as a double click.
void ClickArea::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const bool inRow =
        m_sinceLast.isValid() && m_sinceLast.elapsed() <= QApplication::doubleClickInterval();
    m_clicks = inRow ? m_clicks + 1 : 1;
    m_sinceLast.start();
    emit clicked(m_clicks);
}

} // namespace purgely
