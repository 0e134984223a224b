#pragma once

#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace purgely {

// How assistive technology (screen readers, through QAccessible and AT-SPI)
// sees the program's windows and the controls that Qt alone would get wrong.
// The interfaces are handed out by a factory that the first window installs.

// What a screen reader announces a top-level window as.
enum class WindowKind
{
    Frame,  // a main window of its own: the main window, the finder, the splash
    Dialog, // a window that asks or tells something and then goes away
};

// Installs the factory; later calls do nothing.
void installAccessibility();

// A control that answers clicks but takes no focus (a picture that acts as a
// button) is exposed as a push button whose Press runs `press`, exactly what
// a click runs. It stays out of the tab order.
void exposeAsButton(QWidget *control, std::function<void()> press);

// A control that only repeats what another one already says to the reader
// (a second face of the same button) is left out of its window's children.
void hideFromScreenReaders(QWidget *control);
bool isHiddenFromScreenReaders(const QWidget *control);

// Names a field or list after the label a sighted user reads beside it, and
// makes the label its buddy, so that the label's access key reaches it too.
void labelControl(QLabel *label, QWidget *control);

// A label's text as it is read: without its access key mark or a closing colon.
QString spokenLabel(const QString &caption);

} // namespace purgely
