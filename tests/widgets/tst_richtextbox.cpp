#include "core/rtf/layoutbounds.h"
#include "support/testmain.h"
#include "widgets/richtextbox.h"
#include "widgets/rtfinvariants.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <memory>

#include <sys/stat.h>

using namespace purgely;
using namespace purgely::test;

namespace {

void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(QDir::current().filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    file.write(content);
}

// Loads a file and waits until its document is shown: empty, or why the
// file was not loaded.
QString loadShown(RichTextBox &box, const QString &name,
                  qint64 maxBytes = RichTextBox::DocumentBound)
{
    QSignalSpy shown(&box, &RichTextBox::documentShown);
    QString failure = box.loadFile(name, maxBytes).reason();
    if (!failure.isEmpty())
        return failure;
    if (!QTest::qWaitFor([&] { return shown.count() > 0; }, 60000))
        return QStringLiteral("not shown within a minute");
    return {};
}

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

bool breaksLine(QChar c)
{
    return (c.isSpace() && c != QChar::Nbsp) || c == u'\u200B' || c == u'-';
}

// What reaches the layout, measured on the document as the box holds it.
struct LayoutLoad
{
    qreal largestPoints = 0;
    qsizetype longestUnbroken = 0;
    qsizetype longestBlock = 0;
    qsizetype kept = 0; // characters other than spaces and zero-width spaces
};

LayoutLoad measure(const QTextDocument &document)
{
    LayoutLoad load;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        load.longestBlock = std::max(load.longestBlock, text.size());
        qsizetype unbroken = 0;
        for (const QChar c : text) {
            unbroken = breaksLine(c) ? 0 : unbroken + 1;
            load.longestUnbroken = std::max(load.longestUnbroken, unbroken);
            load.kept += !c.isSpace() && c != u'\u200B';
        }
        for (auto it = block.begin(); !it.atEnd(); ++it)
            load.largestPoints =
                std::max(load.largestPoints, it.fragment().charFormat().fontPointSize());
    }
    return load;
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
    void hostileFilesNeitherHangNorExhaust_data();
    void hostileFilesNeitherHangNorExhaust();
    void layoutLoadStaysBounded_data();
    void layoutLoadStaysBounded();
    void tallDocumentsAreCut_data();
    void tallDocumentsAreCut();
    void eventLoopRunsWhileBuilding();
    void laterLoadOrClosingCancelsBuild_data();
    void laterLoadOrClosingCancelsBuild();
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
    box.setPlainText(QStringLiteral("before"));
    QCOMPARE(loadShown(box, QStringLiteral("shown.txt")), QString());
    QCOMPARE(textOf(*box.document()), text);
    QCOMPARE(isBold(*box.document(), QStringLiteral("bold")), laidOut);
}

void TestRichTextBox::missingFileKeepsWhatWasShown()
{
    RichTextBox box(nullptr);
    writeFile(QStringLiteral("first.rtf"), R"({\rtf1 first})");
    writeFile(QStringLiteral("second.rtf"), R"({\rtf1 second})");
    QCOMPARE(loadShown(box, QStringLiteral("first.rtf")), QString());
    QCOMPARE(loadShown(box, QStringLiteral("second.rtf")), QString());
    QCOMPARE(textOf(*box.document()), QStringLiteral("second"));
    QVERIFY(QFile::remove(QStringLiteral("second.rtf")));

    const QString failure = box.loadFile(QStringLiteral("second.rtf")).reason();
    QVERIFY(!failure.isEmpty());
    QCOMPARE(textOf(*box.document()), QStringLiteral("second"));
}

void TestRichTextBox::unreadableFileKeepsWhatWasShown()
{
    // A folder opens but cannot be read as a file.
    QVERIFY(QDir::current().mkpath(QStringLiteral("folder.rtf")));
    RichTextBox box(nullptr);
    box.setPlainText(QStringLiteral("before"));
    QVERIFY(box.loadFile(QStringLiteral("folder.rtf")).failed());
    QCOMPARE(box.toPlainText(), QStringLiteral("before"));
}

void TestRichTextBox::hostileFilesNeitherHangNorExhaust_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads");

    // A pipe with no writer would block open() for ever.
    QTest::newRow("FIFO") << "fifo" << false;
    // A file that never ends would fill memory.
    QTest::newRow("link to /dev/zero") << "zero" << false;
    // A batch file far over the bound shows its start and says so.
    QTest::newRow("larger than the bound") << "large" << true;
}

