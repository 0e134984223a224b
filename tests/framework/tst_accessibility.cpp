/*
 * Opens the program's real windows by name through a TestApp and checks what a screen reader would
 * get from them. survey() walks the QAccessible tree below a shown window and hands back the
 * controls it met and the faults it found, which the test compares with its data row. The other
 * tests press Escape in a shown window, compare captions with their spoken form, and read back the
 * names of a labelled field and of the drive list. Settings are cleared before every row, because
 * one of the tests stores a password.
 */
#include "framework/accessibility.h"
#include "framework/windownames.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace purgely;
using namespace purgely::test;

namespace {

// The controls a user works: what a screen reader must be able to name, and
// for those that act, press or toggle. Lists and boxes are reached by name;
// their entries are their content.
bool isInteractive(QAccessible::Role role)
{
    // Roles outside this list, such as panes and static text, give false, which makes survey()
    // look inside them instead of reporting them.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
        return true;
    default:
        return false;
    }
}

// A subset of isInteractive(): edit fields, combo boxes, lists, tables and trees need a name, but
// survey() asks no action of them.
bool acts(QAccessible::Role role)
{
    return role == QAccessible::Button || role == QAccessible::CheckBox ||
           role == QAccessible::RadioButton;
}

// "objectName role 'name'" of every interactive control, and the faults found.
void survey(QAccessibleInterface *node, QStringList &controls, QStringList &faults)
{
    // Depth first in child order, so the controls come out in the order of the accessible tree.
    // The caller compares that order too, not just the set of names.
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (!child)
            continue;
        const QAccessible::Role role = child->role();
        // A container is not recorded; its controls take its place. An interactive control ends
        // the descent, so the entries of a list or the parts of a combo box are never counted as
        // controls of their own.
        if (!isInteractive(role)) {
            survey(child, controls, faults);
            continue;
        }
        // Trimmed, so that a name made only of spaces counts as no name.
        const QString name = child->text(QAccessible::Name).trimmed();
        // An interface need not stand for a QObject; the "?" keeps such a control in the list and
        // in the fault text.
        const QString id = child->object() ? child->object()->objectName() : QStringLiteral("?");
        controls.append(id);
        if (name.isEmpty())
            faults.append(id + QStringLiteral(" has no name"));
        // A disabled control does nothing until it is enabled.
        QAccessibleActionInterface *actions = child->actionInterface();
        // Being disabled excuses a control from having an action, but not from having a name.
        const bool enabled = !child->state().disabled;
        if (acts(role) && enabled && (!actions || actions->actionNames().isEmpty()))
            faults.append(id + QStringLiteral(" has no action"));
    }
}

} // namespace

// Qt Test runs each private slot as a test, once per row of the table that the slot of the same
// name with "_data" fills. The class is declared in a source file, so moc's output has to be
// included at the end.
class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every row, not once for the whole class.
    void init();
    void everyControlIsNamedAndWorkable_data();
    void everyControlIsNamedAndWorkable();
    void escapeClosesTheViewers_data();
    void escapeClosesTheViewers();
    void spokenLabel_data();
    void spokenLabel();
    void labelNamesItsControl();
    void driveListIsNamedForWhatItChooses();
};

void TestAccessibility::init()
{
    // The temporary TestApp is gone at the end of this statement, before the test builds its own.
    TestApp().clearSettings();
}

void TestAccessibility::everyControlIsNamedAndWorkable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QAccessible::Role>("role");
    // Object names in the order survey() meets them. An empty list only asks that the window has
    // at least one control.
    QTest::addColumn<QStringList>("controls");

    // clang-format off
    QTest::newRow("Main") << "Main" << QAccessible::Window << QStringList{
        "imgExit", "imgContinue", "imgAdvanced", "imgAbout", "imgHelp", "imgCheck", "imgUncheck",
        "Option1", "Option2", "Option3",
        "Check1", "Check2", "Check3", "Check4", "Check5", "Check6", "Check7", "Check8", "Check9"};
    QTest::newRow("TempFinder") << "TempFinder" << QAccessible::Window << QStringList{
        "txtSearchSpec", "drvList", "dirList", "filList", "lstFoundFiles",
        "cmdSearch", "cmdExit", "Command1"};
    QTest::newRow("Progress") << "Progress" << QAccessible::Dialog << QStringList{};
    QTest::newRow("Options") << "Options" << QAccessible::Dialog << QStringList{};
    QTest::newRow("Password") << "Password" << QAccessible::Dialog << QStringList{};
    QTest::newRow("EnterPassword") << "EnterPassword" << QAccessible::Dialog << QStringList{};
    QTest::newRow("About") << "About" << QAccessible::Dialog << QStringList{};
    QTest::newRow("Help") << "Help" << QAccessible::Dialog << QStringList{"RichTextBox1"};
    // clang-format on
}

