/*
 * Checks the password prompt that stands before the main window: what lets the user in, what ends
 * the program, and how keys, focus and layout behave. A Gate stores the password, opens the prompt
 * and empties its event log, so later entries come from the test's own actions. The right password
 * loads the main window and then unloads the prompt. A wrong or uncheckable one, and Cancel too,
 * shows one message and then calls the exit, while the close box unloads the prompt and ends the
 * program without a message. Exit calls are counted and the test carries on after them.
 */
#include "core/passwordhash.h"
#include "startup/enterpasswordwindow.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

using namespace purgely;
using namespace purgely::test;

namespace {

const QString kWrongText =
    QStringLiteral("The password you entered is not correct. Please try again.");
const QString kCancelText =
    QStringLiteral("You cannot enter the program without a password. Sorry!");
// For a stored hash that is refused without being compared. The program ends just as after a wrong
// password; only the text differs.
const QString kUncheckableText =
    QStringLiteral("The stored password cannot be checked: it asks for more memory or time than "
                   "Purgely allows, or it is damaged. The program cannot be entered.");

// Writes the settings file as a user with a text editor would: the password
// line exactly as given, without the quoting the store itself adds.
bool storeByHand(const QString &passwordLine)
{
    // The path hangs on XDG_CONFIG_HOME, which has to name the folder the settings store reads
    // from, or the prompt would never see this file.
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrolan");
    QFile file(folder + QStringLiteral("/Purgely.conf"));
    // Each step runs only if the one before it worked, and write() gives -1 on failure, hence the
    // test for more than 0. Truncating drops all other settings, so PasswordProt is written along
    // with the password.
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write("[General]\nPasswordProt=1\n" + passwordLine.toUtf8() + '\n') > 0;
}

// The prompt as the entry window opens it, with every load and unload of the
// program's windows written down from then on.
struct Gate
{
    // The order matters: the password is stored before the prompt opens, and the hooks are in
    // place before anything can be shown. The hooks keep the address of this object, so a Gate
    // must not be copied or moved.
    explicit Gate(const QString &storedPassword, bool byHand = false)
    {
        if (byHand)
            storeByHand(QStringLiteral("Password=") + storedPassword);
        else
            app.store(QStringLiteral("Password"), storedPassword);
        QObject::connect(&app.windows, &WindowRegistry::windowLoaded,
                         [this](const QString &name) { events.append("loaded " + name); });
        QObject::connect(&app.windows, &WindowRegistry::windowUnloaded,
                         [this](const QString &name) { events.append("unloaded " + name); });
        // Notes how often the exit had been called while the message was still open. A 0 means
        // that the program waited for the user to close it.
        app.messages.whileShown = [this](const ShownMessage &) {
            exitCallsWhileMessageShown = app.exit.calls;
        };
        app.windows.show(QStringLiteral("EnterPassword"));
        prompt = app.loaded<EnterPasswordWindow>();
        // If the prompt did not load, the control pointers stay null and ready() reports it.
        if (prompt) {
            text1 = prompt->findChild<QLineEdit *>(QStringLiteral("Text1"));
            ok = prompt->findChild<QPushButton *>(QStringLiteral("Command1"));
            cancel = prompt->findChild<QPushButton *>(QStringLiteral("Command2"));
        }
        // Forgets the loading of the prompt itself, so that an empty list later means that no
        // window came or went.
        events.clear();
    }

    // A constructor has no result to check, so the tests call this first, before they use any of
    // the pointers.
    bool ready() const { return prompt && prompt->isVisible() && text1 && ok && cancel; }
    // Being loaded is not enough; the main window also has to be on screen.
    bool mainOpened() const
    {
        AppWindow *main = app.windows.loadedWindow(QStringLiteral("Main"));
        return main && main->isVisible();
    }

    TestApp app;
    EnterPasswordWindow *prompt = nullptr;
    QLineEdit *text1 = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    QStringList events;
    // Stays at -1 if no message appears, which no real count can equal.
    int exitCallsWhileMessageShown = -1;
};

} // namespace

class TestEnterPassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedTextMustMatchExactly_data();
    void typedTextMustMatchExactly();
    void storedPasswordIsReadAgainAtOk();
    void storedHashFromOutside_data();
    void storedHashFromOutside();
    void cancelEndsAfterItsMessage();
    void closeBoxEndsWithoutMessage();
    void keys_data();
    void keys();
    void layout();
    void takesActivationBack();
};

void TestEnterPassword::init()
{
    // A temporary TestApp empties the settings before each row, so no row meets a password stored
    // by another.
    TestApp().clearSettings();
}

void TestEnterPassword::typedTextMustMatchExactly_data()
{
    // clang-format off
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");

    // One hash serves all the hash rows, since Argon2 is slow by design. A failed hash becomes an
    // empty string, which the next line turns into a test failure.
    static const QString hashed = PasswordHash::hash(QStringLiteral("Secret")).value_or(QString());
    QVERIFY(!hashed.isEmpty());

    // The stored password may be plain text or a hash, and both kinds go through the same prompt.
    QTest::newRow("plain, same") << "Secret" << "Secret" << true;
    QTest::newRow("plain, case differs") << "Secret" << "secret" << false;
    // Spaces count on either side: neither the typed nor the stored text is trimmed, so each of
    // the next four rows fails on a single space.
    QTest::newRow("typed leading space") << "Secret" << " Secret" << false;
    QTest::newRow("typed trailing space") << "Secret" << "Secret " << false;
    QTest::newRow("stored leading space") << " Secret" << "Secret" << false;
    QTest::newRow("stored trailing space") << "Secret " << "Secret" << false;
    QTest::newRow("spaces kept on both sides") << " Secret " << " Secret " << true;
    // An empty box gets the same answer as a wrong password, and the program ends instead of
    // waiting for input.
    QTest::newRow("nothing typed") << "Secret" << "" << false;
    // The box takes 9 characters, so a longer stored text is never typed
    // in full, however it is typed.
    QTest::newRow("stored longer than the box") << "Secret1234" << "Secret1234" << false;
    QTest::newRow("nine characters fit") << "Secret123" << "Secret123" << true;
    QTest::newRow("hash, right password") << hashed << "Secret" << true;
    QTest::newRow("hash, case differs") << hashed << "secret" << false;
    QTest::newRow("hash, nothing typed") << hashed << "" << false;
    // clang-format on
}

void TestEnterPassword::typedTextMustMatchExactly()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);

    Gate gate(stored);
    QVERIFY(gate.ready());
    QVERIFY(!gate.app.windows.isLoaded(QStringLiteral("Main")));
    // Typed key by key, so that the box's limit applies: "Secret1234" stops at "Secret123", which
    // then does not match the stored ten characters.
    QTest::keyClicks(gate.text1, typed);
    QVERIFY(gate.text1->text().size() <= 9);
    QSignalSpy ended(&gate.app.windows, &WindowRegistry::programEnded);

    QTest::mouseClick(gate.ok, Qt::LeftButton);

    if (opens) {
        QCOMPARE(gate.app.messages.shown.size(), 0);
        QVERIFY(gate.mainOpened());
        QVERIFY(!gate.app.windows.isLoaded(QStringLiteral("EnterPassword")));
        // The main window comes before the prompt goes, so a window of the
        // program is loaded at every moment.
        QVERIFY2(gate.events.indexOf("loaded Main") >= 0 &&
                     gate.events.indexOf("loaded Main") <
                         gate.events.indexOf("unloaded EnterPassword"),
                 qPrintable(gate.events.join(", ")));
        // The end of the program is signalled through the event loop, as the close box test shows.
        // Without this turn of the loop a count of 0 would prove little.
        QCoreApplication::processEvents();
        QCOMPARE(ended.count(), 0);
        QCOMPARE(gate.app.exit.calls, 0);
        return;
    }
    QCOMPARE(gate.app.messages.shown.size(), 1);
    const ShownMessage &message = gate.app.messages.shown.first();
    QCOMPARE(message.text, kWrongText);
    QCOMPARE(message.code, MsgCode::Stop);
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    // The program ends once the message is closed; no second attempt, no
    // window opened or unloaded on the way.
    QCOMPARE(gate.exitCallsWhileMessageShown, 0);
    QCOMPARE(gate.app.exit.calls, 1);
    // The prompt is still loaded when the exit is called; it is not unloaded first.
    QCOMPARE(gate.events, QStringList());
}

