#pragma once

class QWidget;

namespace purgely {

// Gives the keyboard back to a window of the program, as a window manager
// does when the window in front of it goes. Where no window manager runs, the
// display's focus reverts to nothing when a window closes, and Qt's own
// request carries a time older than that change, so the display ignores it;
// there the window is given the focus directly. With a window manager, or
// when another window holds the focus, only Qt's request is made.
void giveKeyboardFocus(QWidget *window);

namespace detail {
// The platform's part of the above, after Qt's own request.
void focusWhereNobodyHasIt(QWidget *window);
} // namespace detail

} // namespace purgely
