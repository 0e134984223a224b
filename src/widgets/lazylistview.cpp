/*
 * Runs fillView() at once while the view is visible, else a single time when it is next shown.
 */
#include "widgets/lazylistview.h"

namespace purgely {

void LazyListView::markStale()
{
    m_stale = true;
    if (isVisible()) {
        m_stale = false;
        fillView();
    }
}

void LazyListView::showEvent(QShowEvent *event)
{
    if (m_stale) {
        m_stale = false;
        fillView();
    }
    QListView::showEvent(event);
}

} // namespace purgely
