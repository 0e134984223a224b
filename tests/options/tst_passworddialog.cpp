/*
 * Clicks through a real main window, options dialog and password dialog, and checks what ends up
 * in the settings, in the recorded messages and on the screen. A test first stores the settings it
 * needs, because the dialogs are made and filled afterwards by openPasswordDialog. That helper
 * also remembers the options dialog it started from. Tests that lead back to the options dialog
 * end with verifyOptionsBack, which uses the remembered pointer to prove that the dialog was made
 * again.
 */
#include "core/passwordhash.h"
#include "framework/layout.h"
#include "mainwin/mainwindow.h"
#include "options/optionsdialog.h"
#include "options/passworddialog.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>

#include <algorithm>
#include <memory>

using namespace purgely;
using namespace purgely::test;

namespace {

// The search goes by object name and type through all levels of children. A null window gives
// null, and so does a name or type that does not match, so the names used in the tests have to
// stay in step with those the dialogs set.
template <class W> W *child(QWidget *window, const char *name)
{
    return window ? window->findChild<W *>(QString::fromLatin1(name)) : nullptr;
}

// The user types into whatever holds the focus, as at a real keyboard; a
// character beyond ASCII comes as text, as an input method delivers it.
void typeIntoFocus(const QString &text)
{
    // The focus is looked up once, so the whole text goes to the widget that had it at the start.
    // A failed check leaves only this function, not the test that called it.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    for (const QChar c : text) {
        // Below 0x80 toLatin1 loses nothing. For "Grüße" the letters G, r and e go out as key
        // clicks, while ü and ß are sent as text without a known key.
        if (c.unicode() < 0x80)
            QTest::keyClick(focus, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void pressKey(Qt::Key key)
{
    // Looked up afresh on each call, so a key pressed after Tab reaches the box that Tab moved to.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key);
}

} // namespace

class TestPasswordDialog : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init and cleanup around every data row, not just around every function, so each
    // row starts with its own TestApp.
    void init();
    void cleanup();

    void equalEntriesStoreHash_data();
    void equalEntriesStoreHash();
    void differentEntriesStoreNothing_data();
    void differentEntriesStoreNothing();
    void emptyEntriesRemovePassword();
    void cancelAndCloseBoxBringOptionsBack_data();
    void cancelAndCloseBoxBringOptionsBack();
    void closingMainWindowLeavesNoWindow();
    void takesActivationBack();
    void noteFitsAboveRule();

private:
    // Main window, options dialog, "Password Protected" ticked, "&Change...":
    // the way a user comes to the dialog. False when it did not come up
    // active with the focus in the first box.
    bool openPasswordDialog();
    // Both lookups ask the registry each time, because the dialogs replace one another during a
    // test and a plain pointer kept across a button click could dangle.
    OptionsDialog *options() const { return m_app->loaded<OptionsDialog>(); }
    PasswordDialog *password() const { return m_app->loaded<PasswordDialog>(); }
    // The options dialog is back, shown and active, as a new window.
    void verifyOptionsBack(bool protectionTicked);

    std::unique_ptr<TestApp> m_app;
    // Turns null by itself when the dialog is destroyed, which tells a dialog made anew from an
    // old one that was only hidden.
    QPointer<OptionsDialog> m_optionsBefore;
};

void TestPasswordDialog::init()
{
    // Settings outlive a TestApp, as emptyEntriesRemovePassword needs for its second start, so
    // whatever an earlier row left has to be cleared here.
    m_app = std::make_unique<TestApp>();
    m_app->clearSettings();
}

void TestPasswordDialog::cleanup()
{
    // QTest calls this after a failed test too, so the next init never finds an old TestApp still
    // alive.
    m_app.reset();
}

bool TestPasswordDialog::openPasswordDialog()
{
    // The window is shown through the registry and not through start(), so a stored password does
    // not bring up a prompt first.
    m_app->windows.show(QStringLiteral("Main"));
    m_app->windows.show(QStringLiteral("Options"));
    // Has to be remembered before the click on "&Change...", which unloads this dialog.
    m_optionsBefore = options();
    if (!m_optionsBefore || !QTest::qWaitForWindowActive(m_optionsBefore))
        return false;
    auto *protection = child<QCheckBox>(m_optionsBefore, "Check3");
    // With "PasswordProt" stored as "1" the box is already ticked, and a click would take the tick
    // away and disable "&Change...". With "0" the click sets it.
    if (!protection->isChecked())
        QTest::mouseClick(protection, Qt::LeftButton);
    auto *change = child<QPushButton>(m_optionsBefore, "cmdPassword");
    if (!protection->isChecked() || !change->isEnabled())
        return false;
    // After this click protection and change belong to an unloaded dialog and must not be used
    // again.
    QTest::mouseClick(change, Qt::LeftButton);

    // The order of the conditions below matters: the null check comes first, and the wait for
    // activation comes before the focus check, because there is no focus widget in the dialog
    // until its window is active.
    PasswordDialog *dialog = password();
    return dialog && dialog->isVisible() && !m_app->windows.isLoaded(QStringLiteral("Options")) &&
           QTest::qWaitForWindowActive(dialog) &&
           QApplication::focusWidget() == child<QLineEdit>(dialog, "Text1");
}

// A failed check here returns only to the caller, so a caller that goes on to use the dialog has
// to ask QTest::currentTestFailed() first.
void TestPasswordDialog::verifyOptionsBack(bool protectionTicked)
{
    QVERIFY(!m_app->windows.isLoaded(QStringLiteral("Password")));
    OptionsDialog *back = options();
    QVERIFY(back);
    // "&Change..." unloaded the earlier dialog; this one was made afresh.
    QVERIFY(m_optionsBefore.isNull());
    QVERIFY(back->isVisible());
    // Activation arrives through the event loop and needs the retry; loading and showing are
    // already done when the button's handler returns.
    QTRY_COMPARE(QApplication::activeWindow(), back);
    // Tick and button go together: "&Change..." is enabled exactly when protection is ticked.
    QCOMPARE(child<QCheckBox>(back, "Check3")->isChecked(), protectionTicked);
    QCOMPARE(child<QPushButton>(back, "cmdPassword")->isEnabled(), protectionTicked);
}

void TestPasswordDialog::equalEntriesStoreHash_data()
{
    // "typed" goes into both boxes; "expected" is what each box must then hold and what the stored
    // hash must match.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("letters and digits") << "Secret42"
                                        << "Secret42";
    // Spaces are part of the password, not trimmed.
    QTest::newRow("spaces kept") << " a b "
                                 << " a b ";
    // Blank is not empty: a password of spaces is a password like any other.
    QTest::newRow("only spaces") << "   "
                                 << "   ";
    QTest::newRow("non-ASCII") << QStringLiteral("Gr\u00fc\u00dfe")
                               << QStringLiteral("Gr\u00fc\u00dfe");
    // Both boxes take nine characters; the tenth is never typed in.
    QTest::newRow("tenth character") << "abcdefghij"
                                     << "abcdefghi";
}

void TestPasswordDialog::equalEntriesStoreHash()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    // Two switches and a text are given values here that the new options dialog must show again at
    // the end of the test.
    m_app->store(QStringLiteral("PasswordProt"), QStringLiteral("0"));
    m_app->store(QStringLiteral("Confirm"), QStringLiteral("1"));
    m_app->store(QStringLiteral("SaveSettings"), QStringLiteral("1"));
    m_app->store(QStringLiteral("Item1"), QStringLiteral("My Cache"));
    QVERIFY(openPasswordDialog());
    // Starts as true, so the check further down fails as well when the hook never ran, not only
    // when the options dialog was loaded too early.
    bool optionsDuringMessage = true;
    m_app->messages.whileShown = [this, &optionsDuringMessage](const ShownMessage &) {
        optionsDuringMessage = m_app->windows.isLoaded(QStringLiteral("Options"));
    };

