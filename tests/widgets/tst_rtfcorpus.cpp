/*
 * Reads each file of a corpus folder into a document and checks the outcome, with one test row per
 * file. The folder's path is compiled in as PURGELY_RTF_CORPUS, so a file added there is tested
 * without a change here.
 */
#include "support/testmain.h"
#include "widgets/rtfinvariants.h"
#include "widgets/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextDocument>

using namespace purgely;
using namespace purgely::test;

// Replays the fuzz target's seeds, and the inputs the fuzzer once broke the
// reader with, as the fuzz target checks them.
class TestRtfCorpus : public QObject
{
    Q_OBJECT

private slots:
    void readsCleanly_data();
    void readsCleanly();
};

void TestRtfCorpus::readsCleanly_data()
{
    QTest::addColumn<QString>("path");
    const QDir corpus(QStringLiteral(PURGELY_RTF_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // A missing folder also lists as empty, so a wrong path fails here.
    QVERIFY2(!files.isEmpty(), qPrintable(corpus.path()));
    for (const QString &file : files)
        QTest::newRow(qPrintable(file)) << corpus.filePath(file);
}

void TestRtfCorpus::readsCleanly()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QTextDocument document;
    document.setTextWidth(505);
    readRtf(file.readAll(), document);
    QCOMPARE(firstBadCharacter(document), QString());
    // Asking for the size makes Qt lay the whole document out, wrapped at the width set above.
    QVERIFY(document.documentLayout()->documentSize().height() > 0);
}

PURGELY_TEST_MAIN(TestRtfCorpus)
#include "tst_rtfcorpus.moc"
