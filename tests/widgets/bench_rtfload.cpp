// Measures how long a 5 MB RTF document takes to load: reading the file into
// a document, laying it out at the help viewer's width, and the rich-text
// box's whole load as the help window calls it. Prints the best of five runs.
//
//   bench_rtfload [FILE.rtf]
//   bench_rtfload --shown help|batch FILE
//   bench_rtfload --cancel FILE
//
// Without a file it writes a 5 MB document of headings, formatted paragraphs,
// lists, code-page and Unicode characters into a temporary folder first.
//
// --shown loads FILE once into a box of the help viewer's or the batch box's
// size on screen and prints, on one line: the time to read the file; the
// time until the first screen is painted (wall and processor, all threads)
// and the longest the event loop waited until then (how long the program did
// not answer while the document was built); the time until the layout of the
// rest is complete and the longest wait meanwhile; and the process's peak
// resident memory.
//
// --cancel loads FILE into a help box, destroys the box 300 ms later and
// prints how long the destruction took.

#include "widgets/richtextbox.h"
#include "widgets/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>

#include <sys/resource.h>

namespace {

QByteArray sampleDocument(qsizetype size)
{
    QByteArray rtf = R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;})"
                     R"({\f1\froman\fcharset2 Symbol;}{\f2\fmodern Courier New;}})"
                     R"({\colortbl ;\red0\green0\blue128;\red192\green0\blue0;})"
                     "\n";
    for (int section = 1; rtf.size() < size; ++section) {
        rtf += R"(\pard\sb240\sa120\b\fs28\cf1 Section )" + QByteArray::number(section) +
               R"(\cf0\b0\fs20\par)"
               "\n";
        for (int paragraph = 0; paragraph < 6; ++paragraph)
            rtf += R"(\pard\sa120 Purgely removes clutter: \b caches\b0 , \i cookies\i0 , )"
                   R"(\ul recent documents\ulnone  and files in {\f2 /tmp} that are caf\'e9 )"
                   R"(\u8364?-cheap to delete. A run of ordinary text follows it here so )"
                   R"(that the paragraph wraps over several lines in the viewer.\par)"
                   "\n";
        for (int item = 0; item < 4; ++item)
            rtf += R"({\pntext\f1\'B7\tab}\pard\fi-360\li720 item with {\cf2 colour}\par)"
                   "\n";
    }
    return rtf + '}';
}

struct Timing
{
    double wall = 1e9; // ms
    double cpu = 1e9;  // ms of this process's processor time, less moved by a busy machine
};

// The best times of a few runs; the untimed clean-up after each run destroys
// what the run built, which a load does not wait for.
Timing bestOf(const std::function<void()> &work, const std::function<void()> &cleanUp)
{
    Timing best;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        const std::clock_t cpuStart = std::clock();
        timer.start();
        work();
        best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e6);
        best.cpu = std::min(best.cpu, double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);
        cleanUp();
    }
    return best;
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs the event loop until the box shows the document it is loading.
void waitShown(purgely::RichTextBox &box)
{
    if (!box.isLoading())
        return;
    QEventLoop loop;
    QObject::connect(&box, &purgely::RichTextBox::documentShown, &loop, &QEventLoop::quit);
    loop.exec();
}

// The longest the event loop waits between two turns, measured by a timer
// that asks to fire every 5 ms.
class LoopWatch
{
public:
    explicit LoopWatch(const QElapsedTimer &clock) : m_clock(clock), m_lastTick(now())
    {
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const double tick = now();
            m_longest = std::max(m_longest, tick - m_lastTick);
            m_lastTick = tick;
        });
        m_ticker.start();
    }
    double now() const { return m_clock.nsecsElapsed() / 1e6; }
    // The longest wait since the last call.
    double takeLongest()
    {
        const double now = this->now();
        const double longest = std::max(m_longest, now - m_lastTick);
        m_longest = 0;
        m_lastTick = now;
        return longest;
    }

private:
    const QElapsedTimer &m_clock;
    QTimer m_ticker;
    double m_lastTick;
    double m_longest = 0;
};

// The layout is taken as complete at the start of the first second in which
// the process used under a tenth of a second of processor time while the
// event loop ran freely (QTextEdit lays out what is out of view a piece at a
// time from the event loop). Returns that time.
double waitLaidOut(const LoopWatch &watch)
{
    double windowStart = watch.now();
    std::clock_t cpuAtStart = std::clock();
    double laidOut = -1;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const double now = watch.now();
        if (now - windowStart < 1000)
            return;
        const double cpu = double(std::clock() - cpuAtStart) * 1000 / CLOCKS_PER_SEC;
        if (cpu < 100) {
            laidOut = windowStart;
            QCoreApplication::quit();
            return;
        }
        windowStart = now;
        cpuAtStart = std::clock();
    });
    poll.start();
    QCoreApplication::exec();
    return laidOut;
}

