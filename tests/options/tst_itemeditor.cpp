#include "core/cleanitem.h"
#include "mainwin/mainwindow.h"
#include "options/optionsdialog.h"
#include "support/testapp.h"
#include "support/testmain.h"
#include "widgets/richtextbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

using namespace purgely;
using namespace purgely::test;

namespace {

const CleanItem &itemOf(const QString &entry)
{
    const CleanItem *item = findByComboEntry(entry);
    Q_ASSERT(item);
    return *item;
}

// What each batch file holds in these tests: its own name, so a box showing
// the wrong file is seen at once.
QString batchContent(const QString &file)
{
    return QStringLiteral("@ECHO OFF\nREM this is %1\n").arg(file);
}

void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(QDir::current().filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write(content);
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Swaps PATH for the length of a test and puts it back however the test ends.
class PathOverride
{
public:
    explicit PathOverride(const QByteArray &path) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", path);
    }
    ~PathOverride() { qputenv("PATH", m_saved); }
    Q_DISABLE_COPY(PathOverride)

private:
    QByteArray m_saved;
};

// The main window and the options dialog, opened as the program opens them:
// the main window's load creates the dialog hidden, the Advanced button
// shows it.
class OpenDialog
{
public:
    explicit OpenDialog(TestApp &app) : m_app(app) {}

    // False when the dialog did not come up as the active window, where the
    // user's typing and clicks go.
    bool open()
    {
        m_app.windows.show(QStringLiteral("Main"));
        m_app.windows.show(QStringLiteral("Options"));
        m_dialog = m_app.loaded<OptionsDialog>();
        return m_dialog && QTest::qWaitForWindowActive(m_dialog);
    }

    bool isOpen() const { return m_app.windows.isLoaded(QStringLiteral("Options")); }
    OptionsDialog *dialog() const { return m_dialog; }
    MainWindow *main() const { return m_app.loaded<MainWindow>(); }

    QComboBox *combo() const { return child<QComboBox>("Combo1"); }
    QLineEdit *nameBox() const { return child<QLineEdit>("TextBox2"); }
    PlainTextBox *batchBox() const { return child<PlainTextBox>("TextBox"); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }

    // The user opens the drop-down list and takes an entry from it.
    void pick(const QString &entry) const
    {
        QComboBox *list = combo();
        const int row = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(row >= 0, qPrintable(entry));
        list->showPopup();
        QAbstractItemView *view = list->view();
        QTRY_VERIFY(view->isVisible());
        view->setCurrentIndex(list->model()->index(row, 0));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
    }

    // The user moves the list's selection with the arrow keys; every step
    // on the way is a pick of its own.
    void pickWithArrowKeys(const QString &entry) const
    {
        QComboBox *list = combo();
        const int row = list->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
        QVERIFY2(row >= 0, qPrintable(entry));
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        while (list->currentIndex() != row) {
            const int before = list->currentIndex();
            QTest::keyClick(list->lineEdit(), row > before ? Qt::Key_Down : Qt::Key_Up);
            QVERIFY(list->currentIndex() != before);
        }
    }

