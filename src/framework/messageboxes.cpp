#include "framework/messageboxes.h"

#include <QMessageBox>

namespace purgely {

MsgAnswer QtMessageBoxes::showMessage(const QString &text, MsgCode code, const QString &title)
{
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
