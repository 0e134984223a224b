/*
 * Makes a masked line edit under the given parent and sets it up fully before returning it.
 */
#include "widgets/passwordbox.h"

#include "framework/layout.h"
#include "framework/pointer.h"

#include <QLineEdit>

namespace purgely {

namespace {
constexpr int kPasswordLength = 9;
} // namespace

QLineEdit *makePasswordBox(QWidget *parent, const char *name, int left, int top, int width,
                           int height)
{
    auto *box = placeControl(new QLineEdit(parent), name, left, top, width, height);
    box->setEchoMode(QLineEdit::Password);
    // Also cuts longer text that is pasted or set by code.
    box->setMaxLength(kPasswordLength);
    setPointer(box, Pointer::IBeam);
    return box;
}

} // namespace purgely