    // The user clicks into the item list's text field and types; the text
    // that was there is replaced.
    void typeIntoCombo(const QString &text) const
    {
        QLineEdit *field = combo()->lineEdit();
        QVERIFY(field);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    void typeName(const QString &text) const
    {
        QLineEdit *box = nameBox();
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    void click(const char *buttonName) const
    {
        QPushButton *target = button(buttonName);
        QVERIFY2(target, buttonName);
        QTest::mouseClick(target, Qt::LeftButton);
    }

private:
    template <class W> W *child(const char *name) const
    {
        return m_dialog ? m_dialog->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }

    TestApp &m_app;
    OptionsDialog *m_dialog = nullptr;
};

} // namespace

class TestItemEditor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingShowsLaidOutBatchText();
    void pickShowsNameAndBatchFile_data();
    void pickShowsNameAndBatchFile();
    void unloadableBatchFileAtPick_data();
    void unloadableBatchFileAtPick();
    void typedEntry_data();
    void typedEntry();
    void okStoresNameUnderCurrentEntry_data();
    void okStoresNameUnderCurrentEntry();
    void untouchedLongNameIsStoredWhole_data();
    void untouchedLongNameIsStoredWhole();
    void laterPickDiscardsTypedName();
    void restoreDefaultsSurvivesCancel();
    void editOpensBatchFileInEditor_data();
    void editOpensBatchFileInEditor();
    void editorThatCannotStart();

private:
    std::unique_ptr<TestApp> m_app;
};

void TestItemEditor::init()
{
    m_app = std::make_unique<TestApp>();
    m_app->clearSettings();
    QDir here = QDir::current();
    for (const QString &name : here.entryList({QStringLiteral("*.bat")}, QDir::Files | QDir::Dirs))
        QVERIFY(QFileInfo(here, name).isDir() ? QDir(here.filePath(name)).removeRecursively()
                                              : here.remove(name));
    for (const CleanItem &item : cleanItems())
        writeFile(item.batch(), batchContent(item.batch()).toUtf8());
}

void TestItemEditor::cleanup()
{
    m_app.reset();
}

void TestItemEditor::openingShowsLaidOutBatchText()
{
    m_app->store(QStringLiteral("Item1"), QStringLiteral("Browser leftovers"));
    OpenDialog options(*m_app);
    QVERIFY(options.open());

    QCOMPARE(options.combo()->currentText(), QStringLiteral("Item1"));
    QCOMPARE(options.nameBox()->text(), QStringLiteral("Browser leftovers"));
    // The laid-out text, although "2.bat" on disk says something else.
    QCOMPARE(options.batchBox()->toPlainText(), item1BatchText());

    options.pick(QStringLiteral("Item1"));
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(QStringLiteral("2.bat")));
    QVERIFY(m_app->messages.shown.isEmpty());
}

void TestItemEditor::pickShowsNameAndBatchFile_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("stored"); // "<absent>" leaves the key out
    QTest::addColumn<QString>("expectedName");
    QTest::addColumn<QByteArray>("fileContent"); // empty: the file as init() wrote it
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("byArrowKeys"); // else from the drop-down list

    QTest::newRow("Item1, stored name")
        << "Item1"
        << "My Cache"
        << "My Cache" << QByteArray() << batchContent("2.bat") << false;
    QTest::newRow("Item9, default name")
        << "Item9"
        << "<absent>"
        << "Custom 2" << QByteArray() << batchContent("10.bat") << true;
    // An empty stored name is a name: the default does not come back.
    QTest::newRow("Item9, stored empty") << "Item9"
                                         << ""
                                         << "" << QByteArray() << batchContent("10.bat") << false;
    // DelAll is item 10: key Item10, file 7.bat.
    QTest::newRow("DelAll, stored name")
        << "DelAll"
        << "Wipe It All"
        << "Wipe It All" << QByteArray() << batchContent("7.bat") << false;
    // Batch files written on Windows end their lines with CR LF.
    QTest::newRow("DelAll, CR LF lines")
        << "DelAll"
        << "<absent>"
        << "Delete All (Very Fast)" << QByteArray("CLS\r\ndeltree /y C:\\temp\r\n")
        << "CLS\ndeltree /y C:\\temp\n"
        << true;
    // Text that looks like markup is still the file's text.
    QTest::newRow("Item5, markup-like text")
        << "Item5"
        << "<absent>"
        << "'Temp' Directory Items" << QByteArray("ECHO <b>done</b> > log.txt\n")
        << "ECHO <b>done</b> > log.txt\n"
        << false;
    // A single-byte code page, not UTF-8: shown, not dropped.
    QTest::newRow("Item1, Latin-1 text")
        << "Item1"
        << "<absent>"
        << "Netscape Navigator Cache" << QByteArray("REM caf\xe9\n")
        << QStringLiteral("REM caf\u00e9\n") << true;

    // One line of the whole read bound once froze the dialog for minutes in
    // the layout; long lines are broken for display, after a space where
    // there is one, and the file is not changed.
    const QByteArray spaceless(1024 * 1024, 'z');
    QStringList brokenSpaceless;
    for (qsizetype at = 0; at < spaceless.size(); at += 512)
        brokenSpaceless << QString::fromLatin1(spaceless.mid(at, 512));
    QTest::newRow("Item6, one spaceless line of 1 MB")
        << "Item6"
        << "<absent>"
        << "Internet Browser Cookies" << spaceless << brokenSpaceless.join(u'\n') << false;
    const QByteArray words = QByteArray("abcd ").repeated(200000);
    QStringList brokenWords(1960, QStringLiteral("abcd ").repeated(102));
    brokenWords << QStringLiteral("abcd ").repeated(80);
    QTest::newRow("Item6, one line of 1 MB with spaces")
        << "Item6"
        << "<absent>"
        << "Internet Browser Cookies" << words << brokenWords.join(u'\n') << false;
}