// The event loop keeps running from the load's start: the longest it waits
// is how long the program would not answer, while the document is built and
// then while the rest is laid out.
template <class Box> int measureShown(const QString &path, QSize size)
{
    QDir::setCurrent(QFileInfo(path).absolutePath());
    Box box(nullptr);
    box.resize(size);
    box.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    const std::clock_t cpuStart = std::clock();
    clock.start();
    LoopWatch watch(clock);
    const QString failure = box.loadFile(QFileInfo(path).fileName(), 32 * 1024 * 1024).reason();
    const double loaded = clock.nsecsElapsed() / 1e6;
    if (!failure.isEmpty()) {
        std::printf("refused in %.0f ms: %s\n", loaded, qPrintable(failure));
        return 0;
    }
    if constexpr (std::is_same_v<Box, purgely::RichTextBox>)
        waitShown(box);
    box.repaint();
    const double shown = clock.nsecsElapsed() / 1e6;
    const double shownCpu = double(std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC;
    const double waitBuilding = watch.takeLongest();
    std::printf("read %.0f ms, shown %.0f ms (processor %.0f ms), longest wait %.0f ms; ", loaded,
                shown, shownCpu, waitBuilding);
    std::fflush(stdout);
    // Qt's layout of what is out of view can hold the event loop for minutes
    // in one go, so a thread of its own ends the measurement.
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        std::printf("NOT laid out within 60 s: the event loop is held\n");
        std::fflush(stdout);
        std::_Exit(0);
    }).detach();
    const double laidOut = waitLaidOut(watch);
    std::printf("laid out %.0f ms, longest wait %.0f ms; peak %.0f MB\n", laidOut,
                watch.takeLongest(), peakKilobytes() / 1024.0);
    return 0;
}

// Loads the file, lets the build run for a moment, then destroys the box
// as closing the help window does, and prints how long that took: the time
// the build's thread needs to stop.
int measureCancel(const QString &path)
{
    QDir::setCurrent(QFileInfo(path).absolutePath());
    auto box = std::make_unique<purgely::RichTextBox>(nullptr);
    const QString failure = box->loadFile(QFileInfo(path).fileName()).reason();
    if (!failure.isEmpty()) {
        std::printf("refused: %s\n", qPrintable(failure));
        return 0;
    }
    QTimer::singleShot(300, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    if (!box->isLoading()) {
        std::printf("built within 300 ms, nothing to cancel\n");
        return 0;
    }
    QElapsedTimer clock;
    clock.start();
    box.reset();
    std::printf("cancelled after 300 ms: box destroyed in %.1f ms\n", clock.nsecsElapsed() / 1e6);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--cancel")
        return measureCancel(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    if (argc == 4 && QByteArray(argv[1]) == "--shown") {
        const QString path = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
        // The boxes' sizes in the help window and the options dialog.
        if (QByteArray(argv[2]) == "batch")
            return measureShown<purgely::PlainTextBox>(path, QSize(215, 162));
        return measureShown<purgely::RichTextBox>(path, QSize(506, 305));
    }

    QTemporaryDir folder;
    QString path = argc > 1 ? QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath()
                            : folder.filePath(QStringLiteral("sample.rtf"));
    if (argc <= 1) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(sampleDocument(5 << 20)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray rtf = file.readAll();

    std::unique_ptr<QTextDocument> document;
    const auto dropDocument = [&] { document.reset(); };
    int paragraphs = 0;
    const Timing read = bestOf(
        [&] {
            document = std::make_unique<QTextDocument>();
            purgely::readRtf(rtf, *document);
            paragraphs = document->blockCount();
        },
        dropDocument);
    const Timing readAndLayOut = bestOf(
        [&] {
            document = std::make_unique<QTextDocument>();
            document->setTextWidth(505);
            purgely::readRtf(rtf, *document);
            document->documentLayout()->documentSize();
        },
        dropDocument);

    // The box builds the document on a thread of its own and shows it whole;
    // it lays out the start at once and the rest a piece at a time from the
    // event loop, as QTextEdit does.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    std::unique_ptr<purgely::RichTextBox> box;
    const Timing boxLoad = bestOf(
        [&] {
            box = std::make_unique<purgely::RichTextBox>(nullptr);
            box->resize(506, 304);
            box->loadFile(QFileInfo(path).fileName());
            waitShown(*box);
        },
        [&] { box.reset(); });

    std::printf("document: %s, %.2f MB, %d paragraphs\n", qPrintable(path), rtf.size() / 1048576.0,
                paragraphs);
    std::printf("best of 5                       wall time   processor time\n");
    const std::pair<const char *, Timing> rows[] = {{"read into a document", read},
                                                    {"read and laid out in full", readAndLayOut},
                                                    {"rich-text box load (help box)", boxLoad}};
    for (const auto &[what, timing] : rows)
        std::printf("%-30s %8.1f ms %11.1f ms\n", what, timing.wall, timing.cpu);
    return 0;
}
