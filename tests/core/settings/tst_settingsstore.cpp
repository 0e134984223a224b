#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "support/fileevents.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace purgely;
using purgely::test::FileEvents;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void defaultsApplyOnlyToAbsentKeys_data();
    void defaultsApplyOnlyToAbsentKeys();
    void readingCreatesNothing();
    void textsComeBackUnchanged_data();
    void textsComeBackUnchanged();
    void flagsReadAsNumbers_data();
    void flagsReadAsNumbers();
    void anotherCopysWriteIsSeenAtOnce();
    void ourWriteIsSeenByAnotherCopyAtOnce();
    void failedWriteIsReportedAndNotTakenAsStored_data();
    void failedWriteIsReportedAndNotTakenAsStored();
    void byteOrderMarkIsNoDamage();
    void failedWriteLeavesTheFileWhole_data();
    void failedWriteLeavesTheFileWhole();
    void unreadableFileIsMovedAsideNotWrittenOver_data();
    void unreadableFileIsMovedAsideNotWrittenOver();
    void eachUnreadableFileIsKept();
    void handWrittenLinesReadBackAsWritten_data();
    void handWrittenLinesReadBackAsWritten();
    void fileIsParsedOnlyWhenItChanged_data();
    void fileIsParsedOnlyWhenItChanged();
    void storeThatIsNoFileIsNeverOpened_data();
    void storeThatIsNoFileIsNeverOpened();
    void oneActionRewritesTheFileOnce_data();
    void oneActionRewritesTheFileOnce();

private:
    QString kestrolanPath() const { return m_configHome + QStringLiteral("/Kestrolan"); }
    QString storeFile() const { return kestrolanPath() + QStringLiteral("/Purgely.conf"); }
    // Runs the second copy; its standard output, or a failure.
    QString runOtherCopy(const QStringList &arguments);
    // Puts these bytes at the store's path, as an editor or another program
    // would.
    bool writeStoreFile(const QByteArray &content);
    QByteArray storeFileContent() const;
    // The copies of unreadable store files moved aside so far, whatever
    // they are (pipes and links too).
    QStringList movedAside() const;
    // Puts what a row names at the store's path; the path of the thing that
    // must never be opened (the link's target for a link), or empty when
    // nothing may be made here.
    QString makeNoFile(const QString &kind);

    const QString m_configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    SettingsBacking m_backing;
    SettingsStore m_store{m_backing};
};

void TestSettingsStore::init()
{
    QVERIFY(!m_configHome.isEmpty());
    // Whatever the last test left, folder or blocking file, goes.
    QDir(kestrolanPath()).removeRecursively();
    QFile::remove(kestrolanPath());
    QVERIFY(!QFileInfo::exists(kestrolanPath()));
    m_store.setWriteFailureHandler({});
    m_store.setMovedAsideHandler({});
}

bool TestSettingsStore::writeStoreFile(const QByteArray &content)
{
    QFile file(storeFile());
    return QDir().mkpath(kestrolanPath()) &&
           file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

QByteArray TestSettingsStore::storeFileContent() const
{
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

QStringList TestSettingsStore::movedAside() const
{
    return QDir(kestrolanPath())
        .entryList({QStringLiteral("Purgely.conf.damaged-*")}, QDir::Files | QDir::System,
                   QDir::Name);
}

QString TestSettingsStore::runOtherCopy(const QStringList &arguments)
{
    QProcess other;
    other.start(QStringLiteral(PURGELY_SETTINGS_HELPER), arguments);
    if (!other.waitForFinished(30000) || other.exitStatus() != QProcess::NormalExit ||
        other.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("the second copy failed: ") +
                                QString::fromLocal8Bit(other.readAllStandardError())),
                     __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(other.readAllStandardOutput());
}

void TestSettingsStore::defaultsApplyOnlyToAbsentKeys_data()
{
    // clang-format off
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedDefault");
    QTest::newRow("splash") << "StartUp Screen Disabled" << "0";
    QTest::newRow("protection") << "PasswordProt" << "0";
    QTest::newRow("password") << "Password" << "";
    QTest::newRow("confirm") << "Confirm" << "0";
    QTest::newRow("save settings") << "SaveSettings" << "0";
    QTest::newRow("clean date") << "CleanDate" << "Unknown";
    QTest::newRow("criteria") << "SearchCriteria" << "*.old;*.tmp;*.bak;mscreate.dir;*.---";
    // clang-format on
}

void TestSettingsStore::defaultsApplyOnlyToAbsentKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, expectedDefault);
    std::optional<SettingKey> found;
    for (const SettingKey &candidate :
         {keys::StartUpScreenDisabled, keys::PasswordProt, keys::Password, keys::Confirm,
          keys::SaveSettings, keys::CleanDate, keys::SearchCriteria}) {
        if (candidate.key() == key)
            found = candidate;
    }
    QVERIFY(found);
    QCOMPARE(m_store.read(*found), expectedDefault);
    QVERIFY(!m_backing.value(key));
    // An empty text is a value, not an absence.
    m_store.write(*found, QString());
    QCOMPARE(m_store.read(*found), QString());
    QCOMPARE(m_backing.value(key), std::optional<QString>(QString()));
}

