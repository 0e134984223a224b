/*
 * Opens real message boxes through QtMessageBoxes and checks their look, their size and the answer
 * they return. showMessage() holds its caller until the box is answered, so showAndAnswer() queues
 * a timer beforehand; it fires while the box is open, copies what it shows into a SeenBox and
 * presses a button. The tests compare that copy and the answer once the box has closed. One test
 * follows the message code to icon, buttons and default; the other feeds in text far too long for
 * the screen.
 */
#include "framework/messageboxes.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace purgely;

namespace {

// What the open box looked like, read while it waits for its answer.
struct SeenBox
{
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    // Stays NoButton when the box has no default button.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Taken with the window's title bar and borders, so that these must fit on the screen too.
    QRect frame;           // the box on the screen
    QRect buttonsOnScreen; // its buttons, in screen coordinates
    // What the desktop leaves free for windows, without panels or task bars.
    QRect screen;          // the screen's available room
};

// Shows a message through the real implementation; once the box is open,
// reads it and presses the button given (NoButton: the default button, as
// Enter would).
MsgAnswer showAndAnswer(const QString &text, MsgCode code, const QString &title,
                        QMessageBox::StandardButton press, SeenBox &seen)
{
    // Queued before the box opens, as nothing after showMessage() runs until it closes. The lambda
    // refers to this function's arguments, which stay alive because the function is still waiting
    // in that call.
    QTimer::singleShot(0, [&] {
        // Null when no modal widget is open, or when the open one is not a QMessageBox.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [&] { showAndAnswer(text, code, title, press, seen); });
            return;
        }
        // Everything is read before the click, because the click ends the box.
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.format = box->textFormat();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons.append(box->standardButton(button));
        if (box->defaultButton())
            seen.defaultButton = box->standardButton(box->defaultButton());
        seen.frame = box->frameGeometry();
        seen.screen = box->screen()->availableGeometry();
        // Uniting starts from an empty rectangle, which adds nothing, and ends with the smallest
        // one that holds all the buttons. Each position is mapped to the screen, since a button's
        // own coordinates count from its parent.
        for (QAbstractButton *button : box->buttons())
            seen.buttonsOnScreen |= QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        // box->button() gives null when the box lacks the button asked for. The box is then closed
        // with done(0), so that showMessage() returns and the test can fail instead of waiting
        // forever.
        QAbstractButton *target = press == QMessageBox::NoButton
                                      ? static_cast<QAbstractButton *>(box->defaultButton())
                                      : box->button(press);
        if (target)
            target->click();
        else
            box->done(0);
    });
    QtMessageBoxes boxes;
    return boxes.showMessage(text, code, title);
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void boxFollowsItsCode_data();
    void boxFollowsItsCode();
    void longTextFitsOnTheScreen_data();
    void longTextFitsOnTheScreen();
};

void TestMessageBoxes::boxFollowsItsCode_data()
{
    QTest::addColumn<MsgCode>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton; NoButton: Enter
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("expectedIcon");
    // Buttons are kept as ints, in any order; the test sorts both lists before comparing them.
    QTest::addColumn<QList<int>>("expectedButtons");
    QTest::addColumn<MsgAnswer>("expectedAnswer");

    const QList<int> ok{QMessageBox::Ok};
    // Here the press column matters: the same two buttons give Yes through the default button and
    // No through the No button.
    const QList<int> yesNo{QMessageBox::Yes, QMessageBox::No};
    // No title stands for the program's own.
    QTest::newRow("plain") << MsgCode::Plain << "" << int(QMessageBox::NoButton) << "Purgely"
                           << int(QMessageBox::NoIcon) << ok << MsgAnswer::Ok;
    QTest::newRow("stop") << MsgCode::Stop << "Error!!!" << int(QMessageBox::Ok) << "Error!!!"
                          << int(QMessageBox::Critical) << ok << MsgAnswer::Ok;
    QTest::newRow("exclamation") << MsgCode::Exclamation << "Uh-oh!" << int(QMessageBox::Ok)
                                 << "Uh-oh!" << int(QMessageBox::Warning) << ok << MsgAnswer::Ok;
    QTest::newRow("information") << MsgCode::Information << "Message" << int(QMessageBox::Ok)
                                 << "Message" << int(QMessageBox::Information) << ok
                                 << MsgAnswer::Ok;
    // Enter answers Yes: it is the default button.
    QTest::newRow("question, Enter")
        << MsgCode::YesNo << "Confirmation" << int(QMessageBox::NoButton) << "Confirmation"
        << int(QMessageBox::NoIcon) << yesNo << MsgAnswer::Yes;
    QTest::newRow("question, No") << MsgCode::YesNo << "Confirmation" << int(QMessageBox::No)
                                  << "Confirmation" << int(QMessageBox::NoIcon) << yesNo
                                  << MsgAnswer::No;
}

