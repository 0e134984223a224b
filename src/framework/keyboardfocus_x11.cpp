#include "framework/keyboardfocus.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace purgely::detail {

void focusWhereNobodyHasIt(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return; // another platform plugin (offscreen, Wayland)

    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    if (!focus)
        return;
    // Nobody holds it: none, the pointer's window or a screen's root. A
    // window manager always keeps it on some window of its choice.
    bool nobody = focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        nobody = nobody || focus->focus == screens.data->root;
    }
    if (!nobody)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace purgely::detail
