#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace purgely;

// What happens to the store's file between the first write of an action and
// its end, while the writes wait in memory.
class TestSettingsHeld : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void linkPlantedWhileHeldIsMovedAside_data();
    void linkPlantedWhileHeldIsMovedAside();

private:
    QString kestrolanPath() const { return m_configHome + QStringLiteral("/Kestrolan"); }
    QString storeFile() const { return kestrolanPath() + QStringLiteral("/Purgely.conf"); }
    // What the planted link names: nothing, unless something wrote through it.
    QString linkTarget() const { return m_configHome + QStringLiteral("/planted"); }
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

PURGELY_CORE_TEST_MAIN(TestSettingsHeld)
#include "tst_settingsheld.moc"