void TestItemEditor::pickShowsNameAndBatchFile()
{
    QFETCH(QString, entry);
    QFETCH(QString, stored);
    QFETCH(QString, expectedName);
    QFETCH(QByteArray, fileContent);
    QFETCH(QString, expectedText);
    QFETCH(bool, byArrowKeys);

    const CleanItem &item = itemOf(entry);
    if (stored != QLatin1String("<absent>"))
        m_app->store(item.name.key(), stored);
    if (!fileContent.isEmpty())
        writeFile(item.batch(), fileContent);
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    // Leave Item1 first, so that picking Item1 is a real pick as well.
    options.pick(QStringLiteral("Item2"));
    options.typeName(QStringLiteral("typed, not stored"));

    if (byArrowKeys)
        options.pickWithArrowKeys(entry);
    else
        options.pick(entry);

    QCOMPARE(options.combo()->currentText(), entry);
    QCOMPARE(options.nameBox()->text(), expectedName);
    QCOMPARE(options.batchBox()->toPlainText(), expectedText);
    QVERIFY(m_app->messages.shown.isEmpty());
    // A pick stores nothing.
    QCOMPARE(m_app->stored(item.name.key()), stored);
}

void TestItemEditor::unloadableBatchFileAtPick_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << false << "No such file or directory";
    // Refused even for a user who may read anything.
    QTest::newRow("a folder, not a file") << true << "it is a folder, not a file";
}

void TestItemEditor::unloadableBatchFileAtPick()
{
    QFETCH(bool, folderInItsPlace);
    QFETCH(QString, reason);

    QVERIFY(QDir::current().remove(QStringLiteral("6.bat")));
    if (folderInItsPlace)
        QVERIFY(QDir::current().mkdir(QStringLiteral("6.bat")));
    m_app->store(QStringLiteral("Item3"), QStringLiteral("Trash"));
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    options.pick(QStringLiteral("Item2"));
    options.typeName(QStringLiteral("half-typed name"));

    options.pick(QStringLiteral("Item3"));

    QCOMPARE(m_app->messages.shown.size(), 1);
    const ShownMessage message = m_app->messages.shown.constFirst();
    QVERIFY2(message.text.contains(QLatin1String("6.bat")), qPrintable(message.text));
    QCOMPARE(message.code, MsgCode::Exclamation);
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    QVERIFY2(message.text.contains(reason), qPrintable(message.text));
    QCOMPARE(options.nameBox()->text(), QStringLiteral("half-typed name"));
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(QStringLiteral("1.bat")));
    QVERIFY(options.isOpen());
}

void TestItemEditor::typedEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("countsAs"); // empty: no entry

    QTest::newRow("exact entry") << "Item3"
                                 << "Item3";
    QTest::newRow("exact DelAll") << "DelAll"
                                  << "DelAll";
    // The look-up is exact and case counts.
    QTest::newRow("lower case") << "item1"
                                << "";
    QTest::newRow("upper case") << "DELALL"
                                << "";
    QTest::newRow("trailing space") << "Item3 "
                                    << "";
    // Only the whole text counts, never an entry it begins.
    QTest::newRow("start of an entry") << "Item"
                                       << "";
}

void TestItemEditor::typedEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, countsAs);

    const CleanItem *entry = countsAs.isEmpty() ? nullptr : &itemOf(countsAs);
    m_app->launcher.forwardToSystem = false;
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    const QString nameBefore = options.nameBox()->text();

    options.typeIntoCombo(typed);
    // Leaving the field must neither complete nor correct the text.
    options.click("Command5");

    QCOMPARE(options.combo()->currentText(), typed);
    QCOMPARE(m_app->launcher.edited, entry ? QStringList{entry->batch()} : QStringList());
    // Typing is no pick: the name box and the batch box keep what they had.
    QCOMPARE(options.nameBox()->text(), nameBefore);
    QCOMPARE(options.batchBox()->toPlainText(), item1BatchText());

    options.typeName(QStringLiteral("typed name"));
    options.click("Command3");
    QCOMPARE(options.nameBox()->text(),
             entry ? entry->name.defaultValue() : QStringLiteral("typed name"));

    options.typeName(QStringLiteral("Renamed"));
    // Enter in the item list's field is the default button's: OK, no pick.
    QTest::mouseClick(options.combo()->lineEdit(), Qt::LeftButton);
    QTest::keyClick(options.combo()->lineEdit(), Qt::Key_Return);
    QVERIFY(!options.isOpen());
    for (const CleanItem &item : cleanItems()) {
        const QString expected =
            &item == entry ? QStringLiteral("Renamed") : item.name.defaultValue();
        QCOMPARE(m_app->stored(item.name.key()), expected);
        QCOMPARE(options.main()->itemCaption(item), expected);
    }
    QVERIFY(m_app->messages.shown.isEmpty());
}