void TestEnterPassword::storedHashFromOutside_data()
{
    // clang-format off
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("byHand"); // written into the file without quotes
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("outcome"); // "opens", "wrong" or "uncheckable"

    static const QString hashed = PasswordHash::hash(QStringLiteral("Secret")).value_or(QString());
    // The rows written by hand are about commas, so they would test nothing if the hash had none.
    QVERIFY(hashed.contains(QLatin1Char(',')));
    // Completes the refused hashes to a full set of parts, so that their cost settings are what
    // sets them apart.
    const QString salt = QStringLiteral("$c29tZXNhbHRzb21lc2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2g");

    // Checking these would take 4 GiB and minutes, or hours: they are
    // refused at once, and the program ends as after a wrong password.
    QTest::newRow("4 GiB, 100 passes")
        << "$argon2id$v=19$m=4194304,t=100,p=1" + salt << false << "Secret" << "uncheckable";
    // The memory figure counts KiB, so 4194304 in the row above is 4 GiB, while 65536 here is 64
    // MiB. In this row the number of passes is the extreme part.
    QTest::newRow("2^32-1 passes")
        << "$argon2id$v=19$m=65536,t=4294967295,p=1" + salt << false << "Secret" << "uncheckable";
    QTest::newRow("4 GiB, written by hand")
        << "$argon2id$v=19$m=4194304,t=100,p=1" + salt << true << "Secret" << "uncheckable";
    // Unquoted, the commas of a hash make a list of its parts; it is read
    // back as written, so the right password opens it.
    QTest::newRow("hash by hand, right password") << hashed << true << "Secret" << "opens";
    QTest::newRow("hash by hand, wrong password") << hashed << true << "secret" << "wrong";
    // The blank after the first comma and the missing one after the second must both survive.
    // Parts put together again as "a,b,c" or "a, b, c" would not equal the typed text.
    QTest::newRow("plain text with commas by hand") << "a, b,c" << true << "a, b,c" << "opens";
    // clang-format on
}

void TestEnterPassword::storedHashFromOutside()
{
    QFETCH(QString, stored);
    QFETCH(bool, byHand);
    QFETCH(QString, typed);
    QFETCH(QString, outcome);

    Gate gate(stored, byHand);
    QVERIFY(gate.ready());
    QTest::keyClicks(gate.text1, typed);

    QTest::mouseClick(gate.ok, Qt::LeftButton);

    if (outcome == QLatin1String("opens")) {
        QCOMPARE(gate.app.messages.shown.size(), 0);
        QVERIFY(gate.mainOpened());
        return;
    }
    QCOMPARE(gate.app.messages.shown.size(), 1);
    const ShownMessage &message = gate.app.messages.shown.first();
    // A wrong and an uncheckable password differ in this text alone. Code, title and the single
    // exit call after the message are the same.
    QCOMPARE(message.text, outcome == QLatin1String("wrong") ? kWrongText : kUncheckableText);
    QCOMPARE(message.code, MsgCode::Stop);
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    QCOMPARE(gate.exitCallsWhileMessageShown, 0);
    QCOMPARE(gate.app.exit.calls, 1);
    QVERIFY(!gate.app.windows.isLoaded(QStringLiteral("Main")));
}

void TestEnterPassword::storedPasswordIsReadAgainAtOk()
{
    Gate gate(QStringLiteral("first"));
    QVERIFY(gate.ready());
    // Changes the password behind the open prompt. If the prompt had kept the text from its
    // opening, "second" would be turned away.
    gate.app.store(QStringLiteral("Password"), QStringLiteral("second"));

    QTest::keyClicks(gate.text1, QStringLiteral("second"));
    QTest::mouseClick(gate.ok, Qt::LeftButton);

    QCOMPARE(gate.app.messages.shown.size(), 0);
    QVERIFY(gate.mainOpened());
}

