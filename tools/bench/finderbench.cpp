// Measures the finder on a tree of folders, for scripts/bench-finder.sh.
//
//   finderbench make-tree big|wide|churn|million FOLDER
//       builds one of the benchmark trees, always the same for a kind
//   finderbench search FOLDER [--list FILE] [--scroll]
//       opens the real main window and finder on the display Qt is given,
//       clicks Search with the finder on FOLDER and prints, on one line,
//       the time from the click to the Results state, the processor time
//       used in it, the longest wait of the event loop meanwhile (the
//       longest gap between two ticks of a 5 ms timer), the count of found
//       files and the peak resident size; --list writes the found paths,
//       one per line, as their exact bytes; --scroll then scrolls the found
//       list from top to bottom and prints the slowest step.
//   finderbench engine FOLDER [--threads N] [--list FILE]
//       runs the search alone, without a window, and prints its time, the
//       processor time and the count of matches.

#include "app/windowcatalog.h"
#include "core/fs/foldersearch.h"
#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "finder/finderwindow.h"
#include "framework/appcontext.h"
#include "framework/messageboxes.h"
#include "framework/windownames.h"
#include "framework/windowregistry.h"
#include "platform/launcher.h"
#include "platform/programexit.h"
#include "platform/scheduler.h"
#include "platform/sound.h"
#include "platform/systeminfo.h"
#include "widgets/foundlist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace purgely;

namespace {

// The benchmark stands in for the user: messages are answered at once.
class AnsweringMessages final : public MessageBoxes
{
public:
    MsgAnswer showMessage(const QString &text, MsgCode, const QString &) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MsgAnswer::Ok;
    }
};

class NoExit final : public ProgramExit
{
public:
    void endProgramNow() override { std::fprintf(stderr, "the program would end here\n"); }
};

class Silence final : public SoundPlayer
{
public:
    void play(const QString &) override {}
};

// The finder never schedules anything; a benchmark leaves the user's timers be.
class NoScheduler final : public Scheduler
{
public:
    Failure current(Schedule *schedule) const override
    {
        *schedule = Schedule();
        return {};
    }
    Failure whyNotChangeable() const override { return Failure(QStringLiteral("a benchmark")); }
    Failure set(const Schedule &) override { return whyNotChangeable(); }
    QString nextRun() const override { return {}; }
};

bool makeFolder(const QByteArray &path)
{
    return ::mkdir(path.constData(), 0755) == 0;
}

bool makeFile(const QByteArray &path)
{
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    ::close(file);
    return true;
}

// Ten files in a folder, about 8 % of them matching the default patterns in
// various cases, and now and then a dot-file that matches but is hidden.
bool fillFolder(const QByteArray &folder, std::mt19937 &random)
{
    static const char *const kMatching[] = {".old", ".tmp", ".bak", ".---", ".TMP", ".Bak"};
    static const char *const kOthers[] = {".txt", ".c",   ".h",   ".doc",  ".dat",
                                          ".log", ".cpp", ".png", ".tmpl", ".old1"};
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < 10; ++i) {
        QByteArray name = "file" + QByteArray::number(i);
        if (percent(random) < 8)
            name += kMatching[random() % std::size(kMatching)];
        else if (percent(random) == 0)
            name = "MSCREATE.DIR";
        else
            name += kOthers[random() % std::size(kOthers)];
        if (!makeFile(folder + '/' + name))
            return false;
    }
    if (percent(random) < 5 && !makeFile(folder + "/.hidden.tmp"))
        return false;
    return true;
}