    typeIntoFocus(typed);
    // The second typing relies on Tab leading straight to the second box, so the tab order is
    // tested along with the entries.
    pressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(password(), "Text2"));
    typeIntoFocus(typed);
    for (const char *box : {"Text1", "Text2"}) {
        auto *edit = child<QLineEdit>(password(), box);
        // text() returns the real characters although the box displays only masked ones.
        QCOMPARE(edit->text(), expected);
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
    // Return pressed in the second box has to confirm by itself, without a click on "Command1".
    pressKey(Qt::Key_Return);

    const QString stored = m_app->stored(QStringLiteral("Password"));
    QVERIFY2(stored.startsWith(QLatin1String("$argon2id$")), qPrintable(stored));
    // An argon2id string carries its own salt, so the hash cannot be compared with a fixed text.
    // The line after it guards against a match that accepts anything: "abcdefgh" must not pass for
    // "abcdefghi".
    QVERIFY(PasswordHash::matches(stored, expected));
    QVERIFY(!PasswordHash::matches(stored, expected.chopped(1)));
    QCOMPARE(m_app->messages.shown.size(), 1);
    QCOMPARE(m_app->messages.shown[0].text,
             QStringLiteral("Your password has been successfully changed."));
    QCOMPARE(m_app->messages.shown[0].code, MsgCode::Information);
    QCOMPARE(m_app->messages.shown[0].title, QStringLiteral("Message"));
    // The options dialog comes only after the message was closed.
    QVERIFY(!optionsDuringMessage);

    verifyOptionsBack(true);
    // Without this return a missing options dialog would be dereferenced below.
    if (QTest::currentTestFailed())
        return;
    // The stored switches, with only the tick on top, and nothing more stored.
    QVERIFY(child<QCheckBox>(options(), "Check1")->isChecked());
    QVERIFY(child<QCheckBox>(options(), "Check4")->isChecked());
    QVERIFY(!child<QCheckBox>(options(), "Check2")->isChecked());
    QCOMPARE(child<QLineEdit>(options(), "TextBox2")->text(), QStringLiteral("My Cache"));
    QCOMPARE(m_app->stored(QStringLiteral("PasswordProt")), QStringLiteral("0"));
}

