// Times changes to a long keep list, for scripts/bench-keep.sh.
//
//   keepbench MEGABYTES
//       writes a keep list of about MEGABYTES in the current folder, then
//       keeps a path four times over (the first keep reads the list, as the
//       first change of a preview window does), takes the last of them off
//       again, and prints the wall time of each change and the peak resident
//       size after the keeps and after the release.

#include "core/keeplist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <sys/resource.h>

using namespace purgely;

namespace {

double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 200;
    const QString fileName = QStringLiteral("Purgely.keep");
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the keep list in the current folder");
        QByteArray chunk;
        for (int i = 0; chunk.size() < 1024 * 1024; ++i)
            chunk += "/home/bench/.cache/browser/Default/Cache/Cache_Data/kept_" +
                     QByteArray::number(i) + '\n';
        for (qint64 written = 0; written < megabytes * 1024 * 1024; written += chunk.size())
            file.write(chunk);
    }
    const double before = peakMb();

    KeepList list(fileName);
    QElapsedTimer clock;
    std::printf("list %lld MB, peak before %.1f MB\n", static_cast<long long>(megabytes), before);
    for (int i = 0; i < 4; ++i) {
        clock.start();
        const Failure failure = list.keep("/home/bench/new/path_" + QByteArray::number(i));
        std::printf("keep %d: %.1f ms%s\n", i + 1, clock.nsecsElapsed() / 1e6,
                    failure.failed() ? qPrintable(QStringLiteral(" FAILED ") + failure.reason())
                                     : "");
    }
    std::printf("peak after the keeps %.1f MB\n", peakMb());
    clock.start();
    const Failure failure = list.release(QByteArrayView("/home/bench/new/path_3"));
    std::printf("release: %.1f ms%s\n", clock.nsecsElapsed() / 1e6,
                failure.failed() ? qPrintable(QStringLiteral(" FAILED ") + failure.reason()) : "");
    std::printf("peak after the release %.1f MB\n", peakMb());
    return failure.failed() ? 1 : 0;
}