void TestEnterPassword::cancelEndsAfterItsMessage()
{
    Gate gate(QStringLiteral("Secret"));
    QVERIFY(gate.ready());
    // The right password is in the box, so the test also shows that Cancel does not look at it.
    QTest::keyClicks(gate.text1, QStringLiteral("Secret"));

    QTest::mouseClick(gate.cancel, Qt::LeftButton);

    QCOMPARE(gate.app.messages.shown.size(), 1);
    const ShownMessage &message = gate.app.messages.shown.first();
    QCOMPARE(message.text, kCancelText);
    QCOMPARE(message.code, MsgCode::Exclamation);
    QCOMPARE(message.title, QStringLiteral("Uh-oh!"));
    // The exit comes after the message has been closed, not while the user is still reading it.
    QCOMPARE(gate.exitCallsWhileMessageShown, 0);
    QCOMPARE(gate.app.exit.calls, 1);
    QCOMPARE(gate.events, QStringList());
}

void TestEnterPassword::closeBoxEndsWithoutMessage()
{
    Gate gate(QStringLiteral("Secret"));
    QVERIFY(gate.ready());
    QSignalSpy ended(&gate.app.windows, &WindowRegistry::programEnded);

    // close() gives true when the window accepts it, so the prompt must not refuse to go.
    QVERIFY(gate.prompt->close());

    QCOMPARE(gate.events, QStringList({"unloaded EnterPassword"}));
    // The prompt is unloaded at once, but the program has not ended yet. That follows through the
    // event loop, which is why the next line waits for it.
    QCOMPARE(gate.app.exit.calls, 0);
    QTRY_COMPARE(ended.count(), 1);
    QCOMPARE(gate.app.messages.shown.size(), 0);
    QCOMPARE(gate.events, QStringList({"unloaded EnterPassword"}));
    // What ends the process now is the prompt's end-of-life step.
    QCOMPARE(gate.app.exit.calls, 1);
}

void TestEnterPassword::keys_data()
{
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("outcome"); // "opens", "cancels" or "nothing"

    QTest::newRow("Return in the box") << "Text1" << int(Qt::Key_Return) << 0 << "opens";
    // The keypad's Enter arrives with the keypad modifier.
    QTest::newRow("keypad Enter in the box")
        << "Text1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "opens";
    // Enter presses the button holding the focus, not the default one.
    QTest::newRow("Return on Cancel") << "Command2" << int(Qt::Key_Return) << 0 << "cancels";
    // Esc does not act as Cancel, whichever control has the focus: the prompt stays open and the
    // typed text is kept.
    QTest::newRow("Esc in the box") << "Text1" << int(Qt::Key_Escape) << 0 << "nothing";
    QTest::newRow("Esc on Cancel") << "Command2" << int(Qt::Key_Escape) << 0 << "nothing";
    // clang-format on
}

void TestEnterPassword::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, outcome);

    Gate gate(QStringLiteral("Secret"));
    QVERIFY(gate.ready());
    QVERIFY(QTest::qWaitForWindowActive(gate.prompt));
    // With the right password already typed, the outcome depends on the key alone.
    QTest::keyClicks(gate.text1, QStringLiteral("Secret"));
    auto *target = gate.prompt->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    // The key is sent only once the focus has really arrived, because the outcome depends on which
    // control holds it.
    QTRY_COMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    if (outcome == QLatin1String("opens")) {
        QVERIFY(gate.mainOpened());
        QCOMPARE(gate.app.messages.shown.size(), 0);
    } else if (outcome == QLatin1String("cancels")) {
        QCOMPARE(gate.app.messages.shown.size(), 1);
        QCOMPARE(gate.app.messages.shown.first().text, kCancelText);
        QCOMPARE(gate.app.exit.calls, 1);
    } else {
        QCOMPARE(gate.app.messages.shown.size(), 0);
        QCOMPARE(gate.app.exit.calls, 0);
        QCOMPARE(gate.events, QStringList());
        QVERIFY(gate.prompt->isVisible());
        QCOMPARE(gate.text1->text(), QStringLiteral("Secret"));
    }
}

