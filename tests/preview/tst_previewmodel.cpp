#include "core/keeplist.h"
#include "preview/previewmodel.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <limits>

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

QStringList sizesOf(const PreviewModel &model)
{
    QStringList sizes;
    for (int row = 0; row < model.rowCount(); ++row)
        sizes.append(model.index(row, PreviewModel::SizeColumn).data().toString());
    return sizes;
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
    void parserReadsTheSites();
    void parserSkipsMalformedRecords_data();
    void parserSkipsMalformedRecords();
    void parserReadsTheScriptsNotices();
    void pathOrderPutsAFolderBeforeWhatIsBelowIt_data();
    void pathOrderPutsAFolderBeforeWhatIsBelowIt();
    void batchesMergeAndTheCurrentRowFollows();
    void theCurrentRowFollowsInALongList();
    void batchesSettleAsOneListing_data();
    void batchesSettleAsOneListing();
    void keepingFoldersAndWhatIsBelowThem();
    void keepingAFolderKeepsEveryDepthBelowIt();
    void totalsNeverWrap();
    void keepingAPathLeavesLongerNamesAlone();
    void ticksAreSavedInTheOrderGiven();
    void releaseThatFailsPutsTheTickBack();
};

void TestPreviewModel::parserReadsPiecesOfAnySize()
{
    // A path of the longest length a field may have is read whole, also
    // when it comes in pieces.
    const QByteArray longest = '/' + QByteArray(PreviewParser::kLongestField - 1, 'a');
    PreviewParser bounded;
    std::vector<PreviewEntry> read;
    const QByteArray longRecord = record("remove", 1, longest);
    for (qsizetype at = 0; at < longRecord.size(); at += 4096)
        bounded.feed(QByteArrayView(longRecord)
                         .sliced(at, std::min<qsizetype>(4096, longRecord.size() - at)),
                     read);
    QCOMPARE(bounded.malformed(), 0);
    QCOMPARE(read.size(), std::size_t(1));
    QCOMPARE(read[0].path, longest);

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

void TestPreviewModel::parserReadsTheScriptsNotices()
{
    // Notices come between entries, as a script writes them while it walks;
    // they are no rows, and a notice without its text is malformed.
    PreviewParser parser;
    std::vector<PreviewEntry> out;
    parser.feed(record("remove", 1, "/a/x") + record("running", 4242, "Google Chrome") +
                    record("keep", 2, "/a/y") + record("running", 0, "Firefox") +
                    record("refused", 0, "keep-list") + record("running", 7, ""),
                out);
    QCOMPARE(out.size(), std::size_t(2));
    QCOMPARE(parser.malformed(), 1);
    const std::vector<ScriptNotice> &notices = parser.notices();
    QCOMPARE(notices.size(), std::size_t(3));
    QVERIFY(notices[0].kind == ScriptNotice::Kind::BrowserRunning);
    QCOMPARE(notices[0].number, 4242);
    QCOMPARE(notices[0].text, QByteArray("Google Chrome"));
    QCOMPARE(notices[1].text, QByteArray("Firefox"));
    QVERIFY(notices[2].kind == ScriptNotice::Kind::Refused);
    QCOMPARE(notices[2].text, QByteArray("keep-list"));
    parser.reset();
    QVERIFY(parser.notices().empty());
}

void TestPreviewModel::parserReadsTheSites()
{
    // The cookies item's sites: no rows, each with its cookies, kept or not.
    PreviewParser parser;
    std::vector<PreviewEntry> out;
    parser.feed(record("site", 12, "example.org") + record("remove", 1, "/a/x") +
                    record("site-kept", 3, "::1"),
                out);
    QCOMPARE(out.size(), std::size_t(1));
    QCOMPARE(parser.malformed(), 0);
    const std::vector<PreviewSite> &sites = parser.sites();
    QCOMPARE(sites.size(), std::size_t(2));
    QCOMPARE(sites[0].host, QByteArray("example.org"));
    QCOMPARE(sites[0].cookies, 12);
    QVERIFY(!sites[0].kept && sites[1].kept);
    QCOMPARE(sites[1].host, QByteArray("::1"));
}

void TestPreviewModel::parserSkipsMalformedRecords_data()
{
    QTest::addColumn<QByteArray>("bad");

    QTest::newRow("empty path") << record("remove", 5, "");
    QTest::newRow("empty kept path") << record("keep", 5, "");
    QTest::newRow("site without its host") << record("site", 5, "");
    QTest::newRow("unknown state") << record("delete", 5, "/a/x");
    const auto withSize = [](const QByteArray &size) {
        return QByteArray("remove") + '\0' + size + '\0' + "/a/x" + '\0';
    };
    QTest::newRow("signed size") << withSize("+5");
    QTest::newRow("blank in size") << withSize(" 5");
    QTest::newRow("no size") << withSize("");
    // No path a system allows is so long: output without a record's end
    // must not fill the memory.
    QTest::newRow("path past the bound")
        << record("remove", 5, '/' + QByteArray(PreviewParser::kLongestField, 'a'));
    QTest::newRow("state past the bound")
        << QByteArray(PreviewParser::kLongestField + 1, 'r') + '\0' + "5" + '\0' + "/a/x" + '\0';
}

// A bad record is counted and left out; the records around it are read.
void TestPreviewModel::parserSkipsMalformedRecords()
{
    QFETCH(QByteArray, bad);

    PreviewParser parser;
    std::vector<PreviewEntry> out;
    parser.feed(record("remove", 1, "/a/before") + bad + record("keep", 2, "/a/after"), out);
    QCOMPARE(parser.malformed(), 1);
    QVERIFY(parser.endsCleanly());
    QCOMPARE(out.size(), std::size_t(2));
    QCOMPARE(out[0].path, QByteArray("/a/before"));
    QCOMPARE(out[1].path, QByteArray("/a/after"));
    QVERIFY(out[1].kept);
    QCOMPARE(out[1].size, 2);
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

void TestPreviewModel::theCurrentRowFollowsInALongList()
{
    // Rows enough for several chunks, and a batch that lands between every
    // two of them; a kept path in the batch holds its folder, listed first.
    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel model(keepList);
    QByteArray even = record("remove", 0, "/d");
    QByteArray odd;
    for (int i = 0; i < 20'000; ++i)
        (i % 2 == 0 ? even : odd) +=
            record(i == 15'001 ? "keep" : "remove", 1, "/d/" + QByteArray::number(100'000 + i));
    model.add(parse(even));
    model.publish();
    const QPersistentModelIndex current = model.index(7001, 1);
    QCOMPARE(model.pathAt(current.row()), QByteArray("/d/114000"));

    model.add(parse(odd));
    model.publish();
    QCOMPARE(model.rowCount(), 20'001);
    QCOMPARE(current.row(), 14'001);
    QCOMPARE(current.column(), 1);
    for (int row = 1; row < model.rowCount(); ++row)
        QVERIFY2(pathLess(model.pathAt(row - 1), model.pathAt(row)),
                 qPrintable(QString::number(row)));
    QCOMPARE(model.pathAt(15'002), QByteArray("/d/115001"));
    QVERIFY(!model.willRemove(15'002));
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::PartiallyChecked);
    QCOMPARE(model.totals().removed, 19'999);
    QCOMPARE(model.totals().removedBytes, 19'999);
    QCOMPARE(model.totals().kept, 1);
}

void TestPreviewModel::batchesSettleAsOneListing_data()
{
    QTest::addColumn<QByteArray>("listing");

    // A walk lists what is below a folder before the folder itself.
    QTest::newRow("files, then their folder")
        << record("remove", 1, "/c/d/f") + record("remove", 2, "/c/d/g") +
               record("remove", 4, "/c/d") + record("remove", 8, "/c/e") +
               record("remove", 16, "/c");
    // A kept file in a later batch holds up folders listed in earlier ones.
    QTest::newRow("kept below folders listed before")
        << record("remove", 1, "/c") + record("remove", 2, "/c/d") + record("remove", 4, "/c/d/a") +
               record("keep", 8, "/c/d/b") + record("remove", 16, "/c/e");
    // A kept folder that comes after its files covers them.
    QTest::newRow("kept folder after what is below it")
        << record("remove", 1, "/c/d/f") + record("remove", 2, "/c/d/g/h") +
               record("remove", 4, "/c/d/g") + record("keep", 8, "/c/d") +
               record("remove", 16, "/c/z") + record("remove", 32, "/c");
    QTest::newRow("kept deep, folders on both sides")
        << record("remove", 1, "/a") + record("remove", 2, "/c/x/y/z") +
               record("keep", 4, "/c/x/y/k") + record("remove", 8, "/c/x/y") +
               record("remove", 16, "/c/x") + record("remove", 32, "/c/w") +
               record("remove", 64, "/c") + record("remove", 128, "/b");
    // Thousands of rows with no listed folder above them, landing apart
    // from each other: settled in one walk from the first.
    QByteArray apart;
    for (int i = 0; i < 2500; ++i)
        apart += record(i == 1777 ? "keep" : "remove", i, "/x/f" + QByteArray::number(i));
    apart += record("remove", 1, "/y/z") + record("keep", 2, "/y/k") + record("remove", 4, "/y");
    QTest::newRow("many rows apart") << apart;
    // Of two records of one path, the first listed stays first.
    QTest::newRow("a path listed twice")
        << record("remove", 1, "/c/e") + record("remove", 2, "/c/d") + record("remove", 4, "/c/e") +
               record("remove", 8, "/c/a") + record("remove", 16, "/c/d");
}

// Only the rows from a batch's first new place on are merged and settled:
// however the listing is cut into batches, the ticks and totals are those of
// the whole listing published at once.
void TestPreviewModel::batchesSettleAsOneListing()
{
    QFETCH(QByteArray, listing);

    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel whole(keepList);
    whole.add(parse(listing));
    whole.publish();
    const std::vector<PreviewEntry> entries = parse(listing);
    // Batches of one, two and three entries, and every other entry, then
    // the rest between them; and each entry added alone, all published in
    // one batch.
    for (std::size_t batch = 1; batch <= 5; ++batch) {
        PreviewModel model(keepList);
        if (batch == 5) {
            for (const PreviewEntry &entry : entries)
                model.add({entry});
            model.publish();
        }
        if (batch == 4) {
            for (std::size_t half = 0; half < 2; ++half) {
                std::vector<PreviewEntry> every;
                for (std::size_t at = half; at < entries.size(); at += 2)
                    every.push_back(entries[at]);
                model.add(std::move(every));
                model.publish();
            }
        }
        for (std::size_t at = 0; batch < 4 && at < entries.size(); at += batch) {
            model.add({entries.begin() + qsizetype(at),
                       entries.begin() + qsizetype(std::min(entries.size(), at + batch))});
            model.publish();
        }
        QCOMPARE(pathsOf(model), pathsOf(whole));
        // Of a path listed twice the first stays first, when the batches
        // come in the order listed.
        if (batch != 4)
            QCOMPARE(sizesOf(model), sizesOf(whole));
        QCOMPARE(ticks(model), ticks(whole));
        QCOMPARE(model.totals().removed, whole.totals().removed);
        QCOMPARE(model.totals().removedBytes, whole.totals().removedBytes);
        QCOMPARE(model.totals().kept, whole.totals().kept);
        QCOMPARE(model.totals().keptBytes, whole.totals().keptBytes);
    }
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
    // Only the file counts as kept: the folders it holds up are not.
    QCOMPARE(model.totals().kept, 1);
    QCOMPARE(model.totals().keptBytes, 10);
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
    // Taking paths off the list is written behind the window's back.
    QTRY_VERIFY(keepList.paths().isEmpty());
    QCOMPARE(model.totals().removedBytes, 70);
}

// Nothing below the kept folder was kept on its own: each level down is
// kept because the one above it is.
void TestPreviewModel::keepingAFolderKeepsEveryDepthBelowIt()
{
    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel model(keepList);
    model.add(parse(record("remove", 1, "/c") + record("remove", 2, "/c/d") +
                    record("remove", 4, "/c/d/e") + record("remove", 8, "/c/d/e/f") +
                    record("remove", 16, "/c-x")));
    model.publish();

    QVERIFY(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(ticks(model), QStringLiteral("-[-][-][-]x"));
    for (int row = 0; row < 4; ++row)
        QVERIFY(!model.willRemove(row));
    QCOMPARE(model.totals().kept, 4);
    QCOMPARE(model.totals().keptBytes, 15);
    QCOMPARE(model.totals().removed, 1);
    QCOMPARE(keepList.paths(), QList<QByteArray>{"/c"});
}

// Sizes are the script's word: the largest a record can hold, twice, gives
// the largest total, never a negative one.
void TestPreviewModel::totalsNeverWrap()
{
    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel model(keepList);
    const qint64 largest = std::numeric_limits<qint64>::max();
    model.add(parse(record("remove", largest, "/a") + record("remove", largest, "/b") +
                    record("keep", largest, "/c") + record("keep", largest, "/d")));
    model.publish();
    QCOMPARE(model.totals().removed, 2);
    QCOMPARE(model.totals().removedBytes, largest);
    QCOMPARE(model.totals().kept, 2);
    QCOMPARE(model.totals().keptBytes, largest);
}

// A kept path keeps itself and what is below it, never a sibling whose name
// merely starts with it.
void TestPreviewModel::keepingAPathLeavesLongerNamesAlone()
{
    QTemporaryDir folder;
    KeepList keepList(folder.filePath(QStringLiteral("keep")));
    PreviewModel model(keepList);
    model.add(parse(record("remove", 0, "/c") + record("remove", 0, "/c/x") +
                    record("remove", 1, "/c/x/f") + record("remove", 2, "/c/x-y") +
                    record("remove", 4, "/c/xy")));
    model.publish();
    const QList<QByteArray> paths = pathsOf(model);
    QVERIFY(model.setData(model.index(int(paths.indexOf("/c/x")), 0), Qt::Unchecked,
                          Qt::CheckStateRole));
    const auto tick = [&](const QByteArray &path) {
        return model.index(int(paths.indexOf(path)), 0)
            .data(Qt::CheckStateRole)
            .value<Qt::CheckState>();
    };
    QCOMPARE(tick("/c/x"), Qt::Unchecked);
    QCOMPARE(tick("/c/x/f"), Qt::Unchecked);
    QCOMPARE(tick("/c/x-y"), Qt::Checked);
    QCOMPARE(tick("/c/xy"), Qt::Checked);
    QCOMPARE(tick("/c"), Qt::PartiallyChecked);
    QCOMPARE(model.totals().removedBytes, 6);
}

// Taking a path off the list rewrites it away from the window's thread; the
// ticks show at once, say that the list is being saved, and every change
// reaches the file in the order the ticks were given, also those given
// while a rewrite is under way.
void TestPreviewModel::ticksAreSavedInTheOrderGiven()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("keep"));
    KeepList keepList(file);
    PreviewModel model(keepList);
    model.add(
        parse(record("remove", 1, "/a") + record("remove", 2, "/b") + record("remove", 4, "/c")));
    model.publish();
    QSignalSpy settled(&model, &PreviewModel::keepChangesSettled);
    const auto tick = [&model](int row, Qt::CheckState to) {
        return model.setData(model.index(row, 0), to, Qt::CheckStateRole);
    };
    const auto note = [&model](int row) {
        return model.index(row, 0).data(Qt::ToolTipRole).toString();
    };

    QVERIFY(tick(0, Qt::Unchecked) && tick(1, Qt::Unchecked));
    QCOMPARE(keepList.paths(), (QList<QByteArray>{"/a", "/b"}));
    QVERIFY(!model.keepChangesPending());
    // No event is handled in between: each change waits behind the one
    // before it, and the rows tell that they are not saved yet.
    QVERIFY(tick(0, Qt::Checked));
    QVERIFY(tick(2, Qt::Unchecked));
    QVERIFY(tick(0, Qt::Unchecked));
    QVERIFY(tick(1, Qt::Checked));
    QCOMPARE(ticks(model), QStringLiteral("-x-"));
    QCOMPARE(model.totals().kept, 2);
    QVERIFY(model.keepChangesPending());
    QVERIFY2(note(1).contains(QStringLiteral("being saved")), qPrintable(note(1)));
    QVERIFY2(note(2).contains(QStringLiteral("being saved")), qPrintable(note(2)));

    QTRY_COMPARE(settled.count(), 1);
    QVERIFY(!model.keepChangesPending());
    QCOMPARE(keepList.paths(), (QList<QByteArray>{"/c", "/a"}));
    QCOMPARE(note(1), QStringLiteral("Will be removed"));
    QCOMPARE(note(2), QStringLiteral("Kept: on the keep list"));
    // With nothing under way, a keep is made at once again.
    QVERIFY(tick(1, Qt::Unchecked));
    QVERIFY(!model.keepChangesPending());
    QCOMPARE(keepList.paths(), (QList<QByteArray>{"/c", "/a", "/b"}));
}

void TestPreviewModel::releaseThatFailsPutsTheTickBack()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("keep"));
    KeepList keepList(file);
    PreviewModel model(keepList);
    model.add(parse(record("remove", 1, "/a") + record("remove", 2, "/b")));
    model.publish();
    QSignalSpy failed(&model, &PreviewModel::keepFailed);
    QVERIFY(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    // The list can no longer be read, so it cannot be rewritten either.
    QVERIFY(QFile::remove(file) && QDir().mkdir(file));

    QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(ticks(model), QStringLiteral("xx"));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(ticks(model), QStringLiteral("-x"));
    QCOMPARE(model.totals().kept, 1);
    QVERIFY2(failed.constFirst().constFirst().toString().contains(QStringLiteral("keep list")),
             qPrintable(failed.constFirst().constFirst().toString()));
}

PURGELY_TEST_MAIN(TestPreviewModel)
#include "tst_previewmodel.moc"
