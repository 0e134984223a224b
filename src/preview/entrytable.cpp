#include "preview/entrytable.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

namespace purgely {

EntryTable::EntryTable(int tickColumn, QWidget *parent)
    : QTableView(parent), m_tickColumn(tickColumn)
{
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // A table moves between its cells with Tab; this list hands Tab on.
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView *rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The rows' height is the one fitRowsToFont() gives, not the header's
    // least, which is made for header text and its margins.
    rows->setMinimumSectionSize(0);
    fitRowsToFont();
}

QModelIndex EntryTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel *entries = model();
    const int count = entries ? entries->rowCount(rootIndex()) : 0;
    if (count == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    switch (cursorAction) {
    case MoveHome:
        return entries->index(0, m_tickColumn, rootIndex());
    case MoveEnd:
        return entries->index(count - 1, m_tickColumn, rootIndex());
    case MoveLeft:
    case MoveRight: {
        // A row is one item: the arrows scroll a row wider than the list.
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (cursorAction == MoveLeft ? -1 : 1) * bar->singleStep());
        return currentIndex();
    }
    default:
        break;
    }
    const QModelIndex to = QTableView::moveCursor(cursorAction, modifiers);
    return to.isValid() ? to.siblingAtColumn(m_tickColumn) : to;
}

void EntryTable::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // A click on another column makes the row's tick current, which Space
    // toggles and a screen reader reads with the row.
    if (current.isValid() && current.column() != m_tickColumn) {
        if (previous.isValid())
            update(previous);
        selectionModel()->setCurrentIndex(current.siblingAtColumn(m_tickColumn),
                                          QItemSelectionModel::NoUpdate);
        return;
    }
    QTableView::currentChanged(current, previous);
}

void EntryTable::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowsToFont();
}

void EntryTable::fitRowsToFont()
{
    QStyleOptionViewItem row;
    initViewItemOption(&row);
    row.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator;
    row.checkState = Qt::Checked;
    row.text = QStringLiteral("Xg");
    const int height =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height();
    // Every row takes a new height one by one: only when it changes.
    if (height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
}

} // namespace purgely
