// Settings benchmark: a store file of many keys (by default 840,000, about
// 20 MB), read and written as a start-up and an options dialog's OK do, in a
// temporary settings folder. Prints the time of each step and how often the
// file was parsed.
//
//   settingsbench [KEYS]

#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace purgely;

namespace {

// The keys a start-up reads, and the five an OK stores, as flags and texts.
const SettingKey kStartReads[] = {keys::StartUpScreenDisabled, keys::PasswordProt,
                                  keys::SaveSettings, keys::CleanDate, keys::Confirm};

// Wall time, and this process's processor time, since the last start().
class StepClock
{
public:
    void start()
    {
        m_wall.start();
        m_cpu = std::clock();
    }
    double wallSeconds() const { return double(m_wall.nsecsElapsed()) / 1e9; }
    double cpuSeconds() const { return double(std::clock() - m_cpu) / CLOCKS_PER_SEC; }

private:
    QElapsedTimer m_wall;
    std::clock_t m_cpu = 0;
};

void report(const char *step, const StepClock &clock, const SettingsFileCounts &counts)
{
    std::printf("  %-40s %8.3f s (processor %6.3f s)   parses so far %d, rewrites so far %d\n",
                step, clock.wallSeconds(), clock.cpuSeconds(), counts.parses, counts.rewrites);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 840000;

    QDir().mkpath(home.path() + QStringLiteral("/Kestrolan"));
    QFile file(home.path() + QStringLiteral("/Kestrolan/Purgely.conf"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("[General]\nCleanDate=Monday\n");
    for (int i = 0; i < count; ++i)
        file.write("Key" + QByteArray::number(i) + "=a stored text\n");
    file.close();
    std::printf("settings file of %d keys, %.1f MB\n", count, double(file.size()) / 1e6);

    StepClock clock;
    // For comparison: what each read cost when every read parsed the file.
    clock.start();
    for (int i = 0; i < 3; ++i) {
        QSettings fresh(file.fileName(), QSettings::IniFormat);
        fresh.value(QStringLiteral("CleanDate"));
    }
    std::printf("  %-40s %8.3f s (processor %6.3f s)\n", "3 reads as before, each parsing anew",
                clock.wallSeconds(), clock.cpuSeconds());

    SettingsFileCounts counts;
    SettingsBacking backing(&counts);
    SettingsStore store(backing);

    clock.start();
    store.read(keys::CleanDate);
    report("first read (one parse)", clock, counts);

    clock.start();
    for (int round = 0; round < 4; ++round) {
        for (const SettingKey &key : kStartReads)
            store.read(key);
    }
    report("20 more reads, file unchanged", clock, counts);

    clock.start();
    store.write(keys::CleanDate, QStringLiteral("Wednesday"));
    report("one write", clock, counts);

    // As the options dialog's OK makes them: one action.
    clock.start();
    {
        const SettingsAction ok(store);
        store.write(keys::Confirm, QStringLiteral("1"));
        store.write(keys::PasswordProt, QStringLiteral("0"));
        store.write(SettingKey{"Item1", ""}, QStringLiteral("Cache"));
        store.write(keys::SaveSettings, QStringLiteral("1"));
        for (int item = 1; item <= 10; ++item) {
            const QByteArray name = "Item" + QByteArray::number(item);
            store.read(SettingKey{name.constData(), ""});
        }
        store.write(keys::StartUpScreenDisabled, QStringLiteral("0"));
    }
    report("an OK: 5 writes, 10 reads, one action", clock, counts);

    // The same five writes each on its own, as before they were gathered.
    clock.start();
    store.write(keys::Confirm, QStringLiteral("0"));
    store.write(keys::PasswordProt, QStringLiteral("1"));
    store.write(SettingKey{"Item1", ""}, QStringLiteral("Cache 2"));
    store.write(keys::SaveSettings, QStringLiteral("0"));
    store.write(keys::StartUpScreenDisabled, QStringLiteral("1"));
    report("5 writes, each on its own", clock, counts);

    // Another copy of the program writes.
    {
        QSettings other(file.fileName(), QSettings::IniFormat);
        other.setValue(QStringLiteral("CleanDate"), QStringLiteral("Tuesday"));
    }
    clock.start();
    const bool seen = store.read(keys::CleanDate) == QLatin1String("Tuesday");
    for (const SettingKey &key : kStartReads)
        store.read(key);
    report(seen ? "another copy's write seen, 5 reads" : "another copy's write NOT seen", clock,
           counts);

    return 0;
}
