#pragma once

#include <QListView>

namespace purgely {

// A list view whose rows are filled only while it can be seen. A control
// that a walk moves through many folders while it lies in a hidden panel
// then does no work for the screen at all, and catches up when shown.
class LazyListView : public QListView
{
    Q_OBJECT
public:
    using QListView::QListView;

protected:
    // True when the rows show the present state.
    bool isFilled() const { return !m_stale; }
    // Fills the rows from the control's present state.
    virtual void fillView() = 0;
    // The state changed: fill now when visible, else when next shown.
    void markStale();

    void showEvent(QShowEvent *event) override;

private:
    bool m_stale = true;
};

} // namespace purgely