void TestEnterPassword::layout()
{
    Gate gate(QStringLiteral("Secret"));
    QVERIFY(gate.ready());
    EnterPasswordWindow *prompt = gate.prompt;

    QCOMPARE(prompt->windowTitle(), QStringLiteral("Enter Your Password!"));
    // 15 twips to the pixel; the place and size are the client area's.
    QCOMPARE(prompt->geometry(), QRect(143, 273, 296, 66));
    // Equal limits are what keep the user from resizing the window.
    QCOMPARE(prompt->minimumSize(), prompt->maximumSize());
    const Qt::WindowFlags flags = prompt->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // A tool window is not listed in the taskbar.
    QCOMPARE(prompt->windowType(), Qt::Tool);
    QCOMPARE(prompt->cursor().shape(), Qt::ArrowCursor);

    // Geometry is relative to the prompt. The "&" in a caption marks the shortcut letter and is
    // part of the text that text() gives back.
    const struct
    {
        const char *name;
        QString caption;
        QRect place;
    } controls[] = {
        {"Label1", QStringLiteral("Please enter your password here:"), QRect(9, 5, 174, 15)},
        {"Text1", QString(), QRect(8, 25, 183, 22)},
        {"Command1", QStringLiteral("&OK"), QRect(208, 6, 82, 21)},
        {"Command2", QStringLiteral("&Cancel"), QRect(208, 34, 82, 21)},
    };
    for (const auto &control : controls) {
        auto *widget = prompt->findChild<QWidget *>(QString::fromLatin1(control.name));
        QVERIFY2(widget, control.name);
        QCOMPARE(widget->geometry(), control.place);
        QCOMPARE(widget->font().family(), QStringLiteral("Arial"));
        // pointSizeF() keeps the quarter point, while pointSize() would give a whole number.
        QCOMPARE(widget->font().pointSizeF(), 8.25);
        // Labels, buttons and the line edit have no common text() function, so the caption is read
        // by type. For Text1 this also checks that the box opens empty.
        QString caption;
        if (auto *label = qobject_cast<QLabel *>(widget))
            caption = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            caption = button->text();
        else
            caption = qobject_cast<QLineEdit *>(widget)->text();
        QCOMPARE(caption, control.caption);
    }

    QCOMPARE(gate.text1->echoMode(), QLineEdit::Password);
    QCOMPARE(gate.text1->maxLength(), 9);
    QCOMPARE(gate.text1->cursor().shape(), Qt::IBeamCursor);
    QVERIFY(gate.ok->isDefault());
    QVERIFY(!gate.cancel->isDefault());

    // The box holds the focus when the prompt opens; Tab goes on to OK, then
    // Cancel, then back to the box.
    QVERIFY(QTest::qWaitForWindowActive(prompt));
    QTRY_COMPARE(QApplication::focusWidget(), gate.text1);
    // The casts give the list a single element type, which the loop needs, as the three controls
    // are of different classes. The last entry closes the circle back to the box.
    for (QWidget *next : {static_cast<QWidget *>(gate.ok), static_cast<QWidget *>(gate.cancel),
                          static_cast<QWidget *>(gate.text1)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestEnterPassword::takesActivationBack()
{
    Gate gate(QStringLiteral("Secret"));
    const QString other = QStringLiteral("OtherWindow");
    // Registers a second window by name, so that show() can create it when it is asked for.
    gate.app.windows.registerWindow(
        other, [&gate, other] { return new AppWindow(gate.app.windows, other); });
    QVERIFY(gate.ready());
    QVERIFY(QTest::qWaitForWindowActive(gate.prompt));
    // Keeps the whole order of activations. The final state alone could not tell a prompt that
    // came back from one that never lost its place.
    QList<QWindow *> activated;
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [&activated](QWindow *window) { activated.append(window); });

    gate.app.windows.show(other);

    // The native handle is read after show(), since a window that has not been shown may have none
    // yet.
    QWindow *otherHandle = gate.app.windows.loadedWindow(other)->windowHandle();
    // Wait for the other window first. The prompt is active at the start, so checking it first
    // could pass before anything had happened.
    QTRY_VERIFY(activated.contains(otherHandle));
    QTRY_COMPARE(QApplication::activeWindow(), gate.prompt);
    QCOMPARE(activated.last(), gate.prompt->windowHandle());
}

PURGELY_TEST_MAIN(TestEnterPassword)
#include "tst_enterpassword.moc"