void TestMessageBoxes::boxFollowsItsCode()
{
    QFETCH(MsgCode, code);
    QFETCH(QString, title);
    QFETCH(int, press);
    QFETCH(QString, expectedTitle);
    QFETCH(int, expectedIcon);
    QFETCH(QList<int>, expectedButtons);
    QFETCH(MsgAnswer, expectedAnswer);

    // Text that would be markup if the box read it so.
    const QString text = QStringLiteral("Folder /home/<h1>big</h1>/<img src=x> & more");
    SeenBox seen;
    const MsgAnswer answer =
        showAndAnswer(text, code, title, QMessageBox::StandardButton(press), seen);

    QCOMPARE(answer, expectedAnswer);
    QCOMPARE(seen.title, expectedTitle);
    QCOMPARE(int(seen.icon), expectedIcon);
    QList<int> buttons;
    for (QMessageBox::StandardButton button : seen.buttons)
        buttons.append(int(button));
    // The order of the buttons in a box depends on the platform's style, so only the set is
    // compared.
    std::sort(buttons.begin(), buttons.end());
    std::sort(expectedButtons.begin(), expectedButtons.end());
    QCOMPARE(buttons, expectedButtons);
    // Only a question has a choice of default: Enter must mean Yes there.
    if (code == MsgCode::YesNo)
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
    // A text this short must come back whole, with its tags and ampersand untouched.
    QCOMPARE(seen.text, text);
    // With AutoText, Qt would guess from the tags that this is rich text and draw a heading in
    // place of the path.
    QCOMPARE(seen.format, Qt::PlainText);
}

void TestMessageBoxes::longTextFitsOnTheScreen_data()
{
    QTest::addColumn<QString>("path");
    // How often the sentence is repeated, one per line of the message.
    QTest::addColumn<int>("paragraphs");

    // The two ends are recognisable, so the test can tell which parts of a long path were kept.
    const QString head = QStringLiteral("/home/start-of-the-path/");
    const QString tail = QStringLiteral("/end-of-the-path.tmp");
    // No space to wrap at: one word far wider than the screen.
    QTest::newRow("4,000 characters without a space")
        << head + QString(4000, QLatin1Char('x')) + tail << 1;
    // Spaces to wrap at everywhere: hundreds of lines if wrapped whole.
    QTest::newRow("4,000 characters with spaces")
        << head + QStringLiteral("a folder ").repeated(450) + tail << 1;
    // The path is short here; it is the 300 lines that make the box too tall.
    QTest::newRow("many paragraphs") << head + tail << 300;
}

void TestMessageBoxes::longTextFitsOnTheScreen()
{
    QFETCH(QString, path);
    QFETCH(int, paragraphs);
    QStringList lines;
    for (int i = 0; i < paragraphs; ++i)
        lines.append(
            QStringLiteral("The file \"%1\" cannot be deleted: Permission denied.").arg(path));
    // Filled while the box was open, so the checks below still have its geometry after it has
    // closed.
    SeenBox seen;
    QCOMPARE(showAndAnswer(lines.join(QLatin1Char('\n')), MsgCode::Exclamation, {}, QMessageBox::Ok,
                           seen),
             MsgAnswer::Ok);

    // Position counts as well as size: a box that is small enough but partly off the screen fails.
    // The message gives only the two sizes.
    QVERIFY2(seen.screen.contains(seen.frame),
             qPrintable(QStringLiteral("box %1x%2 on a screen of %3x%4")
                            .arg(seen.frame.width())
                            .arg(seen.frame.height())
                            .arg(seen.screen.width())
                            .arg(seen.screen.height())));
    // The box can only be answered with the mouse if its buttons are on the screen, so they are
    // checked on their own.
    QVERIFY(seen.screen.contains(seen.buttonsOnScreen));
    // The path keeps its two ends, the reason stays, the middle gives way.
    QVERIFY(seen.text.startsWith(QStringLiteral("The file \"/home/start-of")));
    // This passage joins the end of the path to the reason, so both must survive side by side. On
    // failure only the first 300 characters are printed, to keep the log readable.
    QVERIFY2(seen.text.contains(QStringLiteral("path.tmp\" cannot be deleted: Permission denied.")),
             qPrintable(seen.text.left(300)));
    // U+2026 is the ellipsis that marks the cut. All three rows need it, so the 300 short
    // paragraphs must be shortened too, not just the long paths.
    QVERIFY(seen.text.contains(QChar(0x2026)));
}

PURGELY_TEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