void TestPasswordDialog::differentEntriesStoreNothing_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // Case counts.
    QTest::newRow("case only") << "Secret"
                               << "secret";
    QTest::newRow("trailing space") << "Secret"
                                    << "Secret ";
    // One empty box is a mismatch. Only two empty boxes remove the password, as
    // emptyEntriesRemovePassword shows.
    QTest::newRow("second empty") << "Secret"
                                  << "";
}

void TestPasswordDialog::differentEntriesStoreNothing()
{
    QFETCH(QString, first);
    QFETCH(QString, second);

    m_app->store(QStringLiteral("PasswordProt"), QStringLiteral("0"));
    // Not a hash, just a recognisable text that has to come back unchanged.
    m_app->store(QStringLiteral("Password"), QStringLiteral("old one"));
    QVERIFY(openPasswordDialog());

    // The keys go straight to each box, so this test does not depend on focus or tab order.
    QTest::keyClicks(child<QLineEdit>(password(), "Text1"), first);
    QTest::keyClicks(child<QLineEdit>(password(), "Text2"), second);
    QTest::mouseClick(child<QPushButton>(password(), "Command1"), Qt::LeftButton);

    // No waiting is needed, since mouseClick returns only after the button's handler has run,
    // message included.
    QCOMPARE(m_app->messages.shown.size(), 1);
    QCOMPARE(m_app->messages.shown[0].text,
             QStringLiteral("Your two passwords don't match. Try again."));
    QCOMPARE(m_app->messages.shown[0].code, MsgCode::Stop);
    QCOMPARE(m_app->messages.shown[0].title, QStringLiteral("Error!!!"));
    QCOMPARE(m_app->stored(QStringLiteral("Password")), QStringLiteral("old one"));
    // The tick given before "&Change..." was never stored, so it is gone.
    verifyOptionsBack(false);
    QCOMPARE(m_app->stored(QStringLiteral("PasswordProt")), QStringLiteral("0"));
}

void TestPasswordDialog::emptyEntriesRemovePassword()
{
    // The result can be empty, so it is checked before it is dereferenced for the store.
    const auto oldHash = PasswordHash::hash(QStringLiteral("old"));
    QVERIFY(oldHash);
    m_app->store(QStringLiteral("PasswordProt"), QStringLiteral("1"));
    m_app->store(QStringLiteral("Password"), *oldHash);
    QVERIFY(openPasswordDialog());

    // Neither box was touched, so this confirms two empty entries. The fallback "<absent>" in the
    // next check would show up if the key had been deleted instead of stored empty.
    QTest::mouseClick(child<QPushButton>(password(), "Command1"), Qt::LeftButton);

    // Present and empty: no password.
    QCOMPARE(m_app->stored(QStringLiteral("Password"), QStringLiteral("<absent>")), QString());
    QCOMPARE(m_app->messages.shown.size(), 1);
    QCOMPARE(m_app->messages.shown[0].code, MsgCode::Information);
    verifyOptionsBack(true);

    // The next start passes the gate without a prompt, although protection
    // stays on.
    m_app.reset();
    // This second TestApp does not go through init, so the settings written above are still there
    // when start() reads them.
    m_app = std::make_unique<TestApp>();
    m_app->start();
    auto *main = m_app->loaded<MainWindow>();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QVERIFY(!m_app->windows.isLoaded(QStringLiteral("EnterPassword")));
    QVERIFY(m_app->messages.shown.isEmpty());
    QCOMPARE(m_app->exit.calls, 0);
}

