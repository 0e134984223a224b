/*
 * Loads files into a RichTextBox and compares the shown document with what each file should give.
 * An empty string from loadFile means success; a failed load returns a message and must leave the
 * earlier content in place. Each test puts its own input into the current folder and loads it by
 * relative name, so the tests need that folder to be writable.
 */
#include "platform/richtextbox.h"
#include "rtfinvariants.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextBlock>

using namespace purgely;
using namespace purgely::test;

namespace {

// A failed open marks the test as failed but returns from this helper only, so the calling test
// still runs on.
void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(QDir::current().filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    // The file is closed and flushed when it goes out of scope, so the bytes are there before the
    // caller loads them.
    file.write(content);
}

// A fragment is a run of text in one format, so the word is found only when its format differs
// from its neighbours' or it stands alone in its block.
bool isBold(const QTextDocument &document, const QString &word)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == word)
                return it.fragment().charFormat().fontWeight() >= QFont::Bold;
        }
    }
    return false;
}

} // namespace

class TestRichTextBox : public QObject
{
    Q_OBJECT

private slots:
    void showsFile_data();
    void showsFile();
    void missingFileKeepsWhatWasShown();
    void unreadableFileKeepsWhatWasShown();
};

void TestRichTextBox::showsFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("laidOut");

    QTest::newRow("rich text laid out")
        << QByteArray(R"({\rtf1 plain {\b bold}\par next})") << "plain bold\nnext" << true;
    QTest::newRow("plain text as it is")
        << QByteArray("echo {\\b not rtf}\n") << "echo {\\b not rtf}\n"
        << false;
    QTest::newRow("rtf must start the file")
        << QByteArray(" {\\rtf1 {\\b bold}}") << " {\\rtf1 {\\b bold}}" << false;
    QTest::newRow("UTF-8 text") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00E9")
                                << false;
    // The byte 0xe9 alone is not valid UTF-8, yet it must show the same character as the row
    // above.
    QTest::newRow("single-byte text")
        << QByteArray("caf\xe9") << QStringLiteral("caf\u00E9") << false;
}

void TestRichTextBox::showsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QFETCH(bool, laidOut);
    writeFile(QStringLiteral("shown.txt"), content);

    RichTextBox box(nullptr);
    // Text already in the box shows that a load replaces the content instead of adding to it.
    box.setPlainText(QStringLiteral("before"));
    QCOMPARE(box.loadFile(QStringLiteral("shown.txt")), QString());
    QCOMPARE(textOf(*box.document()), text);
    QCOMPARE(isBold(*box.document(), QStringLiteral("bold")), laidOut);
}

void TestRichTextBox::missingFileKeepsWhatWasShown()
{
    RichTextBox box(nullptr);
    writeFile(QStringLiteral("first.rtf"), R"({\rtf1 first})");
    writeFile(QStringLiteral("second.rtf"), R"({\rtf1 second})");
    // Two loads tell the last shown content apart from any earlier one: after the failure the box
    // must still say "second", not "first".
    QCOMPARE(box.loadFile(QStringLiteral("first.rtf")), QString());
    QCOMPARE(box.loadFile(QStringLiteral("second.rtf")), QString());
    QCOMPARE(textOf(*box.document()), QStringLiteral("second"));
    QVERIFY(QFile::remove(QStringLiteral("second.rtf")));

    const QString failure = box.loadFile(QStringLiteral("second.rtf"));
    QVERIFY(!failure.isEmpty());
    QCOMPARE(textOf(*box.document()), QStringLiteral("second"));
}

void TestRichTextBox::unreadableFileKeepsWhatWasShown()
{
    // A folder opens but cannot be read as a file.
    QVERIFY(QDir::current().mkpath(QStringLiteral("folder.rtf")));
    RichTextBox box(nullptr);
    box.setPlainText(QStringLiteral("before"));
    QVERIFY(!box.loadFile(QStringLiteral("folder.rtf")).isEmpty());
    QCOMPARE(box.toPlainText(), QStringLiteral("before"));
}

PURGELY_TEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
