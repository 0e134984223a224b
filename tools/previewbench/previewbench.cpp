// Measures the preview window on a long listing, for scripts/bench-preview.sh.
//
//   previewbench [ENTRIES [KEEP_MB]]
//       writes, in the current folder, a stand-in 1.bat that prints ENTRIES
//       records of the machine preview (100,000 by default) in a walk's
//       depth-first order, opens the real preview window on it on the
//       display Qt is given, and prints one line: the time from the script's
//       first output to the first rows drawn, the time to the whole list, the
//       longest time the window did not answer while listing, the time of one
//       untick with the whole list shown, and the peak resident size. With
//       KEEP_MB, the keep list holds that many megabytes of paths first, and
//       a second line tells of ticking the row again (which takes its path
//       off the list): the time the tick held the window, the longest time
//       the window did not answer until the list was saved, and that time.

#include "app/windowcatalog.h"
#include "core/cleanitem.h"
#include "core/keeplist.h"
#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/messageboxes.h"
#include "framework/windowregistry.h"
#include "framework/windowroles.h"
#include "platform/launcher.h"
#include "platform/programexit.h"
#include "platform/scheduler.h"
#include "platform/sound.h"
#include "platform/systeminfo.h"
#include "preview/previewmodel.h"
#include "preview/previewwindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace purgely;

namespace {

qint64 wallNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void writeStandIn(int entries)
{
    QByteArray listing;
    const int perFolder = 1000;
    for (int start = 0; start < entries; start += perFolder) {
        const QByteArray folder =
            "/home/bench/.cache/browser/Default/Cache/d" + QByteArray::number(start / perFolder);
        // Files first, then their folder, as find -depth prints them.
        for (int i = start; i < std::min(entries, start + perFolder) - 1; ++i)
            listing += "remove" + QByteArray(1, '\0') + QByteArray::number(1000 + i % 50000) +
                       '\0' + folder + "/f_" + QByteArray::number(i, 16) + '\0';
        listing += "remove" + QByteArray(1, '\0') + "0" + '\0' + folder + '\0';
    }
    QFile data(QStringLiteral("listing.bin"));
    QFile script(QStringLiteral("1.bat"));
    if (!data.open(QIODevice::WriteOnly) || !script.open(QIODevice::WriteOnly))
        qFatal("cannot write the stand-in script in the current folder");
    data.write(listing);
    script.write("#!/bin/sh\n# purgely-script-contract: 1\n# a stand-in that knows --preview0\n"
                 "date +%s%N > first.stamp\nexec cat listing.bin\n");
}

// Notes when the list is first drawn with rows in it.
class FirstRows : public QObject
{
public:
    FirstRows(QAbstractItemView *list) : m_list(list)
    {
        list->viewport()->installEventFilter(this);
    }
    qint64 drawnAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && drawnAt == 0 && m_list->model()->rowCount() > 0)
            drawnAt = wallNs();
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView *m_list;
};

void writeKeepList(qint64 megabytes)
{
    QDir().mkpath(QFileInfo(KeepList::defaultFileName()).absolutePath());
    QFile file(KeepList::defaultFileName());
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the keep list");
    QByteArray chunk;
    for (int i = 0; chunk.size() < 1024 * 1024; ++i)
        chunk += "/home/bench/.cache/browser/Default/Cache/Cache_Data/kept_" +
                 QByteArray::number(i) + '\n';
    for (qint64 written = 0; written < megabytes * 1024 * 1024; written += chunk.size())
        file.write(chunk);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 100'000;
    const qint64 keepMegabytes = argc > 2 ? std::atoll(argv[2]) : 0;
    writeStandIn(entries);
    if (keepMegabytes > 0)
        writeKeepList(keepMegabytes);

    SettingsBacking backing;
    SettingsStore settings(backing);
    QtMessageBoxes messages;
    ProcessExit exit;
    ProcessLauncher launcher;
    SystemSoundPlayer sound;
    OsSystemInfo system;
    // Never asked to set a schedule here: the preview does not use it.
    SystemdScheduler scheduler{SystemdScheduler::defaultProgram()};
    WindowRegistry windows;
    AppContext context{windows, settings, messages, exit, launcher, sound, system, scheduler};
    registerWindows(context);

    auto *window = windows.get<PreviewWindow>();
    auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("lstEntries"));
    FirstRows firstRows(list);

    // The window answers as long as this timer keeps its beat.
    QElapsedTimer beat;
    qint64 longestStallMs = 0;
    QTimer pulse;
    pulse.setInterval(5);
    QObject::connect(&pulse, &QTimer::timeout,
                     [&] { longestStallMs = std::max(longestStallMs, beat.restart()); });

    // A loop of its own: quitting the application would close the window.
    QEventLoop listing;
    QElapsedTimer whole;
    QObject::connect(window, &PreviewWindow::listingEnded, &listing,
                     [&] { QTimer::singleShot(50, &listing, &QEventLoop::quit); });
    whole.start();
    beat.start();
    pulse.start();
    showItemPreview(windows, cleanItems()[1], QStringLiteral("Bench"));
    listing.exec();
    const double listedS = whole.nsecsElapsed() / 1e9;
    pulse.stop();
    const qint64 listingStallMs = longestStallMs;

    auto *model = static_cast<PreviewModel *>(list->model());
    QElapsedTimer untick;
    untick.start();
    model->setData(model->index(model->rowCount() / 2, 0), Qt::Unchecked, Qt::CheckStateRole);
    app.processEvents();
    const double untickMs = untick.nsecsElapsed() / 1e6;

    // Ticked again: the path comes off the list, which is rewritten whole.
    QElapsedTimer tick;
    tick.start();
    model->setData(model->index(model->rowCount() / 2, 0), Qt::Checked, Qt::CheckStateRole);
    const double tickMs = tick.nsecsElapsed() / 1e6;
    longestStallMs = 0;
    beat.restart();
    pulse.start();
    if (model->keepChangesPending()) {
        QEventLoop saving;
        QObject::connect(model, &PreviewModel::keepChangesSettled, &saving, &QEventLoop::quit);
        saving.exec();
    }
    const double savedMs = tick.nsecsElapsed() / 1e6;
    pulse.stop();
    longestStallMs = std::max(longestStallMs, beat.elapsed());

    QFile stamp(QStringLiteral("first.stamp"));
    const qint64 firstOutput =
        stamp.open(QIODevice::ReadOnly) ? stamp.readAll().trimmed().toLongLong() : 0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("entries %d rows %d first_rows_ms %.1f all_listed_s %.2f longest_stall_ms %lld "
                "untick_ms %.1f peak_rss_mb %.1f\n",
                entries, model->rowCount(), (firstRows.drawnAt - firstOutput) / 1e6, listedS,
                static_cast<long long>(listingStallMs), untickMs, usage.ru_maxrss / 1024.0);
    if (keepMegabytes > 0)
        std::printf("keep_list_mb %lld tick_ms %.1f longest_stall_ms %lld saved_ms %.1f\n",
                    static_cast<long long>(keepMegabytes), tickMs,
                    static_cast<long long>(longestStallMs), savedMs);
    windows.unload(QString::fromLatin1(PreviewWindow::Name));
    return model->rowCount() == entries ? 0 : 1;
}
