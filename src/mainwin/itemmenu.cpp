/*
 * Gives buttons a context menu without subclassing them. attach() links a button to its item and
 * installs this object as event filter; eventFilter() catches the mouse and keyboard requests,
 * looks the item up and calls popUp(), which builds a fresh menu each time. The entries open
 * windows through the registry.
 */
#include "mainwin/itemmenu.h"

#include "framework/windownames.h"

#include "core/cleanitem.h"
#include "framework/windowregistry.h"
#include "framework/windowroles.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

namespace purgely {

namespace {

bool asksForMenu(const QKeyEvent &key)
{
    // The keypad flag only tells where a key sits, so it is dropped before the exact comparison.
    // Ctrl+Shift+F10 still does not match.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

} // namespace

ItemMenu::ItemMenu(WindowRegistry &windows, CaptionOf captionOf, QObject *parent)
    : QObject(parent), m_windows(windows), m_captionOf(std::move(captionOf))
{
}

void ItemMenu::attach(QAbstractButton *box, const CleanItem &item)
{
    // Only the item's address is kept, so the item must outlive this object. Attaching the same
    // box again replaces its item.
    m_items.insert(box, &item);
    box->installEventFilter(this);
}

bool ItemMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Gives null for an object that was never attached; its events pass on untouched.
    const CleanItem *item = m_items.value(watched);
    auto *box = qobject_cast<QWidget *>(watched);
    if (!item || !box)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ContextMenu) {
        // The mouse's menu opens where it was clicked, the keyboard's below
        // the box (the platform reports the Menu key this way too).
        auto *asked = static_cast<QContextMenuEvent *>(event);
        popUp(*item, asked->reason() == QContextMenuEvent::Mouse
                         ? asked->globalPos()
                         : box->mapToGlobal(box->rect().bottomLeft()));
        // Stops the event here, so neither the box nor its parents answer the same request again.
        return true;
    }
    if (event->type() == QEvent::KeyPress && asksForMenu(*static_cast<QKeyEvent *>(event))) {
        popUp(*item, box->mapToGlobal(box->rect().bottomLeft()));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ItemMenu::popUp(const CleanItem &item, const QPoint &where)
{
    auto *menu = new QMenu(qobject_cast<QWidget *>(parent()));
    menu->setObjectName(QStringLiteral("mnuItem"));
    // popup() returns at once, so the menu must live on the heap and delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString caption = m_captionOf(item);
    menu->setAccessibleName(tr("Menu of %1").arg(caption));
    QAction *preview = menu->addAction(tr("&Preview..."));
    preview->setObjectName(QStringLiteral("mnuPreview"));
    // The caption is copied because the local is gone when the entry is chosen; the item is held
    // by reference and must still exist then.
    connect(preview, &QAction::triggered, this,
            [this, &item, caption] { showItemPreview(m_windows, item, caption); });
    QAction *history = menu->addAction(tr("&History..."));
    history->setObjectName(QStringLiteral("mnuHistory"));
    history->setShortcut(historyKeys());
    connect(history, &QAction::triggered, this,
            [this] { m_windows.show(QString::fromLatin1(WindowName::History)); });
    // Places the menu so that the preview entry lies at the given point.
    menu->popup(where, preview);
}

QKeySequence ItemMenu::historyKeys()
{
    return QKeySequence(Qt::CTRL | Qt::Key_H);
}

} // namespace purgely
