#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QWidget;

namespace purgely {

// Window and control places are given in twips; at 96 dpi a pixel is 15 twips.
// Qt scales the whole on high-dpi screens, so this stays a fixed ratio.
constexpr int twips(int value)
{
    return (value + 7) / 15;
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return {twips(left), twips(top), twips(width), twips(height)};
}

// Arial is asked for by name; on Linux fontconfig answers with the metric
// compatible Liberation Sans.
QFont arialFont(qreal points = 8.25, bool bold = false);

enum class Border
{
    None,
    FixedSingle,
    FixedDialog,
    Sizable
};

struct WindowFrame
{
    Border border = Border::FixedSingle;
    bool minimizeButton = false;
    bool closeBox = true; // with the system menu: the control box
    bool inTaskbar = false;
};

// Where a window goes on the available part of a screen: where it was asked
// to when it fits, else moved the least distance that brings it on. A window
// larger than the screen keeps its top-left corner, where its title and close
// box are, on it.
QRect fitOnScreen(const QRect &window, const QRect &available);

// Gives a top-level window its decoration and fixes its client area, as
// twipsRect() gives it: the top-left corner is that of the client area, not of
// the frame around it. The area is kept on the screen it lies on (fitOnScreen).
void placeWindow(QWidget *window, const WindowFrame &frame, const QRect &clientArea);

// A window whose client area, at its laid-out size, cannot fit the available
// part of its screen (a small screen, a large scale factor) opens no larger
// than that part, and its controls move into a scroll area that fills it, so
// that every control can still be reached: by scrolling, or by the keyboard,
// which scrolls the control that takes the focus into view. A window that
// fits is left exactly as it is laid out. Done once, as the window is first
// shown, when its controls are made.
void fitClientAreaOnScreen(QWidget *window);

// Sets the tab order: each widget is followed by the next one.
void chainTabOrder(const QList<QWidget *> &widgets);

// Names a control after its role and puts it at a place given in twips.
template <class Control>
Control *placeControl(Control *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twipsRect(left, top, width, height));
    return control;
}

} // namespace purgely
