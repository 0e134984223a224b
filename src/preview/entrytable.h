#pragma once

#include <QTableView>

namespace purgely {

// The preview's list of entries: a flat table of rows of one height, a
// column that takes the room there is and one of a fixed width. A tree view
// lays out every row again at each change of the model, which on a listing
// of millions of rows holds the window for longer than a frame at every
// batch; a table with rows of one fixed height only lays out what it shows.
//
// It moves and reads like a list: Home and End go to the first and last
// row, Tab leaves the list, and the current cell is always the one that
// holds the row's tick, so that Space ticks the row wherever it was clicked.
class EntryTable : public QTableView
{
    Q_OBJECT
public:
    EntryTable(int tickColumn, QWidget *parent);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    // Rows as high as a row with a tick and a line of text, in the list's
    // font and style.
    void fitRowsToFont();

    int m_tickColumn;
};

} // namespace purgely