void TestRichTextBox::hostileFilesNeitherHangNorExhaust()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    const QString name = QStringLiteral("hostile-%1.bat").arg(kind);
    const QByteArray path = QDir::current().filePath(name).toLocal8Bit();
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    else if (kind == QLatin1String("zero"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
    else
        writeFile(name, QByteArray("echo cleaning\n").repeated(10000));

    RichTextBox box(nullptr);
    box.setPlainText(QStringLiteral("before"));
    const QString failure = loadShown(box, name, 4096);

    QCOMPARE(failure.isEmpty(), loads);
    if (loads) {
        const QString shown = box.toPlainText();
        QVERIFY(shown.startsWith(QStringLiteral("echo cleaning\n")));
        QVERIFY(shown.size() < 4096 + 200);
        QVERIFY(shown.endsWith(QStringLiteral("[The rest of this file is not shown: it is larger "
                                              "than 4 KB.]")));
    } else {
        QCOMPARE(box.toPlainText(), QStringLiteral("before"));
    }
}

// Files that once froze the help viewer in Qt's text layout. Whatever the
// file, the layout gets sane font sizes, a break opportunity at least every
// few hundred characters, blocks of bounded length, and no more blocks than
// the text pays for; no character of the text is lost.
void TestRichTextBox::layoutLoadStaysBounded_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qsizetype>("kept");

    QTest::newRow("font size 1638 pt")
        << "{\\rtf1\\fs3276 " + QByteArray("word ").repeated(4000) + '}' << qsizetype(16000);
    QTest::newRow("spaceless plain text") << QByteArray(300000, 'x') << qsizetype(300000);
    QTest::newRow("spaceless hex escapes")
        << "{\\rtf1 " + QByteArray("\\'e9").repeated(100000) + '}' << qsizetype(100000);
    QTest::newRow("spaceless surrogate pairs")
        << "{\\rtf1 " + QByteArray("\\u-10179?\\u-8704?").repeated(20000) + '}' << qsizetype(40000);
    QTest::newRow("one paragraph of 200,000 characters")
        << "{\\rtf1 " + QByteArray("word ").repeated(40000) + '}' << qsizetype(160000);
    QTest::newRow("a million \\par")
        << "{\\rtf1 " + QByteArray("\\par").repeated(1000000) + '}' << qsizetype(0);
    QTest::newRow("one letter a paragraph")
        << "{\\rtf1 " + QByteArray("a\\par ").repeated(200000) + '}' << qsizetype(200000);
    QTest::newRow("a million empty lines") << QByteArray(1000000, '\n') << qsizetype(0);
}

void TestRichTextBox::layoutLoadStaysBounded()
{
    QFETCH(QByteArray, content);
    QFETCH(qsizetype, kept);
    writeFile(QStringLiteral("hostile.rtf"), content);
    RichTextBox box(nullptr);
    QCOMPARE(loadShown(box, QStringLiteral("hostile.rtf")), QString());
    const QTextDocument &document = *box.document();

    const rtf::LayoutLimits limits;
    const LayoutLoad load = measure(document);
    QVERIFY2(load.largestPoints <= limits.maxHalfPoints / 2.0,
             qPrintable(QString::number(load.largestPoints)));
    QVERIFY2(load.longestUnbroken <= limits.maxUnbrokenRun,
             qPrintable(QString::number(load.longestUnbroken)));
    QVERIFY2(load.longestBlock <= limits.maxBlockLength + limits.maxUnbrokenRun,
             qPrintable(QString::number(load.longestBlock)));
    QVERIFY2(document.blockCount() <=
                 limits.baseBlocks + document.characterCount() / limits.charsPerBlock,
             qPrintable(QString::number(document.blockCount())));
    QCOMPARE(load.kept, kept);
    QCOMPARE(firstBadCharacter(document), QString());
}

// A document of one-letter words, every other one bold, that takes seconds
// to build: a million pairs make two million runs. It is one paragraph, so
// that it is never tall enough to be cut.
QByteArray slowDocument(int pairs)
{
    return "{\\rtf1 " + QByteArray("a \\b b\\b0 ").repeated(pairs) + '}';
}

