#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

using namespace purgely;

namespace {

// Who steps in between the writes of a save.
enum class Intruder
{
    OtherCopy,     // another copy of the program saves
    FileSizeLimit, // the process may write no more than Qt's file
    FullDisk,      // the disk fills but for a block
};

} // namespace

// What happens to the store's file between the first write of an action and
// its end, while the writes wait in memory, and what the action's one
// rewrite leaves of the lines the program does not own.
class TestSettingsHeld : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void linkPlantedWhileHeldIsMovedAside_data();
    void linkPlantedWhileHeldIsMovedAside();
    void linesNotOwnedSurviveAnAction_data();
    void linesNotOwnedSurviveAnAction();
    void secondWriteLosesNothingSaved_data();
    void secondWriteLosesNothingSaved();

private:
    QString kestrolanPath() const { return m_configHome + QStringLiteral("/Kestrolan"); }
    QString storeFile() const { return kestrolanPath() + QStringLiteral("/Purgely.conf"); }
    // What the planted link names: nothing, unless something wrote through it.
    QString linkTarget() const { return m_configHome + QStringLiteral("/planted"); }
    QByteArray storeFileContent() const
    {
        QFile file(storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    QStringList movedAside() const
    {
        return QDir(kestrolanPath())
            .entryList({QStringLiteral("Purgely.conf.damaged-*")}, QDir::Files | QDir::System,
                       QDir::Name);
    }

    const QString m_configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
};

void TestSettingsHeld::init()
{
    QVERIFY(!m_configHome.isEmpty());
    QDir(kestrolanPath()).removeRecursively();
    QFile::remove(linkTarget());
    QVERIFY(!QFileInfo::exists(kestrolanPath()));
    QVERIFY(!QFileInfo::exists(linkTarget()));
}

void TestSettingsHeld::linkPlantedWhileHeldIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("before"); // the store file at the start; empty: none
    QTest::newRow("over a settings file") << QByteArray("[General]\nCleanDate=Monday\n");
    QTest::newRow("where there was none") << QByteArray();
}

void TestSettingsHeld::linkPlantedWhileHeldIsMovedAside()
{
    QFETCH(QByteArray, before);
    QVERIFY(QDir().mkpath(kestrolanPath()));
    if (!before.isEmpty()) {
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    // A link to nothing: a write through it would create the file it names.
    const QString target = linkTarget();

    SettingsBacking backing;
    SettingsStore store(backing);
    QStringList told;
    QStringList failures;
    store.setMovedAsideHandler([&told](const QString &movedTo) { told.append(movedTo); });
    store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + QStringLiteral(": ") + failure.reason());
    });
    {
        const SettingsAction action(store);
        store.write(keys::Confirm, QStringLiteral("1"));
        // The file was fine at the first write; only the end of the action
        // can see what took its place.
        QVERIFY(!QFile::exists(storeFile()) || QFile::remove(storeFile()));
        QVERIFY(QFile::link(target, storeFile()));
        store.write(keys::SaveSettings, QStringLiteral("1"));
        QVERIFY(told.isEmpty());
    }

    QCOMPARE(failures, QStringList());
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(told.size(), 1);
    QCOMPARE(movedAside().size(), 1);
    const QFileInfo aside(kestrolanPath() + QLatin1Char('/') + movedAside().first());
    QCOMPARE(told.first(), aside.filePath());
    QVERIFY(aside.isSymLink());
    QCOMPARE(aside.symLinkTarget(), target);
    // The writes went to a regular file of their own, where a new store
    // reads them.
    const QFileInfo written(storeFile());
    QVERIFY(written.isFile() && !written.isSymLink());
    SettingsBacking fresh;
    QCOMPARE(fresh.value(keys::Confirm.key()), QStringLiteral("1"));
    QCOMPARE(fresh.value(keys::SaveSettings.key()), QStringLiteral("1"));
}

void TestSettingsHeld::linesNotOwnedSurviveAnAction_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // once CleanDate=Sunday and Item9=new are written

    QTest::newRow("comments and blank lines")
        << QByteArray("; my notes\n\n[General]\n; the date\nCleanDate=Monday\n\n")
        << QByteArray("; my notes\n\n[General]\n; the date\nCleanDate=Sunday\nItem9=new\n\n");
    QTest::newRow("other keys stay as written")
        << QByteArray("; mine\n[General]\n  Item1 =  a,b ; a note\nCleanDate=Monday\nItem2=x\n")
        << QByteArray("; mine\n[General]\n  Item1 =  a,b ; a note\nCleanDate=Sunday\nItem2=x\n"
                      "Item9=new\n");
    QTest::newRow("other sections")
        << QByteArray("[General]\n; first\nCleanDate=Monday\n\n[Other]\n; theirs\nx = 1\n")
        << QByteArray("[General]\n; first\nCleanDate=Sunday\nItem9=new\n\n[Other]\n; theirs\n"
                      "x = 1\n");
    QTest::newRow("keys before any section")
        << QByteArray("; by hand\nCleanDate=Monday\n")
        << QByteArray("; by hand\nCleanDate=Sunday\nItem9=new\n");
    QTest::newRow("no general section yet")
        << QByteArray("; only this\n[Other]\nx=1\n")
        << QByteArray("; only this\n[Other]\nx=1\n[General]\nCleanDate=Sunday\nItem9=new\n");
    QTest::newRow("line ends of Windows")
        << QByteArray("; c\r\n[General]\r\nCleanDate=Monday\r\n")
        << QByteArray("; c\r\n[General]\r\nCleanDate=Sunday\r\nItem9=new\r\n");
    // Nothing but keys: the file as Qt writes it, as before.
    QTest::newRow("no lines of the user's")
        << QByteArray("[General]\nItem1=a\nCleanDate=Monday\n")
        << QByteArray("[General]\nCleanDate=Sunday\nItem1=a\nItem9=new\n");
    // clang-format on
}

