#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

namespace purgely {

// The windows are laid out to the twip for their English texts. A translated
// text may need more room: these measure each control's text with the
// control's own font against the room the control gives it, and make the
// room where it is missing. A text that fits leaves its control as it is, so
// the English layout never changes.

// A control whose text does not fit: what the text needs, and what it has.
struct TextMisfit
{
    QWidget *control;
    QString text;
    QSize needed;
    QSize room;
};

// Every control of the window (labels, buttons, check boxes, option buttons,
// group box titles) whose text is cut or runs out of it.
QList<TextMisfit> textMisfits(const QWidget *window);

// Gives each text that does not fit its room: a label wraps, then a label or
// a wrapping check box or option button grows downwards, moving what lies
// below it in the same parent down as far, and every parent up to the window
// grows with it. A push button or a group box title that does not fit is
// left as it is: its text must be made to fit.
void fitTexts(QWidget *window);

// The name of the property a control sets when its caption wraps within its
// width (the wrapping check boxes and option buttons).
inline constexpr const char *WrapsTextProperty = "purgelyWrapsText";

} // namespace purgely
