#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QAbstractButton;
class QKeySequence;
class QMenu;
class QPoint;

namespace purgely {

struct CleanItem;
class WindowRegistry;

// The menu of the main window's clean-up items: a right-click on an item's
// box or caption, or the Menu key or Shift+F10 while its box has the focus.
// Its entries: "&Preview..." opens the item's preview, "&History..." the
// record of clean-up runs. A box that is locked by the clean mode still has
// its menu: neither removes anything.
class ItemMenu : public QObject
{
    Q_OBJECT
public:
    // The item's name as the user sees it now.
    using CaptionOf = std::function<QString(const CleanItem &)>;

    ItemMenu(WindowRegistry &windows, CaptionOf captionOf, QObject *parent);

    void attach(QAbstractButton *box, const CleanItem &item);

    // The keys that open the history, in the menu and in the main window.
    static QKeySequence historyKeys();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUp(const CleanItem &item, const QPoint &where);

    WindowRegistry &m_windows;
    CaptionOf m_captionOf;
    QHash<QObject *, const CleanItem *> m_items;
};

} // namespace purgely
