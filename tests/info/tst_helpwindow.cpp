/*
 * Tests the help window against a "Purgely.rtf" that a test writes into the current directory,
 * leaves out, or replaces by a folder. The document may still be building after the window has
 * opened, so its text is read through shownText(), which waits for the build to end.
 * writeDocument() must run before the showing that is to read the file. cleanup() clears the name
 * after each test and row, so none of them meets a document left by another.
 */
#include "framework/layout.h"
#include "info/helpwindow.h"
#include "support/testapp.h"
#include "support/testmain.h"
#include "widgets/richtextbox.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScrollBar>

using namespace purgely;
using namespace purgely::test;

namespace {

const QString kHelp = QStringLiteral("Help");

void writeDocument(const QByteArray &content)
{
    // The file is closed and its content flushed when this object goes out of scope, so the window
    // opened next finds the document complete.
    QFile file(QDir::current().filePath(QStringLiteral("Purgely.rtf")));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write(content);
}

// The box belongs to the window loaded at the moment. It has to be fetched again after a close and
// a new showing, as the earlier pointer is then stale.
RichTextBox *documentBox(TestApp &app)
{
    return app.loaded<HelpWindow>()->findChild<RichTextBox *>(QStringLiteral("RichTextBox1"));
}

// The text shown once the document's build is over.
QString shownText(TestApp &app)
{
    RichTextBox *box = documentBox(app);
    // Events are handled during the wait, which lets the build go on. On a timeout the text
    // returned matches no expected document, so the caller's comparison fails and tells why.
    if (!QTest::qWaitFor([box] { return !box->isLoading(); }, 60000))
        return QStringLiteral("still loading after a minute");
    return box->toPlainText();
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsDocument();
    void readOnceWhileLoaded();
    void readAfreshAfterClose();
    void unreadableDocument_data();
    void unreadableDocument();
    void closedWhileBuilding();
};

void TestHelpWindow::cleanup()
{
    QDir current = QDir::current();
    // remove() takes away a file and rmdir() an empty folder. The name may stand for either or for
    // nothing, and a call that does not apply simply fails.
    QFile::remove(current.filePath(QStringLiteral("Purgely.rtf")));
    current.rmdir(QStringLiteral("Purgely.rtf"));
}

void TestHelpWindow::showsDocument()
{
    QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}}\f0\fs20{\b Using Purgely}\par )";
    for (int i = 0; i < 200; ++i)
        rtf += "A paragraph long enough to need the scroll bar in the end.\\par\n";
    // The added brace closes the group opened by "{\rtf1" at the start.
    writeDocument(rtf + '}');

    TestApp app;
    app.windows.show(kHelp);
    auto *help = app.loaded<HelpWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(help));

    QCOMPARE(help->windowTitle(), QStringLiteral("Help Files for Purgely"));
    QCOMPARE(help->geometry(), twipsRect(1155, 1695, 7575, 4560));
    QVERIFY(help->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(documentBox(app)->geometry(), twipsRect(0, 15, 7590, 4575));

    QVERIFY2(shownText(app).startsWith(QStringLiteral("Using Purgely\n")),
             qPrintable(shownText(app).left(40)));
    QVERIFY(documentBox(app)->isReadOnly());
    // The scroll range follows the layout of the text, which may be finished a little later than
    // the text itself.
    QTRY_VERIFY(documentBox(app)->verticalScrollBar()->maximum() > 0);
}

void TestHelpWindow::readOnceWhileLoaded()
{
    writeDocument(R"({\rtf1 first version})");
    TestApp app;
    app.windows.show(kHelp);
    // The file changes while the window is loaded, so a second reading at the next show() would
    // bring up "second version".
    writeDocument(R"({\rtf1 second version})");
    app.windows.show(kHelp);
    QCOMPARE(shownText(app), QStringLiteral("first version"));
}

void TestHelpWindow::readAfreshAfterClose()
{
    writeDocument(R"({\rtf1 first version})");
    TestApp app;
    app.windows.show(kHelp);
    QCOMPARE(shownText(app), QStringLiteral("first version"));
    app.loaded<HelpWindow>()->close();
    // The window must be unloaded already, because showing one that is still loaded would keep the
    // old text.
    QVERIFY(!app.windows.isLoaded(kHelp));

    writeDocument(R"({\rtf1 second version})");
    app.windows.show(kHelp);
    QCOMPARE(shownText(app), QStringLiteral("second version"));
}

void TestHelpWindow::unreadableDocument_data()
{
    QTest::addColumn<bool>("asFolder");
    QTest::newRow("missing") << false;
    // Here the name exists but cannot be opened as a file, so testing for existence alone would
    // not find the fault.
    QTest::newRow("a folder in its place") << true;
}

// The window still opens and says in one line what could not be read, where
// and why.
void TestHelpWindow::unreadableDocument()
{
    QFETCH(bool, asFolder);
    if (asFolder)
        QVERIFY(QDir::current().mkdir(QStringLiteral("Purgely.rtf")));
    TestApp app;
    app.windows.show(kHelp);
    QVERIFY(app.loaded<HelpWindow>()->isVisible());

    const QString text = shownText(app);
    // Only the part up to the colon is compared; the reason after it comes from the system and may
    // differ in wording.
    QVERIFY2(text.startsWith(QStringLiteral("The help document \"Purgely.rtf\" could not be read "
                                            "from %1: ")
                                 .arg(QDir::toNativeSeparators(QDir::currentPath()))),
             qPrintable(text));
    QVERIFY(text.size() > 80);
    QVERIFY(!text.contains(u'\n'));
    QVERIFY(app.messages.shown.isEmpty());
}

// Closing the window while a large document is still being built unloads it
// at once, and the next opening reads the file afresh.
void TestHelpWindow::closedWhileBuilding()
{
    // One paragraph of alternately bold letters: slow to build, never tall
    // enough to be cut short.
    writeDocument("{\\rtf1 " + QByteArray("a \\b b\\b0 ").repeated(2000000) + '}');
    // The ten bytes above, repeated two million times, make about 20 MB, enough for the build to
    // be still running when the window closes.
    TestApp app;
    app.windows.show(kHelp);
    auto *help = app.loaded<HelpWindow>();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QTRY_VERIFY(!documentBox(app)->placeholderText().isEmpty());
    // Confirms that close() below really meets an unfinished build; otherwise the test would pass
    // without trying its case.
    QVERIFY(documentBox(app)->isLoading());

    // QPointer turns null when the object is destroyed. The registry drops the window at once, but
    // the object itself may go later, hence the plain check and then the waiting one.
    const QPointer<HelpWindow> closed(help);
    help->close();
    QVERIFY(!app.windows.isLoaded(kHelp));
    QTRY_VERIFY(closed.isNull());

    writeDocument(R"({\rtf1 short version})");
    app.windows.show(kHelp);
    QCOMPARE(shownText(app), QStringLiteral("short version"));
}

PURGELY_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