void TestAccessibility::everyControlIsNamedAndWorkable()
{
    QFETCH(QString, window);
    QFETCH(QAccessible::Role, role);
    QFETCH(QStringList, controls);

    TestApp app;
    // With a stored password the prompt stays open.
    app.store(QStringLiteral("Password"), QStringLiteral("stored"));
    // Shown, as a screen reader meets it: a window loaded hidden may make its
    // controls only when it is first shown.
    app.windows.show(window);
    AppWindow *shown = app.windows.loadedWindow(window);
    // A failed QVERIFY returns from the test function, so the lines below can rely on the pointer.
    QVERIFY(shown);
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(shown);
    QVERIFY(top);
    QCOMPARE(top->role(), role);
    // survey() starts at the children, so the window's own name has to be checked here.
    QVERIFY(!top->text(QAccessible::Name).isEmpty());

    QStringList found, faults;
    survey(top, found, faults);
    // Checked before the list, so that a nameless control is reported by its id; all faults of the
    // window go into one message.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    // Without this, a window whose tree shows no controls would pass, since nothing found also
    // means no faults.
    if (controls.isEmpty())
        QVERIFY2(!found.isEmpty(), "no control to check");
    else
        QCOMPARE(found, controls);
}

void TestAccessibility::escapeClosesTheViewers_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Help") << "Help" << true;
    QTest::newRow("About") << "About" << true;
    // Windows with work in them keep it: Escape is no way to lose a search.
    QTest::newRow("Main") << "Main" << false;
    QTest::newRow("TempFinder") << "TempFinder" << false;
}

void TestAccessibility::escapeClosesTheViewers()
{
    QFETCH(QString, window);
    QFETCH(bool, closes);

    TestApp app;
    app.windows.show(window);
    AppWindow *shown = app.windows.loadedWindow(window);
    // The focus is read and the key sent only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // Sent where the keyboard is: the focused control passes it on.
    QWidget *focused = shown->focusWidget() ? shown->focusWidget() : shown;
    QTest::keyClick(focused, Qt::Key_Escape);
    // Asked right after the key, without a waiting loop: a closing window must have left the
    // registry by then, not merely be hidden.
    QCOMPARE(app.windows.isLoaded(window), !closes);
}

void TestAccessibility::spokenLabel_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("spoken");

    QTest::newRow("colon") << "Search Criteria:"
                           << "Search Criteria";
    // The single ampersand only marks F as the access key, so it goes along with the colon.
    QTest::newRow("access key and colon") << "&Files Found:"
                                          << "Files Found";
    // Two ampersands are Qt's way of writing one visible ampersand, so one must remain.
    QTest::newRow("escaped ampersand") << "Save && Close"
                                       << "Save & Close";
    QTest::newRow("ampersand at the end") << "Odd&"
                                          << "Odd";
    // Trimming once is not enough: without the outer spaces this is "Name :", and dropping the
    // colon leaves another space at the end.
    QTest::newRow("spaces around") << "  Name :  "
                                   << "Name";
    // Only a colon at the end is punctuation of the label; this one belongs to the text.
    QTest::newRow("colon inside kept") << "Drive: C"
                                       << "Drive: C";
}

void TestAccessibility::spokenLabel()
{
    QFETCH(QString, caption);
    QFETCH(QString, spoken);
    // Qualified, because inside the class the plain name means this test slot, which hides the
    // function of the namespace.
    QCOMPARE(purgely::spokenLabel(caption), spoken);
}

void TestAccessibility::labelNamesItsControl()
{
    QWidget panel;
    // Both widgets belong to the panel and are destroyed with it. The panel is never shown, so the
    // name must be there without showing it.
    auto *label = new QLabel(QStringLiteral("&Search Criteria:"), &panel);
    auto *field = new QLineEdit(&panel);
    labelControl(label, field);
    // The buddy is what lets the label's access key move the focus to the field.
    QCOMPARE(label->buddy(), field);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Search Criteria"));
}

// Read as "Drive", with the drive as its value, not as the drive alone.
void TestAccessibility::driveListIsNamedForWhatItChooses()
{
    TestApp app;
    app.windows.show(QStringLiteral("TempFinder"));
    AppWindow *finder = app.windows.loadedWindow(QStringLiteral("TempFinder"));
    QVERIFY(finder);
    auto *drives = finder->findChild<QComboBox *>(QStringLiteral("drvList"));
    QVERIFY(drives);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(drives);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::ComboBox);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Drive"));
    // Compared with the widget's own text, since the drives differ from one machine to the next.
    QCOMPARE(list->text(QAccessible::Value), drives->currentText());
    // survey() asks no action of a combo box, so the one that opens its list is checked here.
    QVERIFY(list->actionInterface() && list->actionInterface()->actionNames().contains(
                                           QAccessibleActionInterface::showMenuAction()));
}

PURGELY_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