void TestSettingsStore::readingCreatesNothing()
{
    m_store.read(keys::CleanDate);
    m_store.readNumber(keys::PasswordProt);
    QVERIFY(!QFileInfo::exists(kestrolanPath()));
}

void TestSettingsStore::textsComeBackUnchanged_data()
{
    // clang-format off
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("key with spaces") << "StartUp Screen Disabled" << "1";
    QTest::newRow("spaces kept") << "Password" << "  two  spaces ";
    // Texts that an INI file would read back as a list or a variant.
    QTest::newRow("commas") << "CleanDate" << "Saturday, July 05, 1997, 3:07 pm";
    QTest::newRow("at sign") << "Item1" << "@Variant(nothing)";
    QTest::newRow("not latin") << "Item2" << "Corbeille à papier ✓";
    QTest::newRow("quotes and semicolons") << "SearchCriteria" << "\"*.a\";*.b;\\x";
    // clang-format on
}

void TestSettingsStore::textsComeBackUnchanged()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    const QByteArray name = key.toUtf8();
    const SettingKey setting{name.constData(), "<absent>"};
    m_store.write(setting, text);
    QCOMPARE(m_store.read(setting), text);
}

void TestSettingsStore::flagsReadAsNumbers_data()
{
    // clang-format off
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("stored"); // "<absent>" leaves the key out
    QTest::addColumn<double>("expected");
    QTest::newRow("one") << "0" << "1" << 1.0;
    QTest::newRow("leading zero") << "0" << "01" << 1.0;
    QTest::newRow("leading space") << "0" << " 1" << 1.0;
    QTest::newRow("zero") << "1" << "0" << 0.0;
    // A number other than 0 and 1 is that number: it equals neither.
    QTest::newRow("two") << "0" << "2" << 2.0;
    QTest::newRow("absent") << "1" << "<absent>" << 1.0;
    // Only an edit outside the program stores a flag that is not a number; it
    // reads as the key's default. A key whose default is "1" shows it.
    QTest::newRow("word") << "1" << "yes" << 1.0;
    QTest::newRow("word, default 0") << "0" << "yes" << 0.0;
    QTest::newRow("number then text") << "1" << "0abc" << 1.0;
    QTest::newRow("empty") << "1" << "" << 1.0;
    // clang-format on
}

void TestSettingsStore::flagsReadAsNumbers()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, stored);
    QFETCH(double, expected);
    const QByteArray defaultUtf8 = defaultText.toUtf8();
    const SettingKey flag{"TestFlag", defaultUtf8.constData()};
    if (stored != QLatin1String("<absent>"))
        m_store.write(flag, stored);

    QCOMPARE(m_store.readNumber(flag), expected);
    QCOMPARE(m_store.isFlagSet(flag), expected == 1.0);
}

void TestSettingsStore::anotherCopysWriteIsSeenAtOnce()
{
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Unknown"));

    // The other copy creates the store.
    QCOMPARE(runOtherCopy({"write", "CleanDate", "Monday"}), QString());
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Monday"));

    // Same length as before, so only the file's time tells it changed.
    QCOMPARE(runOtherCopy({"write", "CleanDate", "Friday"}), QString());
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Friday"));

    QCOMPARE(runOtherCopy({"write", "StartUp Screen Disabled", "1"}), QString());
    QCOMPARE(m_store.readNumber(keys::StartUpScreenDisabled), 1.0);
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Friday"));
}

