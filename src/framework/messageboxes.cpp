#include "framework/messageboxes.h"

#include "framework/keyboardfocus.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace purgely {

namespace {

// Without a window manager nothing hands the keyboard back once a box closes:
// the window that was active before it gets it again.
class FocusReturn
{
public:
    FocusReturn() : m_opener(QApplication::activeWindow()) {}
    ~FocusReturn() { giveKeyboardFocus(m_opener); }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<QWidget> m_opener;
};

} // namespace

MsgAnswer QtMessageBoxes::showMessage(const QString &text, MsgCode code, const QString &title)
{
    const FocusReturn focusReturn;
    QMessageBox box;
    // Messages carry paths, names and stored texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Purgely") : title);
    switch (code) {
    case MsgCode::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgCode::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgCode::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgCode::Plain:
    case MsgCode::YesNo:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (code == MsgCode::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::No ? MsgAnswer::No : MsgAnswer::Yes;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MsgAnswer::Ok;
}

} // namespace purgely
