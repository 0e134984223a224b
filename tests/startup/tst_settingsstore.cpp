#include "platform/settingsbacking.h"
#include "startup/settingsstore.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <optional>

using namespace purgely;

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

private:
    QString kestrolanPath() const { return m_configHome + QStringLiteral("/Kestrolan"); }
    QString storeFile() const { return kestrolanPath() + QStringLiteral("/Purgely.conf"); }
    // Runs the second copy; its standard output, or a failure.
    QString runOtherCopy(const QStringList &arguments);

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
    m_store.setWriteFailureHandler([&failures](const QString &key, const QString &reason) {
        failures.append(key + QStringLiteral(": ") + reason);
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

PURGELY_CORE_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