void TestSettingsStore::ourWriteIsSeenByAnotherCopyAtOnce()
{
    QCOMPARE(runOtherCopy({"read", "Password"}), QStringLiteral("<absent>"));

    m_store.write(keys::Password, QString());
    QCOMPARE(runOtherCopy({"read", "Password"}), QString());

    m_store.write(keys::Password, QStringLiteral(" Secret "));
    QCOMPARE(runOtherCopy({"read", "Password"}), QStringLiteral(" Secret "));

    // The other copy writes, then ours: the last write wins.
    QCOMPARE(runOtherCopy({"write", "Item3", "theirs"}), QString());
    m_store.write(SettingKey{"Item3", ""}, QStringLiteral("ours"));
    QCOMPARE(runOtherCopy({"read", "Item3"}), QStringLiteral("ours"));
    QCOMPARE(runOtherCopy({"read", "Password"}), QStringLiteral(" Secret "));
}

void TestSettingsStore::failedWriteIsReportedAndNotTakenAsStored_data()
{
    // clang-format off
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("expectedReason");

    // The settings folder cannot be made: a file has its name. (Tests run
    // as root, so a read-only folder would not stop a write.)
    QTest::newRow("folder is a file") << false << "Kestrolan" << "Kestrolan is not a folder";
    // The store file had values before it became unwritable. Qt keeps the
    // unwritten change in memory; it must not be served as stored.
    QTest::newRow("store file is a folder")
        << true << "Kestrolan/Purgely.conf" << "Purgely.conf is not a file";
    // clang-format on
}

void TestSettingsStore::failedWriteIsReportedAndNotTakenAsStored()
{
    QFETCH(bool, storedBefore);
    QFETCH(QString, blocker);
    QFETCH(QString, expectedReason);

    QStringList failures;
    m_store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + QStringLiteral(": ") + failure.reason());
    });
    if (storedBefore) {
        m_store.write(keys::CleanDate, QStringLiteral("before"));
        QVERIFY(QFile::remove(storeFile()));
    }
    const QString blockerPath = m_configHome + QLatin1Char('/') + blocker;
    if (blocker.endsWith(QLatin1String(".conf"))) {
        QVERIFY(QDir().mkpath(blockerPath));
    } else {
        QFile file(blockerPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    m_store.write(keys::CleanDate, QStringLiteral("Saturday, July 05, 1997, 3:07 pm"));

    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].startsWith(QStringLiteral("CleanDate: ")), qPrintable(failures[0]));
    QVERIFY2(failures[0].contains(expectedReason), qPrintable(failures[0]));
    // Nothing is stored now, so the reader gets the default.
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Unknown"));
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("<absent>"));

    // The program goes on: once the way is clear again, writes land.
    QDir(blockerPath).removeRecursively();
    QFile::remove(blockerPath);
    failures.clear();
    m_store.write(keys::SearchCriteria, QStringLiteral("*.tmp"));
    QCOMPARE(failures, QStringList());
    QCOMPARE(runOtherCopy({"read", "SearchCriteria"}), QStringLiteral("*.tmp"));
    // The failed value was not written out behind the user's back.
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("<absent>"));
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Unknown"));
}

// An editor may save the file with UTF-8's byte-order mark first: the file
// is read as it is, and the next write keeps what it held.
void TestSettingsStore::byteOrderMarkIsNoDamage()
{
    QVERIFY(writeStoreFile("\xEF\xBB\xBF[General]\nCleanDate=by hand\n"));
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("by hand"));
    m_store.write(keys::SearchCriteria, QStringLiteral("*.tmp"));
    QCOMPARE(movedAside(), QStringList());
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("by hand"));
    QCOMPARE(runOtherCopy({"read", "SearchCriteria"}), QStringLiteral("*.tmp"));
}

void TestSettingsStore::failedWriteLeavesTheFileWhole_data()
{
    QTest::addColumn<bool>("nearlyFull");
    QTest::newRow("file-size limit") << false;
    // Qt's save reports success when the write that fails is the one made
    // as the file closes; the file it renamed into place was then empty.
    QTest::newRow("disk nearly full") << true;
}