int makeTree(const QByteArray &kind, const QByteArray &root)
{
    std::mt19937 random(19970705);
    if (!makeFolder(root))
        return 1;
    if (kind == "big") {
        // Each folder goes under one picked at random among those made so
        // far, which gives a tree of random depth.
        QList<QByteArray> folders{root};
        for (int i = 0; i < 20000; ++i) {
            const QByteArray parent = folders.at(qsizetype(random() % folders.size()));
            const QByteArray folder = parent + "/d" + QByteArray::number(i);
            if (!makeFolder(folder) || !fillFolder(folder, random))
                return 1;
            folders.append(folder);
            if (i % 200 == 0) { // a hidden folder, whose files nobody should see
                const QByteArray hidden = folder + "/.cache";
                if (!makeFolder(hidden) || !makeFile(hidden + "/x.tmp"))
                    return 1;
            }
        }
        return 0;
    }
    if (kind == "wide") {
        for (int i = 0; i < 10000; ++i) {
            const QByteArray folder = root + "/w" + QByteArray::number(i);
            if (!makeFolder(folder) || !fillFolder(folder, random))
                return 1;
        }
        return 0;
    }
    if (kind == "churn") {
        // One folder of 20,000 subfolders, each with one file, half of them
        // matching; the benchmark changes the folder while it is searched.
        for (int i = 0; i < 20000; ++i) {
            const QByteArray folder = root + "/c" + QByteArray::number(i);
            if (!makeFolder(folder) || !makeFile(folder + (i % 2 ? "/f.tmp" : "/f.txt")))
                return 1;
        }
        return 0;
    }
    if (kind == "million") {
        for (int i = 0; i < 1000; ++i) {
            const QByteArray folder = root + "/m" + QByteArray::number(i);
            if (!makeFolder(folder))
                return 1;
            for (int j = 0; j < 1000; ++j) {
                if (!makeFile(folder + "/f" + QByteArray::number(j) + ".tmp"))
                    return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "unknown tree kind %s\n", kind.constData());
    return 2;
}

// The processor time the process has used so far, in user and system mode.
qint64 processorMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &time) {
        return qint64(time.tv_sec) * 1000 + time.tv_usec / 1000;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long peakResidentKb()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct ScrollSteps
{
    qint64 slowest = 0;
    qint64 median = 0;
};

// Scrolls the list from top to bottom in 200 steps, each drawn before the
// next, and times the steps in ms.
ScrollSteps scrollThrough(FoundList *list)
{
    QScrollBar *bar = list->verticalScrollBar();
    QList<qint64> times;
    const int steps = 200;
    for (int step = 1; step <= steps; ++step) {
        QElapsedTimer clock;
        clock.start();
        bar->setValue(int(qint64(bar->maximum()) * step / steps));
        list->viewport()->repaint();
        QCoreApplication::processEvents();
        times.append(clock.elapsed());
    }
    std::sort(times.begin(), times.end());
    return {times.last(), times.at(times.size() / 2)};
}

int search(const QString &root, const QStringList &options)
{
    if (!QDir::setCurrent(root)) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(root));
        return 2;
    }
    SettingsBacking backing;
    SettingsStore settings(backing);
    AnsweringMessages messages;
    NoExit exit;
    ProcessLauncher launcher;
    Silence sound;
    OsSystemInfo system;
    NoScheduler scheduler;
    WindowRegistry windows;
    AppContext context{windows, settings, messages, exit, launcher, sound, system, scheduler};
    registerWindows(context);

    windows.show(QString::fromLatin1(WindowName::Main));
    windows.show(QString::fromLatin1(WindowName::TempFinder));
    auto *finder = windows.get<FinderWindow>();
    // Let both windows appear before the clock starts.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    auto *searchButton = finder->findChild<QPushButton *>(QStringLiteral("cmdSearch"));
    auto *found = finder->findChild<FoundList *>(QStringLiteral("lstFoundFiles"));
    auto *count = finder->findChild<QLabel *>(QStringLiteral("lblCount"));
    const qint64 processorBefore = processorMs();
    QElapsedTimer clock;
    qint64 elapsed = -1;
    // The event loop's longest wait: the longest gap between two ticks.
    QTimer ticks;
    ticks.setInterval(5);
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    qint64 endGap = 0; // the gap in which the search ended and its results were shown
    QEventLoop loop;
    QObject::connect(&ticks, &QTimer::timeout, &loop, [&] {
        const qint64 gap = sinceTick.restart();
        if (searchButton->text() == QStringLiteral("&Reset")) {
            elapsed = clock.elapsed();
            endGap = gap;
            loop.quit();
            return;
        }
        longestGap = std::max(longestGap, gap);
    });
    clock.start();
    searchButton->click();
    sinceTick.start();
    ticks.start();
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    const qint64 processor = processorMs() - processorBefore;
    if (elapsed < 0) {
        std::fprintf(stderr, "the finder did not reach its Results state\n");
        return 1;
    }
    std::printf("search_ms=%lld cpu_ms=%lld longest_gap_ms=%lld end_gap_ms=%lld count=%s "
                "entries=%d peak_rss_kb=%ld",
                elapsed, processor, longestGap, endGap, qPrintable(count->text().trimmed()),
                found->count(), peakResidentKb());

    const qsizetype listAt = options.indexOf(QStringLiteral("--list"));
    if (listAt >= 0 && listAt + 1 < options.size()) {
        QFile out(options.at(listAt + 1));
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        for (int i = 0; i < found->count(); ++i)
            out.write(found->pathAt(i) + '\n');
    }
    if (options.contains(QStringLiteral("--scroll"))) {
        const ScrollSteps steps = scrollThrough(found);
        std::printf(" scroll_step_median_ms=%lld scroll_step_slowest_ms=%lld", steps.median,
                    steps.slowest);
    }
    std::printf("\n");
    // The windows go before the services they were built on.
    for (const QString &name : windows.loadedWindows())
        windows.unload(name);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

int searchAlone(const QByteArray &root, const QStringList &options)
{
    const qsizetype threadsAt = options.indexOf(QStringLiteral("--threads"));
    const int threads =
        threadsAt >= 0 && threadsAt + 1 < options.size() ? options.at(threadsAt + 1).toInt() : 2;
    const qint64 processorBefore = processorMs();
    QElapsedTimer clock;
    clock.start();
    // Taken as the window takes them, while the walk goes on.
    FolderSearch search(
        {root, WildcardList(QStringLiteral("*.old;*.tmp;*.bak;mscreate.dir;*.---")), threads});
    search.start();
    QList<QByteArray> found;
    for (;;) {
        const SearchEnd end = search.end();
        for (const SearchStep &step : search.take()) {
            if (step.kind == SearchStep::Kind::Found)
                found.append(step.path);
        }
        if (end != SearchEnd::Running)
            break;
        // As a window's timer would, without taking a core from the walk.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const qint64 elapsed = clock.elapsed();
    std::printf("engine_ms=%lld cpu_ms=%lld count=%lld\n", elapsed, processorMs() - processorBefore,
                qint64(found.size()));
    const qsizetype listAt = options.indexOf(QStringLiteral("--list"));
    if (listAt >= 0 && listAt + 1 < options.size()) {
        QFile out(options.at(listAt + 1));
        if (!out.open(QIODevice::WriteOnly))
            return 2;
        for (const QByteArray &path : found)
            out.write(path + '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QByteArray(argv[1]) == "make-tree")
        return makeTree(argv[2], argv[3]);
    if (argc >= 3 && QByteArray(argv[1]) == "engine") {
        QCoreApplication app(argc, argv);
        QStringList options;
        for (int i = 3; i < argc; ++i)
            options.append(QString::fromLocal8Bit(argv[i]));
        return searchAlone(argv[2], options);
    }
    if (argc < 3 || QByteArray(argv[1]) != "search") {
        std::fprintf(stderr, "usage: finderbench make-tree big|wide|churn|million FOLDER\n"
                             "       finderbench search FOLDER [--list FILE] [--scroll]\n"
                             "       finderbench engine FOLDER [--threads N] [--list FILE]\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList options;
    for (int i = 3; i < argc; ++i)
        options.append(QString::fromLocal8Bit(argv[i]));
    return search(QFile::decodeName(argv[2]), options);
}
