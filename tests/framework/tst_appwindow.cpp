/*
 * Checks which control gets the keyboard focus when the focused button, or the frame around it, is
 * hidden in an AppWindow. Each row opens a ButtonWindow through a WindowRegistry, makes some
 * buttons unusable, sets the focus, may bring another window to the front, and then hides the
 * control. The new focus is compared first; then Return is pressed and the log of clicked buttons
 * shows which one answered. The window has to be active when the focus is set and again when the
 * key is sent.
 */
#include "framework/appwindow.h"
#include "framework/windowregistry.h"
#include "support/testmain.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>

using namespace purgely;

namespace {

// Four buttons in tab order; B and C sit in a frame. D is the default button.
class ButtonWindow : public AppWindow
{
public:
    ButtonWindow(WindowRegistry &registry, const QString &name) : AppWindow(registry, name)
    {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QStringLiteral("Frame"));
        frame->setGeometry(0, 40, 200, 80);
        for (const char *text : {"A", "B", "C", "D"}) {
            // B and C are children of the frame, so hiding "Frame" takes both away at once.
            QWidget *parent =
                (text[0] == 'B' || text[0] == 'C') ? static_cast<QWidget *>(frame) : this;
            auto *button = new QPushButton(QString::fromLatin1(text), parent);
            button->setObjectName(QString::fromLatin1(text));
            // The lambda keeps only the pointer; it stays valid because a string literal lives as
            // long as the program.
            connect(button, &QPushButton::clicked, this,
                    [this, text] { pressed.append(QString::fromLatin1(text)); });
            m_buttons.append(button);
        }
        // Positions count from the parent: B at 10 inside a frame at 40 lies at 50 in the window,
        // and C at 80.
        m_buttons[1]->move(0, 10);
        m_buttons[2]->move(0, 40);
        m_buttons[3]->move(0, 130);
        setTabOrder(m_buttons[0], m_buttons[1]);
        setTabOrder(m_buttons[1], m_buttons[2]);
        setTabOrder(m_buttons[2], m_buttons[3]);
        setDefaultButton(m_buttons[3]);
        resize(200, 170);
    }

    // findChild() searches all levels, so it finds B and C inside the frame as well as the frame
    // itself; an unknown name gives null.
    QWidget *control(const QString &name) const { return findChild<QWidget *>(name); }

    QStringList pressed;

private:
    QList<QPushButton *> m_buttons;
};

QString focusName(const QWidget *window)
{
    // A window remembers its focus widget while another window is active, which is what lets the
    // inactive rows be checked. QApplication::focusWidget() would not tell.
    const QWidget *focused = window->focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

} // namespace

class TestAppWindow : public QObject
{
    Q_OBJECT

private slots:
    void hiddenFocusPassesOnInTabOrder_data();
    void hiddenFocusPassesOnInTabOrder();
};

void TestAppWindow::hiddenFocusPassesOnInTabOrder_data()
{
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("unusable"); // "-X" hidden, "!X" disabled, beforehand
    QTest::addColumn<QString>("hide");
    QTest::addColumn<bool>("active");          // the window is the active one
    QTest::addColumn<QString>("expectedFocus");
    // The names of the clicked buttons joined by commas; empty when Return clicked none.
    QTest::addColumn<QString>("enterPresses");

    QTest::newRow("next takes it") << "B" << QStringList{} << "B" << true << "C" << "C";
    // Qt moves the focus itself only in the active window.
    QTest::newRow("next takes it, window inactive") << "B" << QStringList{} << "B" << false << "C" << "C";
    // From A the order meets B, which is hidden, then C, which is disabled, and stops at D.
    QTest::newRow("hidden and disabled ones are passed over")
        << "A" << QStringList{"-B", "!C"} << "A" << false << "D" << "D";
    // D is last in the order, so the search goes on from the first button.
    QTest::newRow("round to the start") << "D" << QStringList{} << "D" << false << "A" << "A";
    // The focus is on B, but C vanishes with the frame too, so D is the next one left.
    QTest::newRow("a frame holding the focus") << "B" << QStringList{} << "Frame" << false << "D" << "D";
    // With no button left the focus goes; Enter still presses the default.
    QTest::newRow("none left") << "A" << QStringList{"-B", "-C", "!D"} << "A" << false << "<none>" << "";
    QTest::newRow("only the default left") << "A" << QStringList{"-B", "-C"} << "A" << false << "D" << "D";
    // clang-format on
}

void TestAppWindow::hiddenFocusPassesOnInTabOrder()
{
    QFETCH(QString, focus);
    QFETCH(QStringList, unusable);
    QFETCH(QString, hide);
    QFETCH(bool, active);
    QFETCH(QString, expectedFocus);
    QFETCH(QString, enterPresses);

    WindowRegistry registry;
    // The lambda refers to the registry declared above, which must outlive every call of it.
    registry.registerWindow(QStringLiteral("Buttons"), [&registry] {
        return new ButtonWindow(registry, QStringLiteral("Buttons"));
    });
    registry.registerWindow(QStringLiteral("Other"), [&registry] {
        return new AppWindow(registry, QStringLiteral("Other"));
    });
    registry.show(QStringLiteral("Buttons"));
    // The cast holds because the function registered under this name creates a ButtonWindow.
    auto *window = static_cast<ButtonWindow *>(registry.loadedWindow(QStringLiteral("Buttons")));
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const QString &change : unusable) {
        // The first character is the mark and the rest the name: "-B" hides B, "!C" disables C.
        QWidget *control = window->control(change.mid(1));
        if (change.startsWith('-'))
            control->hide();
        else
            control->setEnabled(false);
    }
    window->control(focus)->setFocus();
    // Makes sure the focus really started here; otherwise the comparison after hiding would prove
    // nothing.
    QCOMPARE(focusName(window), focus);
    if (!active) {
        registry.show(QStringLiteral("Other"));
        // The window system changes the active window in its own time, so this polls instead of
        // checking once.
        QTRY_VERIFY(QApplication::activeWindow() != window);
    }

    window->control(hide)->hide();

    // Compared at once, without a wait: the focus must have moved by the time hide() returns.
    QCOMPARE(focusName(window), expectedFocus);
    if (!active) {
        // Brought back to the front before the key is sent, so Return meets an active window in
        // every row.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(window->pressed.join(QLatin1Char(',')), enterPresses);
    registry.unload(QStringLiteral("Buttons"));
    registry.unload(QStringLiteral("Other"));
}

PURGELY_TEST_MAIN(TestAppWindow)
#include "tst_appwindow.moc"