void TestSettingsStore::failedWriteLeavesTheFileWhole()
{
    QFETCH(bool, nearlyFull);
    if (nearlyFull)
        PURGELY_RERUN_IN_CHILD(purgely::test::inOwnNamespaces());
    QStringList failures;
    m_store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + QStringLiteral(": ") + failure.reason());
    });
    QVERIFY(QDir().mkpath(kestrolanPath()));
    if (nearlyFull && ::mount("purgely-test", QFile::encodeName(kestrolanPath()).constData(),
                              "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs can be mounted here");
    m_store.write(keys::CleanDate, QStringLiteral("before"));
    QCOMPARE(failures, QStringList());
    const QByteArray before = storeFileContent();
    QVERIFY(!before.isEmpty());

    rlimit limit = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    const rlimit unlimited = limit;
    if (nearlyFull) {
        // Filled but for a block: the new file is made, its bytes find no room.
        QFile filler(kestrolanPath() + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        QVERIFY(filler.resize(filler.size() - 4096));
    } else {
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = rlim_t(before.size() + 8);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    m_store.write(keys::SearchCriteria, QString(8000, QLatin1Char('x')));
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0);

    QCOMPARE(failures.size(), 1);
    QVERIFY2(failures[0].contains(QStringLiteral("could not be written")), qPrintable(failures[0]));
    QCOMPARE(storeFileContent(), before);
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("before"));
    QCOMPARE(m_store.read(keys::SearchCriteria), keys::SearchCriteria.defaultValue());
    if (nearlyFull)
        QVERIFY(::umount(QFile::encodeName(kestrolanPath()).constData()) == 0);
}

void TestSettingsStore::unreadableFileIsMovedAsideNotWrittenOver_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");

    QByteArray binary;
    for (int i = 0; i < 512; ++i)
        binary.append(char(i % 256));
    QTest::newRow("a line without =")
        << QByteArray("[General]\nCleanDate=Monday\nthis line is no setting\n") << true;
    QTest::newRow("a section without ]") << QByteArray("[General\nCleanDate=Monday\n") << true;
    QTest::newRow("a foreign binary file") << binary << true;
    // Qt parses a section only when it is asked for: damage that no read
    // reaches still counts.
    QTest::newRow("damage in another section")
        << QByteArray("[General]\nCleanDate=Monday\n[Other]\nno setting here\n") << true;
    // A file that parses is written as ever, its other keys kept.
    QTest::newRow("a readable file") << QByteArray("[General]\nCleanDate=Monday\n") << false;
    // clang-format on
}

void TestSettingsStore::unreadableFileIsMovedAsideNotWrittenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    QVERIFY(writeStoreFile(content));
    QStringList told;
    QStringList failures;
    m_store.setMovedAsideHandler([&told](const QString &movedTo) { told.append(movedTo); });
    m_store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + failure.reason());
    });
    // What a reader sees before any write: the file is left alone.
    m_store.read(keys::CleanDate);
    QCOMPARE(storeFileContent(), content);

    // One action's writes, as the options dialog's OK makes them.
    m_store.write(keys::Confirm, QStringLiteral("1"));
    m_store.write(keys::PasswordProt, QStringLiteral("0"));
    m_store.write(keys::SaveSettings, QStringLiteral("1"));

    QCOMPARE(failures, QStringList());
    QCOMPARE(m_store.read(keys::Confirm), QStringLiteral("1"));
    QCOMPARE(m_store.read(keys::SaveSettings), QStringLiteral("1"));
    QCOMPARE(runOtherCopy({"read", "Confirm"}), QStringLiteral("1"));
    if (!unreadable) {
        QCOMPARE(told, QStringList());
        QCOMPARE(movedAside(), QStringList());
        QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Monday"));
        return;
    }
    // Moved once, beside itself, under a time-stamped name, unchanged; told
    // once; the store starts again from the defaults.
    QCOMPARE(movedAside().size(), 1);
    const QString moved = kestrolanPath() + QLatin1Char('/') + movedAside().first();
    QVERIFY2(QRegularExpression(QStringLiteral(R"(/Purgely\.conf\.damaged-\d{8}-\d{6}$)"))
                 .match(moved)
                 .hasMatch(),
             qPrintable(moved));
    QCOMPARE(told, QStringList{moved});
    QFile copy(moved);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content);
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Unknown"));
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("<absent>"));
}