void TestItemEditor::okStoresNameUnderCurrentEntry_data()
{
    QTest::addColumn<QString>("pickFirst"); // empty: no pick, the dialog as it opened
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedKey");

    QTest::newRow("DelAll") << "DelAll"
                            << "Everything"
                            << "Item10";
    QTest::newRow("Item1 as opened") << ""
                                     << "First"
                                     << "Item1";
    // An empty name is stored as it is, and the caption becomes empty.
    QTest::newRow("empty name") << "Item5"
                                << ""
                                << "Item5";
}

void TestItemEditor::okStoresNameUnderCurrentEntry()
{
    QFETCH(QString, pickFirst);
    QFETCH(QString, name);
    QFETCH(QString, expectedKey);

    OpenDialog options(*m_app);
    QVERIFY(options.open());
    if (!pickFirst.isEmpty())
        options.pick(pickFirst);
    options.typeName(name);
    QCOMPARE(options.nameBox()->text(), name);

    options.click("Command1");

    QVERIFY(!options.isOpen());
    for (const CleanItem &item : cleanItems()) {
        const bool current = item.name.key() == expectedKey;
        QCOMPARE(m_app->stored(item.name.key()), current ? name : QStringLiteral("<absent>"));
        QCOMPARE(options.main()->itemCaption(item), current ? name : item.name.defaultValue());
    }
}

void TestItemEditor::untouchedLongNameIsStoredWhole_data()
{
    QTest::addColumn<QString>("pickFirst"); // empty: Item1 as the dialog opens
    QTest::addColumn<int>("length");

    // A text box holds 32,767 characters unless told otherwise; a stored name
    // past that came back cut after an OK that never touched it.
    QTest::newRow("one past the old limit, as opened") << "" << 32768;
    QTest::newRow("1 MB, as opened") << "" << 1024 * 1024;
    QTest::newRow("1 MB, picked") << "Item4" << 1024 * 1024;
}

void TestItemEditor::untouchedLongNameIsStoredWhole()
{
    QFETCH(QString, pickFirst);
    QFETCH(int, length);
    const QString key = pickFirst.isEmpty() ? QStringLiteral("Item1") : pickFirst;
    QString name;
    name.reserve(length);
    for (int i = 0; name.size() < length; ++i)
        name += QStringLiteral("word%1 ").arg(i);
    name.truncate(length);
    m_app->store(key, name);

    OpenDialog options(*m_app);
    QVERIFY(options.open());
    if (!pickFirst.isEmpty())
        options.pick(pickFirst);
    QCOMPARE(options.nameBox()->text().size(), length);
    options.click("Command1");

    QVERIFY(!options.isOpen());
    const QString stored = m_app->stored(key);
    QCOMPARE(stored.size(), length);
    QVERIFY(stored == name);
}

void TestItemEditor::laterPickDiscardsTypedName()
{
    m_app->store(QStringLiteral("Item4"), QStringLiteral("Recent Stuff"));
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    options.pick(QStringLiteral("Item2"));
    options.typeName(QStringLiteral("Lost Name"));

    options.pick(QStringLiteral("Item4"));
    QCOMPARE(options.nameBox()->text(), QStringLiteral("Recent Stuff"));
    options.click("Command1");

    QCOMPARE(m_app->stored(QStringLiteral("Item2")), QStringLiteral("<absent>"));
    QCOMPARE(m_app->stored(QStringLiteral("Item4")), QStringLiteral("Recent Stuff"));
    QCOMPARE(options.main()->itemCaption(itemOf(QStringLiteral("Item2"))),
             itemOf(QStringLiteral("Item2")).name.defaultValue());
}

