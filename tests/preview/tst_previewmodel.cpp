#include "core/keeplist.h"
#include "preview/previewmodel.h"
#include "support/testmain.h"

#include <QApplication>
#include <QFile>
#include <QPersistentModelIndex>
#include <QTemporaryDir>

using namespace purgely;

namespace {

QByteArray record(const char *state, qint64 size, const QByteArray &path)
{
    return QByteArray(state) + '\0' + QByteArray::number(size) + '\0' + path + '\0';
}

std::vector<PreviewEntry> parse(const QByteArray &bytes)
{
    PreviewParser parser;
    std::vector<PreviewEntry> out;
    parser.feed(bytes, out);
    return out;
}

QList<QByteArray> pathsOf(const PreviewModel &model)
{
    QList<QByteArray> paths;
    for (int row = 0; row < model.rowCount(); ++row)
        paths.append(model.pathAt(row));
    return paths;
}

// Each row's tick: x ticked, - unticked, ~ half ticked; a row that cannot be
// ticked on its own is shown in brackets.
QString ticks(const PreviewModel &model)
{
    QString text;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const auto state = index.data(Qt::CheckStateRole).value<Qt::CheckState>();
        const QChar mark = state == Qt::Checked ? u'x' : state == Qt::Unchecked ? u'-' : u'~';
        text += model.flags(index) & Qt::ItemIsUserCheckable ? QString(mark)
                                                             : QStringLiteral("[%1]").arg(mark);
    }
    return text;
}

} // namespace

class TestPreviewModel : public QObject
{
    Q_OBJECT

private slots:
    void parserReadsPiecesOfAnySize();
    void pathOrderPutsAFolderBeforeWhatIsBelowIt_data();
    void pathOrderPutsAFolderBeforeWhatIsBelowIt();
    void batchesMergeAndTheCurrentRowFollows();
    void keepingFoldersAndWhatIsBelowThem();
};

void TestPreviewModel::parserReadsPiecesOfAnySize()
{
    const QByteArray bytes = record("remove", 12, "/a/b") + record("keep", 0, "/a/new\nline") +
                             record("remove", 3, "/a/\xff\xfe");
    const std::vector<PreviewEntry> whole = parse(bytes);
    QCOMPARE(whole.size(), std::size_t(3));
    QCOMPARE(whole[1].path, QByteArray("/a/new\nline"));
    QVERIFY(whole[1].kept && !whole[0].kept);
    QCOMPARE(whole[0].size, 12);
    // Byte by byte, as a pipe may hand it over, the same records.
    PreviewParser parser;
    std::vector<PreviewEntry> pieces;
    for (char byte : bytes) {
        parser.feed(QByteArrayView(&byte, 1), pieces);
        QCOMPARE(parser.malformed(), 0);
    }
    QVERIFY(parser.endsCleanly());
    QCOMPARE(pieces.size(), whole.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
        QCOMPARE(pieces[i].path, whole[i].path);
}

void TestPreviewModel::pathOrderPutsAFolderBeforeWhatIsBelowIt_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");

    QTest::newRow("below before a longer name") << QByteArray("/c/x/z") << QByteArray("/c/x-y");
    QTest::newRow("folder before what is below") << QByteArray("/c/x") << QByteArray("/c/x/a");
    QTest::newRow("bytes above 0x7f after ASCII") << QByteArray("/c/z") << QByteArray("/c/\xe9");
    QTest::newRow("capitals first, as bytes") << QByteArray("/c/B") << QByteArray("/c/a");
}

void TestPreviewModel::pathOrderPutsAFolderBeforeWhatIsBelowIt()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);

    QVERIFY(pathLess(a, b));
    QVERIFY(!pathLess(b, a));
    QVERIFY(!pathLess(a, a));
}

void TestPreviewModel::batchesMergeAndTheCurrentRowFollows()
{
    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel model(keepList);
    model.add(parse(record("remove", 1, "/d/m") + record("remove", 2, "/d/b")));
    model.publish();
    QCOMPARE(pathsOf(model), (QList<QByteArray>{"/d/b", "/d/m"}));
    const QPersistentModelIndex current = model.index(1, 1);

    model.add(parse(record("remove", 3, "/d/a") + record("remove", 4, "/d/z") +
                    record("remove", 5, "/d/c")));
    QCOMPARE(model.rowCount(), 2); // not until published
    model.publish();
    QCOMPARE(pathsOf(model), (QList<QByteArray>{"/d/a", "/d/b", "/d/c", "/d/m", "/d/z"}));
    QCOMPARE(current.row(), 3);
    QCOMPARE(current.column(), 1);
    QCOMPARE(model.totals().removed, 5);
    QCOMPARE(model.totals().removedBytes, 15);
}

void TestPreviewModel::keepingFoldersAndWhatIsBelowThem()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("keep"));
    KeepList keepList(file);
    PreviewModel model(keepList);
    model.add(parse(record("remove", 0, "/c") + record("remove", 0, "/c/d") +
                    record("remove", 10, "/c/d/f") + record("remove", 20, "/c/g") +
                    record("remove", 40, "/e")));
    model.publish();
    QCOMPARE(ticks(model), QStringLiteral("xxxxx"));
    auto untick = [&model](int row, Qt::CheckState to) {
        return model.setData(model.index(row, 0), to, Qt::CheckStateRole);
    };

    // A kept file holds up the folders above it.
    QVERIFY(untick(2, Qt::Unchecked));
    QCOMPARE(ticks(model), QStringLiteral("~~-xx"));
    QCOMPARE(model.totals().removed, 2);
    QCOMPARE(model.totals().removedBytes, 60);
    // Keeping the folder keeps all below it; those follow the folder.
    QVERIFY(untick(0, Qt::Unchecked));
    QCOMPARE(ticks(model), QStringLiteral("-[-]-[-]x"));
    QCOMPARE(keepList.paths(), (QList<QByteArray>{"/c/d/f", "/c"}));
    QVERIFY(!untick(3, Qt::Checked));
    // Ticked again, the folder is held once more by the file kept before.
    QVERIFY(untick(0, Qt::Checked));
    QCOMPARE(ticks(model), QStringLiteral("~~-xx"));
    // Ticking a held folder lets go of everything kept below it.
    QVERIFY(untick(0, Qt::Checked));
    QCOMPARE(ticks(model), QStringLiteral("xxxxx"));
    QVERIFY(keepList.paths().isEmpty());
    QCOMPARE(model.totals().removedBytes, 70);
}

PURGELY_TEST_MAIN(TestPreviewModel)
#include "tst_previewmodel.moc"