void TestSettingsStore::eachUnreadableFileIsKept()
{
    // A second unreadable file, within the same second, is kept beside the
    // first, not over it.
    QStringList told;
    m_store.setMovedAsideHandler([&told](const QString &movedTo) { told.append(movedTo); });
    for (const QByteArray &content : {QByteArray("first damaged\n"), QByteArray("second\n")}) {
        QVERIFY(writeStoreFile(content));
        m_store.write(keys::CleanDate, QStringLiteral("Monday"));
    }

    QCOMPARE(told.size(), 2);
    QCOMPARE(movedAside().size(), 2);
    QStringList contents;
    for (const QString &path : told) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        contents.append(QString::fromLatin1(file.readAll()));
    }
    QCOMPARE(contents, QStringList({"first damaged\n", "second\n"}));
    QCOMPARE(m_store.read(keys::CleanDate), QStringLiteral("Monday"));
}

void TestSettingsStore::handWrittenLinesReadBackAsWritten_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Unquoted commas make Qt read a list; the text is the line's.
    QTest::newRow("hash without quotes")
        << QByteArray("Password=$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA")
        << "Password" << "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    QTest::newRow("date without quotes")
        << QByteArray("CleanDate=Saturday, July 05, 1997, 3:07 pm")
        << "CleanDate" << "Saturday, July 05, 1997, 3:07 pm";
    QTest::newRow("spaces around, comment after")
        << QByteArray("  Item1 =  a,b ,  c   ; a note") << "Item1" << "a,b ,  c";
    QTest::newRow("line ends of Windows")
        << QByteArray("Item2=x,y\r") << "Item2" << "x,y";
    QTest::newRow("escaped key")
        << QByteArray("StartUp%20Screen%20Disabled=1,0") << "StartUp Screen Disabled" << "1,0";
    QTest::newRow("not latin") << QByteArray("Item3=Corbeille,à papier") << "Item3" << "Corbeille,à papier";
    // A value that is no list reads as Qt reads it, quotes removed.
    QTest::newRow("quoted") << QByteArray("Item4=\"a, b\"") << "Item4" << "a, b";
    // clang-format on
}

void TestSettingsStore::handWrittenLinesReadBackAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // The same key in another section, and an earlier line the last one
    // overrides, are not what is read.
    QVERIFY(writeStoreFile("[General]\n" + key.toUtf8() + "=overridden, early\n" + line +
                           "\n[Other]\n" + key.toUtf8() + "=other, section\n"));
    const QByteArray name = key.toUtf8();

    QCOMPARE(m_store.read(SettingKey{name.constData(), "<absent>"}), expected);
    QCOMPARE(runOtherCopy({"read", key}), expected);
}

void TestSettingsStore::fileIsParsedOnlyWhenItChanged_data()
{
    // clang-format off
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("parses");   // more than before the change
    QTest::addColumn<QString>("value"); // CleanDate afterwards

    QTest::newRow("nothing") << "nothing" << 0 << "Monday";
    // What we wrote is what we hold: no parse for it.
    QTest::newRow("our own write") << "ours" << 0 << "Sunday";
    QTest::newRow("another copy writes") << "other longer" << 1 << "Wednesday";
    // Same size: only the file's time and identity tell it changed.
    QTest::newRow("another copy writes, same size") << "other same size" << 1 << "Friday";
    QTest::newRow("file removed") << "removed" << 1 << "Unknown";
    // New size, new file, the old time put back (as tar and rsync -t do):
    // the time alone would say nothing changed.
    QTest::newRow("another copy writes, time put back") << "other, time kept" << 1 << "Wednesday";
    // clang-format on
}