void TestItemEditor::restoreDefaultsSurvivesCancel()
{
    for (const CleanItem &item : cleanItems())
        m_app->store(item.name.key(), QStringLiteral("Own name %1").arg(item.number));
    m_app->store(QStringLiteral("Confirm"), QStringLiteral("0"));
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    QCOMPARE(options.main()->itemCaption(itemOf(QStringLiteral("DelAll"))),
             QStringLiteral("Own name 10"));
    options.pick(QStringLiteral("Item6"));
    options.typeName(QStringLiteral("typed"));
    // A switch changed but not confirmed stays unstored.
    options.dialog()->findChild<QCheckBox *>(QStringLiteral("Check4"))->setChecked(true);

    options.click("Command3");

    QVERIFY(options.isOpen());
    QCOMPARE(options.nameBox()->text(), QStringLiteral("Internet Browser Cookies"));
    QCOMPARE(options.combo()->currentText(), QStringLiteral("Item6"));
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(QStringLiteral("3.bat")));
    for (const CleanItem &item : cleanItems()) {
        QCOMPARE(m_app->stored(item.name.key()), item.name.defaultValue());
        QCOMPARE(options.main()->itemCaption(item), item.name.defaultValue());
    }

    options.click("Command2");

    QVERIFY(!options.isOpen());
    QCOMPARE(m_app->stored(QStringLiteral("Confirm")), QStringLiteral("0"));
    for (const CleanItem &item : cleanItems()) {
        QCOMPARE(m_app->stored(item.name.key()), item.name.defaultValue());
        QCOMPARE(options.main()->itemCaption(item), item.name.defaultValue());
    }
}

void TestItemEditor::editOpensBatchFileInEditor_data()
{
    QTest::addColumn<QString>("entry");

    QTest::newRow("Item1") << "Item1";
    QTest::newRow("DelAll") << "DelAll";
}

void TestItemEditor::editOpensBatchFileInEditor()
{
    m_app->launcher.forwardToSystem = true; // the editor really starts
    QFETCH(QString, entry);
    const QString batch = itemOf(entry).batch();

    // A stand-in "notepad.exe" that notes where it ran and what it got, then
    // edits the file as a user would.
    QTemporaryDir editorFolder;
    QVERIFY(editorFolder.isValid());
    const QString record = editorFolder.filePath(QStringLiteral("record.txt"));
    QFile stub(editorFolder.filePath(QStringLiteral("notepad.exe")));
    QVERIFY(stub.open(QIODevice::WriteOnly));
    stub.write(QStringLiteral("#!/bin/sh\n"
                              "echo \"REM edited\" >> \"$1\"\n"
                              "{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"%1.part\"\n"
                              "mv \"%1.part\" \"%1\"\n")
                   .arg(record)
                   .toUtf8());
    stub.close();
    QVERIFY(stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const PathOverride path(QFile::encodeName(editorFolder.path()) + ':' + qgetenv("PATH"));

    OpenDialog options(*m_app);
    QVERIFY(options.open());
    options.pick(entry);
    options.click("Command5");

    QTRY_VERIFY(QFile::exists(record));
    const QStringList lines = readFile(record).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{QDir::currentPath(), batch}));
    QVERIFY(m_app->messages.shown.isEmpty());
    // The editor changed the file; the box shows it only at the next pick.
    QTRY_VERIFY(readFile(batch).endsWith(QLatin1String("REM edited\n")));
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(batch));
    options.pick(entry);
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(batch) + "REM edited\n");
}

void TestItemEditor::editorThatCannotStart()
{
    m_app->launcher.forwardToSystem = true; // the editor really starts
    // No notepad.exe in the current folder, and nothing on an empty PATH.
    const PathOverride path("");
    OpenDialog options(*m_app);
    QVERIFY(options.open());
    options.pick(QStringLiteral("Item8"));
    const QString nameBefore = options.nameBox()->text();

    options.click("Command5");

    QCOMPARE(m_app->messages.shown.size(), 1);
    const ShownMessage message = m_app->messages.shown.constFirst();
    QVERIFY2(message.text.contains(QLatin1String("9.bat")), qPrintable(message.text));
    QCOMPARE(message.code, MsgCode::Exclamation);
    QCOMPARE(message.title, QStringLiteral("Error!!!"));
    QVERIFY(options.isOpen());
    QCOMPARE(options.nameBox()->text(), nameBefore);
    QCOMPARE(options.batchBox()->toPlainText(), batchContent(QStringLiteral("9.bat")));
}

PURGELY_TEST_MAIN(TestItemEditor)
#include "tst_itemeditor.moc"