void TestPasswordDialog::cancelAndCloseBoxBringOptionsBack_data()
{
    QTest::addColumn<bool>("byCloseBox"); // else by "C&ancel"

    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void TestPasswordDialog::cancelAndCloseBoxBringOptionsBack()
{
    QFETCH(bool, byCloseBox);

    m_app->store(QStringLiteral("PasswordProt"), QStringLiteral("0"));
    m_app->store(QStringLiteral("Password"), QStringLiteral("kept"));
    QVERIFY(openPasswordDialog());
    // Both entries are equal and would be accepted by "Command1", so an unchanged "kept" proves
    // that leaving the dialog discards them.
    QTest::keyClicks(child<QLineEdit>(password(), "Text1"), QStringLiteral("new"));
    QTest::keyClicks(child<QLineEdit>(password(), "Text2"), QStringLiteral("new"));

    // close() returns false when the window refuses to close, so the close box path checks that
    // too.
    if (byCloseBox)
        QVERIFY(password()->close());
    else
        QTest::mouseClick(child<QPushButton>(password(), "Command2"), Qt::LeftButton);

    QVERIFY(m_app->messages.shown.isEmpty());
    QCOMPARE(m_app->stored(QStringLiteral("Password")), QStringLiteral("kept"));
    verifyOptionsBack(false);
}

void TestPasswordDialog::closingMainWindowLeavesNoWindow()
{
    QVERIFY(openPasswordDialog());
    // Attached before the close, so that the signal cannot be missed.
    QSignalSpy ended(&m_app->windows, &WindowRegistry::programEnded);

    QVERIFY(m_app->loaded<MainWindow>()->close());

    // The password dialog goes down with the main window at once, whereas programEnded may arrive
    // later through the event loop.
    QCOMPARE(m_app->windows.loadedWindows(), QStringList());
    QTRY_COMPARE(ended.count(), 1);
    // Asked again after the wait, in case the closing password dialog brought the options dialog
    // back late, as it does on Cancel.
    QVERIFY(!m_app->windows.isLoaded(QStringLiteral("Options")));
    QVERIFY(m_app->messages.shown.isEmpty());
}

void TestPasswordDialog::takesActivationBack()
{
    QVERIFY(openPasswordDialog());
    auto *main = m_app->loaded<MainWindow>();
    // Main may be active only for a moment, so the changes are recorded; a look at the active
    // window afterwards could miss it.
    QSignalSpy focusWindows(qApp, &QGuiApplication::focusWindowChanged);

    main->activateWindow();

    // Main did become active, and the dialog then took the activation back.
    QTRY_VERIFY(std::any_of(focusWindows.cbegin(), focusWindows.cend(),
                            [main](const QList<QVariant> &args) {
                                // The signal carries a null window when no window has the focus.
                                // The shown main window has a handle, so such an entry does not
                                // count as a match.
                                return args.at(0).value<QWindow *>() == main->windowHandle();
                            }));
    QTRY_COMPARE(QApplication::activeWindow(), password());
}

void TestPasswordDialog::noteFitsAboveRule()
{
    QVERIFY(openPasswordDialog());
    PasswordDialog *dialog = password();
    auto *note = child<QLabel>(dialog, "Label3");
    auto *rule = child<QFrame>(dialog, "Line1");

    QCOMPARE(dialog->windowTitle(), QStringLiteral("Change/Add Password"));
    // A twip is 1/1440 inch, so 5760 twips make a width of four inches.
    QCOMPARE(dialog->size(), QSize(twips(5760), twips(1515)));
    QCOMPARE(note->text(), QStringLiteral("Note: Only a one-way hash of this password is stored."));
    // The note wraps onto a second line, all of it inside its place, and the
    // rule lies under it, inside the window.
    const int noteHeight = note->heightForWidth(note->width());
    // heightForWidth gives the height the text needs at the label's actual width. More than one
    // line's height means that it wraps.
    QVERIFY2(noteHeight > note->fontMetrics().height(), "the note is expected to wrap");
    QVERIFY2(noteHeight <= note->height(), qPrintable(QString::number(noteHeight)));
    // With the note at y 10 and a needed height of 26, the rule may start at 36 at the earliest.
    QVERIFY(rule->y() >= note->y() + noteHeight);
    // bottom() is the last pixel row, y + height - 1, hence the strict comparison: in a window 100
    // high, 99 still fits.
    QVERIFY(rule->geometry().bottom() < dialog->height());
}

PURGELY_TEST_MAIN(TestPasswordDialog)
#include "tst_passworddialog.moc"