void TestSettingsStore::fileIsParsedOnlyWhenItChanged()
{
    QFETCH(QString, change);
    QFETCH(int, parses);
    QFETCH(QString, value);
    // A large file: twenty thousand keys besides the program's.
    QByteArray content = "[General]\nCleanDate=Monday\n";
    for (int i = 0; i < 20000; ++i)
        content += "Filler" + QByteArray::number(i) + "=some text of the usual length\n";
    QVERIFY(writeStoreFile(content));
    SettingsFileCounts counts;
    SettingsBacking backing(&counts);
    SettingsStore store(backing);
    QCOMPARE(store.read(keys::CleanDate), QStringLiteral("Monday"));
    QCOMPARE(counts.parses, 1);

    if (change == QLatin1String("ours"))
        store.write(keys::CleanDate, QStringLiteral("Sunday"));
    else if (change == QLatin1String("other longer"))
        QCOMPARE(runOtherCopy({"write", "CleanDate", "Wednesday"}), QString());
    else if (change == QLatin1String("other same size"))
        QCOMPARE(runOtherCopy({"write", "CleanDate", "Friday"}), QString());
    else if (change == QLatin1String("removed"))
        QVERIFY(QFile::remove(storeFile()));
    if (change == QLatin1String("other, time kept")) {
        struct stat old
        {
        };
        QCOMPARE(::stat(QFile::encodeName(storeFile()).constData(), &old), 0);
        QCOMPARE(runOtherCopy({"write", "CleanDate", "Wednesday"}), QString());
        const timespec times[2] = {old.st_atim, old.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(storeFile()).constData(), times, 0), 0);
        struct stat now
        {
        };
        QCOMPARE(::stat(QFile::encodeName(storeFile()).constData(), &now), 0);
        QCOMPARE(now.st_mtim.tv_sec, old.st_mtim.tv_sec);
        QCOMPARE(now.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
        QVERIFY(now.st_size != old.st_size);
    }
    const int before = counts.parses;

    // Many reads, as a start-up and an OK make them.
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(store.read(keys::CleanDate), value);
        store.readNumber(keys::StartUpScreenDisabled);
        store.read(SettingKey{"Item3", ""});
    }

    QCOMPARE(counts.parses - before, parses);
}

QString TestSettingsStore::makeNoFile(const QString &kind)
{
    const QString target = m_configHome + QStringLiteral("/not-a-file");
    const QByteArray targetName = QFile::encodeName(target);
    QFile::remove(target);
    if (!QDir().mkpath(kestrolanPath()))
        return {};
    const bool link = kind.startsWith(QLatin1String("link"));
    const QByteArray node = link ? targetName : QFile::encodeName(storeFile());
    bool made = true;
    if (kind.endsWith(QLatin1String("pipe")))
        made = ::mkfifo(node.constData(), 0600) == 0;
    else if (kind.endsWith(QLatin1String("device")))
        // The null device, made here: nothing outside the test's folder is
        // at stake should it be written through.
        made = ::mknod(node.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (!made)
        return {};
    if (link && !QFile::link(target, storeFile()))
        return {};
    return link ? target : storeFile();
}

void TestSettingsStore::storeThatIsNoFileIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a pipe for reading waits for a writer for ever.
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to a pipe") << "link to a pipe";
    // As root, a write through a planted link would turn the device behind it
    // into a text file.
    QTest::newRow("a device") << "device";
    QTest::newRow("a link to a device") << "link to a device";
    // A write through it would create whatever file it names.
    QTest::newRow("a link to nothing") << "link to nothing";
}

void TestSettingsStore::storeThatIsNoFileIsNeverOpened()
{
    QFETCH(QString, kind);
    const QString hostile = makeNoFile(kind);
    if (hostile.isEmpty() && kind.endsWith(QLatin1String("device")))
        QSKIP("device nodes cannot be made here (not root, or no CAP_MKNOD)");
    QVERIFY(!hostile.isEmpty());
    const auto typeOf = [](const QString &path) {
        struct stat info
        {
        };
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT
                                                                        : mode_t(0);
    };
    const mode_t hostileType = typeOf(hostile);
    const mode_t storeType = typeOf(storeFile());
    FileEvents opens(hostile, IN_OPEN);
    QVERIFY(kind == QLatin1String("link to nothing") || opens.isWatching());

    // Another copy reads the defaults and writes, without waiting: each in
    // a process of its own with a time limit, so that a wait fails the test.
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("<absent>"));
    QCOMPARE(runOtherCopy({"write", "CleanDate", "Tuesday"}), QString());

    // The write went to a new regular file; what was there is beside it as
    // it was, and what it led to was never opened nor replaced.
    QCOMPARE(runOtherCopy({"read", "CleanDate"}), QStringLiteral("Tuesday"));
    QCOMPARE(typeOf(storeFile()), mode_t(S_IFREG));
    QCOMPARE(movedAside().size(), 1);
    QCOMPARE(typeOf(kestrolanPath() + QLatin1Char('/') + movedAside().first()), storeType);
    const bool link = hostile != storeFile();
    if (link)
        QCOMPARE(typeOf(hostile), hostileType);
    QCOMPARE(opens.count(), 0);

    // In this process, one action's three writes: told once, moved once.
    QVERIFY(QFile::remove(storeFile()));
    QVERIFY(QFile::remove(kestrolanPath() + QLatin1Char('/') + movedAside().first()));
    QCOMPARE(makeNoFile(kind), hostile);
    FileEvents opensHere(hostile, IN_OPEN);
    QStringList told;
    QStringList failures;
    m_store.setMovedAsideHandler([&told](const QString &movedTo) { told.append(movedTo); });
    m_store.setWriteFailureHandler([&failures](const QString &key, const Failure &failure) {
        failures.append(key + failure.reason());
    });
    QCOMPARE(m_store.read(keys::SearchCriteria), keys::SearchCriteria.defaultValue());
    {
        const SettingsAction ok(m_store);
        m_store.write(keys::Confirm, QStringLiteral("1"));
        m_store.write(keys::PasswordProt, QStringLiteral("1"));
        m_store.write(keys::SaveSettings, QStringLiteral("1"));
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(failures, QStringList());
    QCOMPARE(runOtherCopy({"read", "PasswordProt"}), QStringLiteral("1"));
    QCOMPARE(typeOf(link ? hostile : kestrolanPath() + QLatin1Char('/') + movedAside().first()),
             hostileType);
    QCOMPARE(opensHere.count(), 0);
}