void TestRichTextBox::tallDocumentsAreCut_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("cut");

    const QByteArray letters = QByteArray("a\\par ").repeated(60000);
    QTest::newRow("60,000 letters at 144 pt") << "{\\rtf1\\fs288 " + letters + '}' << true;
    QTest::newRow("lines of exactly 1638 pt") << "{\\rtf1\\sl-32760 " + letters + '}' << true;
    QTest::newRow("1638 pt before each paragraph") << "{\\rtf1\\sb32760 " + letters + '}' << true;
    QTest::newRow("a manual of 5 MB")
        << "{\\rtf1\\fs20 " +
               QByteArray("Ticked items are cleaned when the run starts, in this order.\\par ")
                   .repeated(80000) +
               '}'
        << false;
}

// Qt lays such documents out for minutes; whatever the file, the height that
// reaches the layout stays far below that, and a cut says so.
void TestRichTextBox::tallDocumentsAreCut()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, cut);
    writeFile(QStringLiteral("tall.rtf"), content);
    RichTextBox box(nullptr);
    QCOMPARE(loadShown(box, QStringLiteral("tall.rtf")), QString());

    // Laid out apart, at a narrow width, as a help window might be.
    const std::unique_ptr<QTextDocument> copy(box.document()->clone());
    copy->setTextWidth(300);
    const qreal height = copy->size().height();
    QVERIFY2(height < 6e6, qPrintable(QString::number(height)));
    QCOMPARE(copy->lastBlock().text() == rtf::LayoutBounds::cutNote(), cut);
    if (!cut)
        QCOMPARE(copy->toPlainText().count(QStringLiteral("in this order.")), 80000);
}

// The document is built while the event loop goes on: a timer fires and a
// posted event is handled before it is shown, and it is shown whole.
void TestRichTextBox::eventLoopRunsWhileBuilding()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("thread|QObject"),
                                            QRegularExpression::CaseInsensitiveOption));
    writeFile(QStringLiteral("slow.rtf"), slowDocument(1000000));
    RichTextBox box(nullptr);
    int ticks = 0;
    int ticksWhenShown = -1;
    QTimer ticker;
    ticker.setInterval(1);
    connect(&ticker, &QTimer::timeout, &box, [&] { ++ticks; });
    connect(&box, &RichTextBox::documentShown, &box, [&] { ticksWhenShown = ticks; });
    ticker.start();

    QCOMPARE(box.loadFile(QStringLiteral("slow.rtf")).reason(), QString());
    bool handledWhileLoading = false;
    QMetaObject::invokeMethod(
        &box, [&] { handledWhileLoading = box.isLoading(); }, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(ticksWhenShown >= 0, 60000);

    QVERIFY(handledWhileLoading);
    QVERIFY2(ticksWhenShown >= 2, qPrintable(QString::number(ticksWhenShown)));
    QVERIFY(!box.isLoading());
    QCOMPARE(measure(*box.document()).kept, qsizetype(2000000));
    QCOMPARE(box.document()->parent(), &box);
}

void TestRichTextBox::laterLoadOrClosingCancelsBuild_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("another file loaded") << false;
    QTest::newRow("box destroyed") << true;
}

// Midway through a slow build the empty box says what is coming. A later
// load shows the later file only; the box can be destroyed meanwhile, its
// build's thread with it, and nothing is shown.
void TestRichTextBox::laterLoadOrClosingCancelsBuild()
{
    QFETCH(bool, closing);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("thread|QObject"),
                                            QRegularExpression::CaseInsensitiveOption));
    writeFile(QStringLiteral("slow.rtf"), slowDocument(2000000));
    writeFile(QStringLiteral("quick.rtf"), R"({\rtf1 quick})");
    auto box = std::make_unique<RichTextBox>(nullptr);
    QSignalSpy shown(box.get(), &RichTextBox::documentShown);

    QCOMPARE(box->loadFile(QStringLiteral("slow.rtf")).reason(), QString());
    QTRY_COMPARE(box->placeholderText(), QStringLiteral("Loading \"slow.rtf\"..."));
    QVERIFY(box->isLoading());
    if (closing) {
        box.reset();
        QCOMPARE(shown.count(), 0);
        return;
    }
    QCOMPARE(loadShown(*box, QStringLiteral("quick.rtf")), QString());
    QCOMPARE(shown.count(), 1);
    QCOMPARE(textOf(*box->document()), QStringLiteral("quick"));
    QCOMPARE(box->placeholderText(), QString());
}

PURGELY_TEST_MAIN(TestRichTextBox)
#include "tst_richtextbox.moc"
