// A second running copy of the program, as far as the settings go: it reads or
// writes one setting through the program's own store, in whatever settings
// folder XDG_CONFIG_HOME names.
//
//   settingshelper write KEY TEXT   exit status 1 when the write failed
//   settingshelper read KEY         prints the text, or "<absent>"

#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"

#include <QCoreApplication>

#include <cstdio>

using namespace purgely;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    SettingsBacking backing;
    SettingsStore store(backing);

    if (args.size() == 4 && args[1] == QLatin1String("write")) {
        bool failed = false;
        store.setWriteFailureHandler(
            [&failed](const QString &, const Failure &) { failed = true; });
        const QByteArray key = args[2].toUtf8();
        store.write(SettingKey{key.constData(), ""}, args[3]);
        return failed ? 1 : 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("read")) {
        const QByteArray key = args[2].toUtf8();
        const QByteArray text = store.read(SettingKey{key.constData(), "<absent>"}).toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return 0;
    }
    std::fputs("usage: settingshelper write KEY TEXT | read KEY\n", stderr);
    return 2;
}
