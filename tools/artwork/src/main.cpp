// purgely-artwork: paints Purgely's pictures and synthesises its sounds.
//
//   purgely-artwork <resources-folder> [--contact-sheet <sheet.png>]
//
// Writes images/ and sounds/ below the resources folder.

#include "artwork.h"
#include "writer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    // QGuiApplication picks its platform plugin while it is constructed, so the default must be in
    // the environment before that. A value already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    // The size test comes first so that args[1] is read only when it exists. A lone folder or
    // exactly three arguments pass; two arguments, or three with another word in the middle, end
    // in the usage text.
    const bool withSheet = args.size() == 3 && args[1] == QLatin1String("--contact-sheet");
    if (args.size() != 1 && !withSheet) {
        std::fprintf(stderr,
                     "usage: purgely-artwork <resources-folder> [--contact-sheet <sheet.png>]\n");
        return 2;
    }

    try {
        artwork::Writer writer(args[0]);
        artwork::writeSplash(writer);
        artwork::writeToolbar(writer);
        artwork::writeSky(writer);
        artwork::writeIcons(writer);
        artwork::writeSounds(writer);
        if (withSheet)
            artwork::writeContactSheet(writer, args[2]);

        for (const QString &file : writer.files()) {
            const QFileInfo info(writer.absolutePath(file));
            std::printf("%9lld  %s\n", static_cast<long long>(info.size()), qPrintable(file));
        }
    } catch (const std::exception &error) {
        // Exit status 1 means the work failed, while 2 is kept for a wrong command line.
        std::fprintf(stderr, "purgely-artwork: %s\n", error.what());
        return 1;
    }
    return 0;
}
