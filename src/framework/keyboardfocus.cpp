/*
 * Activates a visible window through Qt, then runs the platform's step; null or hidden windows are
 * ignored.
 */
#include "framework/keyboardfocus.h"

#include <QWidget>

namespace purgely {

void giveKeyboardFocus(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    window->activateWindow();
    detail::focusWhereNobodyHasIt(window);
}

} // namespace purgely