void TestSettingsStore::oneActionRewritesTheFileOnce_data()
{
    // clang-format off
    QTest::addColumn<QString>("script");   // ( and ) open and end an action, w writes
    QTest::addColumn<QByteArray>("before"); // the file before; empty: a large one
    QTest::addColumn<int>("rewrites");

    QTest::newRow("an OK: five writes in one action") << "( w w w w w )" << QByteArray() << 1;
    QTest::newRow("actions within an action") << "( w ( w w ) w ( ) )" << QByteArray() << 1;
    QTest::newRow("two actions") << "( w w ) ( w w )" << QByteArray() << 2;
    QTest::newRow("an action that writes nothing") << "( )" << QByteArray() << 0;
    QTest::newRow("writes on their own") << "w w w" << QByteArray() << 3;
    // Moved aside at the first write, then one rewrite for all.
    QTest::newRow("a damaged file") << "( w w w )" << QByteArray("no setting here\n") << 1;
    // clang-format on
}

void TestSettingsStore::oneActionRewritesTheFileOnce()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, before);
    QFETCH(int, rewrites);
    // Twenty thousand keys besides the program's: each rewrite costs.
    if (before.isEmpty()) {
        before = "[General]\nCleanDate=Monday\n";
        for (int i = 0; i < 20000; ++i)
            before += "Filler" + QByteArray::number(i) + "=some text of the usual length\n";
    }
    QVERIFY(writeStoreFile(before));
    SettingsFileCounts counts;
    SettingsBacking backing(&counts);
    SettingsStore store(backing);
    QStringList told;
    store.setMovedAsideHandler([&told](const QString &movedTo) { told.append(movedTo); });
    // An atomic rewrite puts a new file at the name: renamed there, or linked
    // there when no file had it.
    FileEvents written(kestrolanPath(), IN_MOVED_TO | IN_CREATE, QStringLiteral("Purgely.conf"));
    QVERIFY(written.isWatching());

    std::vector<std::unique_ptr<SettingsAction>> open;
    QStringList expected;
    for (const QString &step : script.split(QLatin1Char(' '))) {
        if (step == QLatin1String("(")) {
            open.push_back(std::make_unique<SettingsAction>(store));
        } else if (step == QLatin1String(")")) {
            open.pop_back();
        } else {
            const QByteArray key = "Key" + QByteArray::number(expected.size());
            const QString text = QStringLiteral("value %1").arg(expected.size());
            store.write(SettingKey{key.constData(), ""}, text);
            // Read back at once, inside the action as outside.
            QCOMPARE(store.read(SettingKey{key.constData(), ""}), text);
            expected.append(text);
        }
    }

    QCOMPARE(written.count(), rewrites);
    QCOMPARE(counts.rewrites, rewrites);
    QCOMPARE(told.size(), before.startsWith("[General]") ? 0 : 1);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(runOtherCopy({"read", QStringLiteral("Key%1").arg(i)}), expected[i]);
    if (before.startsWith("[General]"))
        QCOMPARE(runOtherCopy({"read", "Filler19999"}),
                 QStringLiteral("some text of the usual length"));
}

PURGELY_CORE_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
