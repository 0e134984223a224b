#pragma once

class QLineEdit;
class QWidget;

namespace purgely {

// The masked box a password is typed into, at the prompt and in the password
// dialog alike: each character shown as "*", at most nine of them.
QLineEdit *makePasswordBox(QWidget *parent, const char *name, int left, int top, int width,
                           int height);

} // namespace purgely
