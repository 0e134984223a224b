#include "framework/messageboxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>

namespace purgely {

namespace {

// How many lines one paragraph may take before its middle is cut.
constexpr int kParagraphLines = 4;

// Makes a message fit on the screen with its buttons. A word wider than a
// line (a path has no spaces to wrap at) is cut in its middle, where a path
// says least; so is a paragraph longer than a few lines, and paragraphs past
// what the screen can hold give way to an ellipsis.
QString fitToScreen(const QString &text, const QFontMetrics &metrics, const QSize &room)
{
    // The widest a message box makes its text on a screen of this size.
    const int lineWidth = std::max(160, std::min(room.width() / 2, 500) - 40);
    // Room for the title bar, the margins and the buttons besides the text.
    const int maxLines = std::max(kParagraphLines, room.height() / metrics.lineSpacing() - 10);
    const QString ellipsis(QChar(0x2026));
    QStringList fitted;
    int linesUsed = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QStringList words = paragraph.split(QLatin1Char(' '));
        for (QString &word : words) {
            if (metrics.horizontalAdvance(word) > lineWidth)
                word = metrics.elidedText(word, Qt::ElideMiddle, lineWidth);
        }
        QString line = words.join(QLatin1Char(' '));
        if (metrics.horizontalAdvance(line) > kParagraphLines * lineWidth * 3 / 4)
            line = metrics.elidedText(line, Qt::ElideMiddle, kParagraphLines * lineWidth * 3 / 4);
        // Wrapping at words wastes part of each line; a third is ample.
        const int lines = 1 + metrics.horizontalAdvance(line) * 3 / 2 / lineWidth;
        if (linesUsed + lines > maxLines) {
            fitted.append(ellipsis);
            break;
        }
        linesUsed += lines;
        fitted.append(line);
    }
    return fitted.join(QLatin1Char('\n'));
}

} // namespace

MsgAnswer QtMessageBoxes::showMessage(const QString &text, MsgCode code, const QString &title)
{
    QMessageBox box;
    // Messages carry paths, names and stored texts: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(640, 480);
    box.setText(fitToScreen(text, QFontMetrics(box.font()), room));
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