void TestSettingsHeld::linesNotOwnedSurviveAnAction()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(QDir().mkpath(kestrolanPath()));
    {
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(before), before.size());
    }
    SettingsBacking backing;
    SettingsStore store(backing);
    {
        const SettingsAction ok(store);
        store.write(SettingKey{"CleanDate", ""}, QStringLiteral("Sunday"));
        store.write(SettingKey{"Item9", ""}, QStringLiteral("new"));
    }
    QCOMPARE(storeFileContent(), after);
    QVERIFY(movedAside().isEmpty());
    // Read back as stored, by this copy and by a fresh one.
    SettingsBacking fresh;
    for (SettingsBacking *reader : {&backing, &fresh}) {
        QCOMPARE(reader->value(QStringLiteral("CleanDate")), QStringLiteral("Sunday"));
        QCOMPARE(reader->value(QStringLiteral("Item9")), QStringLiteral("new"));
    }
}

void TestSettingsHeld::secondWriteLosesNothingSaved_data()
{
    using Stage = SettingsBacking::SaveStage;
    QTest::addColumn<Stage>("stage"); // where the other writer steps in
    QTest::addColumn<Intruder>("intruder");
    QTest::addColumn<bool>("notesKept"); // the comment survives
    // The line this copy read before the other copy saved must not undo it.
    QTest::newRow("another copy saves before Qt's save")
        << Stage::BeforeQtSave << Intruder::OtherCopy << true;
    // The other copy saved over Qt's file: its file has the last word.
    QTest::newRow("another copy saves between the two writes")
        << Stage::BetweenTheTwoWrites << Intruder::OtherCopy << false;
    // The second write does not fit: Qt's file stays whole, every setting in it.
    QTest::newRow("file-size limit at the second write")
        << Stage::BetweenTheTwoWrites << Intruder::FileSizeLimit << false;
    QTest::newRow("disk full at the second write")
        << Stage::BetweenTheTwoWrites << Intruder::FullDisk << false;
}

void TestSettingsHeld::secondWriteLosesNothingSaved()
{
    using Stage = SettingsBacking::SaveStage;
    QFETCH(Stage, stage);
    QFETCH(Intruder, intruder);
    QFETCH(bool, notesKept);
    if (intruder == Intruder::FullDisk)
        PURGELY_RERUN_IN_CHILD(purgely::test::inOwnNamespaces());
    const bool otherCopy = intruder == Intruder::OtherCopy;
    QVERIFY(QDir().mkpath(kestrolanPath()));
    if (intruder == Intruder::FullDisk &&
        ::mount("purgely-test", QFile::encodeName(kestrolanPath()).constData(), "tmpfs", 0,
                "size=64k") != 0)
        QSKIP("no tmpfs can be mounted here");
    {
        QFile file(storeFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray before("; my notes\n[General]\nCleanDate=Monday\nItem2=x\n");
        QCOMPARE(file.write(before), before.size());
    }
    rlimit limit = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    const rlimit unlimited = limit;
    QByteArray qtWrote;
    SettingsBacking backing;
    backing.setSaveObserver([&](Stage at) {
        if (at != stage)
            return;
        if (otherCopy) {
            SettingsBacking other;
            QVERIFY(!other.setValue(QStringLiteral("Item2"), QStringLiteral("theirs"))
                         .failure.failed());
            return;
        }
        qtWrote = storeFileContent();
        if (intruder == Intruder::FullDisk) {
            // A block is left: the lock file is made, the new file finds no room.
            QFile filler(kestrolanPath() + QStringLiteral("/filler"));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
            QVERIFY(filler.resize(filler.size() - 4096));
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = rlim_t(qtWrote.size());
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    });
    SettingsStore store(backing);
    QStringList failures;
    store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + QStringLiteral(": ") + failure.reason());
    });
    {
        const SettingsAction ok(store);
        store.write(SettingKey{"CleanDate", ""}, QStringLiteral("Sunday"));
    }
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0);

    QCOMPARE(failures, QStringList());
    if (!otherCopy)
        QCOMPARE(storeFileContent(), qtWrote);
    QCOMPARE(storeFileContent().contains("; my notes"), notesKept);
    SettingsBacking fresh;
    QCOMPARE(fresh.value(QStringLiteral("CleanDate")), QStringLiteral("Sunday"));
    QCOMPARE(fresh.value(QStringLiteral("Item2")),
             otherCopy ? QStringLiteral("theirs") : QStringLiteral("x"));
}

PURGELY_CORE_TEST_MAIN(TestSettingsHeld)
#include "tst_settingsheld.moc"
