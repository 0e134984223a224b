#include "platform/settingsbacking.h"
#include "startup/settingsstore.h"
#include "support/testmain.h"

#include <QSettings>

using namespace purgely;

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaultsApplyOnlyToAbsentKeys_data();
    void defaultsApplyOnlyToAbsentKeys();
    void flagsReadAsNumbers_data();
    void flagsReadAsNumbers();

private:
    SettingsBacking m_backing;
    SettingsStore m_store{m_backing};
};

void TestSettingsStore::init()
{
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kestrolan"),
                  QStringLiteral("Purgely"));
    raw.clear();
    raw.sync();
}

void TestSettingsStore::defaultsApplyOnlyToAbsentKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expectedDefault");
    QTest::newRow("splash") << "StartUp Screen Disabled" << "0";
    QTest::newRow("protection") << "PasswordProt" << "0";
    QTest::newRow("password") << "Password" << "";
    QTest::newRow("confirm") << "Confirm" << "0";
    QTest::newRow("save settings") << "SaveSettings" << "0";
    QTest::newRow("clean date") << "CleanDate" << "Unknown";
    QTest::newRow("criteria") << "SearchCriteria" << "*.old;*.tmp;*.bak;mscreate.dir;*.---";
}

void TestSettingsStore::defaultsApplyOnlyToAbsentKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, expectedDefault);
    const SettingKey *found = nullptr;
    for (const SettingKey &candidate :
         {keys::StartUpScreenDisabled, keys::PasswordProt, keys::Password, keys::Confirm,
          keys::SaveSettings, keys::CleanDate, keys::SearchCriteria}) {
        if (candidate.key() == key)
            found = &candidate;
    }
    QVERIFY(found);
    QCOMPARE(m_store.read(*found), expectedDefault);
    // An empty text is a value, not an absence.
    m_store.write(*found, QString());
    QCOMPARE(m_store.read(*found), QString());
}

void TestSettingsStore::flagsReadAsNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("expected");
    QTest::newRow("one") << "1" << 1.0;
    QTest::newRow("leading zero") << "01" << 1.0;
    QTest::newRow("leading space") << " 1" << 1.0;
    QTest::newRow("two") << "2" << 2.0;
    // Not a number: the key's default, which for Confirm is "0".
    QTest::newRow("word") << "yes" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestSettingsStore::flagsReadAsNumbers()
{
    QFETCH(QString, stored);
    QFETCH(double, expected);
    m_store.write(keys::Confirm, stored);
    QCOMPARE(m_store.readNumber(keys::Confirm), expected);
}

PURGELY_CORE_TEST_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
