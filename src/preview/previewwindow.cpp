#include "preview/previewwindow.h"

#include "core/cleanitem.h"
#include "core/fs/nativepath.h"
#include "core/scriptcontract.h"
#include "framework/appcontext.h"
#include "platform/launcher.h"
#include "platform/scriptprocess.h"
#include "platform/scriptrun.h"
#include "preview/entrytable.h"
#include "preview/previewmodel.h"
#include "preview/sitelist.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace purgely {

namespace {

// About one frame of a 30 Hz screen; the window has at least as much time
// between batches as the last batch took, so that a long list never holds
// it back for long, and a long listing is not stretched by waits either.
constexpr int kFrameMs = 33;
// The wait between batches is this many times the cost of the last batch. At 1, the window gets
// about half of the time while a long list fills.
constexpr int kCostShare = 1;
// The entries the first batches sort into the list.
constexpr std::size_t kBatchLimit = 10'000;
// Later batches take a share of the list, up to a size whose sorting still
// leaves the window answering.
constexpr std::size_t kBatchGrowth = 4;
// Upper bound for one batch. A quarter of the list reaches it at 262,144 rows; beyond that,
// batches stop growing.
constexpr std::size_t kBatchMost = 64 * 1024;
// The script's messages kept for reading; a script gone wild cannot fill
// the memory with them.
constexpr qsizetype kErrorLimit = 256 * 1024;

QString machinePreviewOption()
{
    // A string_view need not end in a null character, so its length is handed on with its data.
    const std::string_view option = ScriptContract::kMachinePreviewOption;
    return QString::fromLatin1(option.data(), qsizetype(option.size()));
}

QString entries(qsizetype count)
{
    // The plural form is chosen by an int, so a larger count is held at INT_MAX instead of
    // wrapping round to a wrong or negative number.
    const int shown = count > INT_MAX ? INT_MAX : int(count);
    // Named in full: lupdate does not see this function as the class's.
    return QCoreApplication::translate("purgely::PreviewWindow", "%Ln entries", nullptr, shown);
}

} // namespace

// m_keepList is declared before m_model, so it is already built when the model is given it. The
// process reports through signals, and the slots joined here carry a listing from its first output
// to its end.
PreviewWindow::PreviewWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context),
      m_model(new PreviewModel(m_keepList, this)), m_process(new ScriptProcess(this))
{
    setWindowFlag(Qt::Window);
    resize(720, 480);
    createControls();
    // Single shot, because each batch sets the wait before the next from its own cost.
    m_batchTimer.setSingleShot(true);
    connect(&m_batchTimer, &QTimer::timeout, this, &PreviewWindow::showNewRows);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &PreviewWindow::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &PreviewWindow::readErrors);
    connect(m_process, &QProcess::finished, this, &PreviewWindow::finishListing);
    connect(m_process, &QProcess::errorOccurred, this, &PreviewWindow::failToStart);
    connect(m_model, &PreviewModel::totalsChanged, this, &PreviewWindow::showTotals);
    connect(m_model, &PreviewModel::keepFailed, this, &PreviewWindow::showKeepFailure);
}

// The model and the process are child objects, deleted by the base class after this class's own
// members are gone. Both are therefore settled here, while the parser and the keep list that they
// work with still exist.
PreviewWindow::~PreviewWindow()
{
    stopScript();
    // A tick given last is not lost with the window: the keep list it
    // changes lives here.
    m_model->finishKeepChanges();
}

void PreviewWindow::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *stateRow = new QHBoxLayout;
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("lblState"));
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setWordWrap(true);
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("prgBusy"));
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->setAccessibleName(tr("Listing"));
    stateRow->addWidget(m_stateLabel, 1);
    stateRow->addWidget(m_busy);
    layout->addLayout(stateRow);

    m_list = new EntryTable(PreviewModel::PathColumn, this);
    m_list->setObjectName(QStringLiteral("lstEntries"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView *columns = m_list->horizontalHeader();
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(PreviewModel::PathColumn, QHeaderView::Stretch);
    // Sized once for a wide size text: fitting the column to its contents
    // would measure rows again at every batch.
    columns->setSectionResizeMode(PreviewModel::SizeColumn, QHeaderView::Fixed);
    columns->resizeSection(
        PreviewModel::SizeColumn,
        m_list->fontMetrics().horizontalAdvance(QLocale().formattedDataSize(999'900'000'000)) +
            4 * m_list->fontMetrics().averageCharWidth());
    m_list->setAccessibleName(tr("Paths to remove"));
    m_list->setAccessibleDescription(
        tr("Ticked paths will be removed. Untick a path, with Space or a click, to keep it."));
    auto *listLabel = new QLabel(tr("&Paths the clean-up would remove (untick to keep):"), this);
    listLabel->setBuddy(m_list);
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 3);

    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName(QStringLiteral("lblTotal"));
    m_totalLabel->setTextFormat(Qt::PlainText);
    m_totalLabel->setAccessibleName(tr("Total"));
    layout->addWidget(m_totalLabel);
    m_keepNote = new QLabel(this);
    m_keepNote->setObjectName(QStringLiteral("lblKeepNote"));
    m_keepNote->setTextFormat(Qt::PlainText);
    m_keepNote->setWordWrap(true);
    m_keepNote->setAccessibleName(tr("Keep list"));
    m_keepNote->hide();
    layout->addWidget(m_keepNote);
    m_sites = new SiteList(m_keepList, this);
    connect(m_sites, &SiteList::keepFailed, this, &PreviewWindow::showKeepFailure);
    layout->addWidget(m_sites, 2);

    m_errorBox = new QPlainTextEdit(this);
    m_errorBox->setObjectName(QStringLiteral("txtErrors"));
    m_errorBox->setReadOnly(true);
    m_errorBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_errorBox->setPlaceholderText(tr("The script wrote no messages."));
    m_errorBox->setAccessibleName(tr("Messages from the script"));
    m_errorBox->setTabChangesFocus(true);
    auto *errorLabel = new QLabel(tr("&Messages from the script:"), this);
    errorLabel->setBuddy(m_errorBox);
    layout->addWidget(errorLabel);
    layout->addWidget(m_errorBox, 1);

    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("cmdClose"));
    connect(m_closeButton, &QPushButton::clicked, this, &PreviewWindow::unloadSelf);
    setDefaultButton(m_closeButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeButton);
    layout->addLayout(buttonRow);
    setTabOrder(m_list, m_sites);
    setTabOrder(m_sites, m_errorBox);
    setTabOrder(m_errorBox, m_closeButton);
}

// Can be called again while a listing runs. The old script is stopped before anything is cleared,
// so none of its output can land in the new list.
void PreviewWindow::previewItem(const CleanItem &item, const QString &name)
{
    stopScript();
    m_model->clear();
    m_parser.reset();
    m_errors.clear();
    m_errorsCut = false;
    m_errorBox->clear();
    m_keepNote->hide();
    m_sites->clear();
    // With no cost known yet, nextBatchMs falls back to the frame time, so a slow earlier list
    // does not delay this one.
    m_batchCostNs = 0;
    setWindowTitle(tr("Preview - %1").arg(name));
    m_script = item.batch();
    m_model->prepareKeepList();
    m_list->setFocus();
    startScript(m_script);
}

// Both checks come before the process starts. If one fails, endListing runs inside this call, so
// listingEnded is emitted before previewItem returns; a caller must connect to it beforehand.
void PreviewWindow::startScript(const QString &batchFile)
{
    const QString file = ProcessLauncher::resolve(batchFile);
    if (file.isEmpty()) {
        endListing(tr("The script %1 is missing from the program's folder (%2) or cannot be read.")
                       .arg(batchFile, QDir::toNativeSeparators(QDir::currentPath())));
        return;
    }
    // The option asks for a listing only from a script that knows it. One that does not declare
    // this is not run at all, as it might clean up instead.
    if (!scriptDeclaresContract(file)) {
        const std::string_view marker = ScriptContract::kMarker;
        endListing(tr("The script %1 offers no preview (it does not say at its head, with the "
                      "line \"%2\", that it knows the option %3), so it was not run and "
                      "nothing was removed.")
                       .arg(batchFile, QString::fromLatin1(marker.data(), qsizetype(marker.size())),
                            machinePreviewOption()));
        return;
    }
    m_stateLabel->setText(tr("Listing what %1 would remove...").arg(batchFile));
    m_busy->show();
    m_process->startScript(file, {machinePreviewOption()});
}

// Stays true after the process has ended while m_exit is set, that is, while rows still wait to be
// shown. showTotals relies on this for its "(so far)".
bool PreviewWindow::isListing() const
{
    return m_process->state() != QProcess::NotRunning || m_exit.has_value();
}

void PreviewWindow::stopScript()
{
    // A script may have ended with rows still waiting. Dropping its exit status and the timer
    // keeps that old end from being reported for the next listing.
    m_exit.reset();
    m_batchTimer.stop();
    if (m_process->state() == QProcess::NotRunning)
        return;
    // Its end is no news: the window is closing or listing something else.
    const QSignalBlocker quiet(m_process);
    // Signals are blocked until this function returns, so an end that is reported during stop()
    // does not reach finishListing or failToStart.
    m_process->stop();
}

// Runs for each piece of output, and once more from finishListing for what is left. A piece that
// completes no entry changes nothing in the list. A running timer is left alone, so steady output
// cannot keep putting off the next batch.
void PreviewWindow::readOutput()
{
    std::vector<PreviewEntry> entries;
    m_parser.feed(m_process->readAllStandardOutput(), entries);
    if (entries.empty())
        return;
    m_model->add(std::move(entries));
    // The first rows show at once; later ones in batches.
    if (!m_batchTimer.isActive())
        m_batchTimer.start(m_model->rowCount() == 0 ? 0 : nextBatchMs());
}

// The cost is kept in nanoseconds and the wait given in milliseconds: a batch that took 80 ms is
// followed by a wait of 80 ms, one that took 12 ms by 33 ms.
int PreviewWindow::nextBatchMs() const
{
    return int(std::max<qint64>(kFrameMs, kCostShare * (m_batchCostNs / 1'000'000)));
}

void PreviewWindow::showNewRows()
{
    m_batchTimer.stop();
    if (!m_model->hasPending())
        return;
    QElapsedTimer clock;
    clock.start();
    // A batch costs what it holds and the chunks of rows it lands in, not
    // the list's length: batches grow with the list only so that a long
    // listing takes few of them, each with a frame's wait after it.
    m_model->publish(
        std::clamp(std::size_t(m_model->rowCount()) / kBatchGrowth, kBatchLimit, kBatchMost));
    m_batchCostNs = clock.nsecsElapsed();
    // A script that prints faster than the list can take its rows is shown
    // in several batches, with the window free between them; one that has
    // ended is done when its last row is shown.
    if (m_model->hasPending())
        m_batchTimer.start(nextBatchMs());
    else if (m_exit)
        concludeListing();
}

void PreviewWindow::readErrors()
{
    // Read even when the text is already cut, so that output nobody will see does not pile up in
    // the process object.
    const QByteArray more = m_process->readAllStandardError();
    if (m_errorsCut)
        return;
    // With 200 KiB held, 56 KiB are free: of 100 KiB more, the first 56 are kept and the text is
    // marked as cut. Filling the room exactly does not count as cut.
    const qsizetype room = kErrorLimit - m_errors.size();
    m_errors.append(more.left(room));
    m_errorsCut = more.size() > room;
    m_errorBox->setPlainText(errorText());
}

QString PreviewWindow::errorText() const
{
    // Shown as text, with bytes that are not text (a path's) made visible.
    QStringList lines;
    for (const QByteArray &line : m_errors.split('\n'))
        lines.append(displayPath(line));
    // A final line break leaves an empty last piece after the split. Without this, the box would
    // end in blank lines, and the note about left-out messages would stand apart.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (m_errorsCut)
        lines.append(tr("(further messages were left out)"));
    return lines.join(QLatin1Char('\n'));
}

// Reads what was still buffered before noting the end. If rows are waiting, the timer is running
// and showNewRows concludes after the last batch; otherwise nothing would call it again, so it is
// concluded here.
void PreviewWindow::finishListing(int exitCode, QProcess::ExitStatus exitStatus)
{
    readOutput();
    readErrors();
    m_exit = ScriptEnd{exitCode, exitStatus};
    if (!m_model->hasPending())
        concludeListing();
}

// Needs m_exit to be set, which both callers ensure. It is cleared before endListing, so that the
// final total no longer says "(so far)".
void PreviewWindow::concludeListing()
{
    const ScriptEnd end = *m_exit;
    m_exit.reset();
    m_sites->showSites(m_parser.sites());
    QString state = end.status == QProcess::CrashExit
                        ? tr("The script %1 stopped before it finished.").arg(m_script)
                        : stateAfter(end.code);
    // Added to whatever the exit status says: even a script that reports success may have left a
    // broken or unfinished list.
    if (!m_parser.endsCleanly() || m_parser.malformed() > 0)
        state += QLatin1Char(' ') + tr("Some of its list could not be read and is not shown.");
    endListing(state);
}

// Turns the exit status into a sentence. The row count is final here, because the listing is
// concluded only when no rows are waiting.
QString PreviewWindow::stateAfter(int exitCode) const
{
    const auto noticed = [this](ScriptNotice::Kind kind) -> const ScriptNotice * {
        for (const ScriptNotice &notice : m_parser.notices()) {
            if (notice.kind == kind)
                return &notice;
        }
        return nullptr;
    };
    switch (exitCode) {
    case ScriptContract::Done:
        return m_model->rowCount() == 0 && m_parser.sites().empty() ? tr("Nothing to remove.")
                                                                    : tr("Done.");
    case ScriptContract::BrowserRunning: {
        // The first browser the script named in its record; its messages
        // name every one.
        const ScriptNotice *running = noticed(ScriptNotice::Kind::BrowserRunning);
        // The notice may be absent, so a general name stands in. One arg() call fills both places
        // marked %1.
        const QString browser = running ? QString::fromUtf8(running->text) : tr("the browser");
        return tr("%1 is running, so its files are not listed. Close %1 and preview again.")
            .arg(browser);
    }
    case ScriptContract::Refused: {
        const ScriptNotice *refused = noticed(ScriptNotice::Kind::Refused);
        const QString reason = refused ? refusalReason(refused->text) : QString();
        return reason.isEmpty() ? tr("The script refused to run; its messages are below.")
                                : tr("The script refused to run: %1").arg(reason);
    }
    default:
        return tr("The script ended with status %1; its messages are below.").arg(exitCode);
    }
}

// Turns the script's fixed word into a sentence for the user. An empty result makes stateAfter
// point to the script's messages instead.
QString PreviewWindow::refusalReason(const QByteArray &word) const
{
    namespace Refusal = ScriptContract::Refusal;
    const std::string_view reason(word.constData(), std::size_t(word.size()));
    if (reason == Refusal::kRoot)
        return tr("it cleans the files of the user who runs it and was run as root.");
    if (reason == Refusal::kHelperMissing)
        return tr("its helper purgely-sweep is missing; reinstall Purgely.");
    if (reason == Refusal::kHome)
        return tr("your home folder is not a folder owned by you.");
    if (reason == Refusal::kKeepList)
        return tr("the keep list %1 cannot be read.")
            .arg(QDir::toNativeSeparators(m_keepList.fileName()));
    // A reason of a later contract: the script's messages say it in words.
    return {};
}

void PreviewWindow::failToStart(QProcess::ProcessError error)
{
    // Only a failed start ends here, since no finished signal follows it. After a crash that
    // signal does come, and finishListing reports it.
    if (error != QProcess::FailedToStart)
        return;
    endListing(
        tr("The script %1 could not be started: %2").arg(m_script, m_process->errorString()));
}

// The last step of a listing, whatever its outcome. The signal goes out last, when the state and
// the total already show the result.
void PreviewWindow::endListing(const QString &state)
{
    m_busy->hide();
    m_stateLabel->setText(state);
    showTotals();
    emit listingEnded();
}

// Runs at each change of the totals, by new rows or by ticks, and once more at the end. The kept
// part appears only when something is kept.
void PreviewWindow::showTotals()
{
    const PreviewModel::Totals &totals = m_model->totals();
    QString text =
        tr("To remove: %1, %2")
            .arg(entries(totals.removed), QLocale().formattedDataSize(totals.removedBytes));
    if (totals.kept > 0)
        text += QStringLiteral("; ") +
                tr("kept: %1, %2")
                    .arg(entries(totals.kept), QLocale().formattedDataSize(totals.keptBytes));
    if (isListing())
        text += QStringLiteral(" ") + tr("(so far)");
    m_totalLabel->setText(text);
}

void PreviewWindow::showKeepFailure(const QString &why)
{
    m_keepNote->setText(why);
    m_keepNote->show();
}

// Closing stops the script. The destructor does so again, which is harmless: with no process
// running, stopScript returns early.
void PreviewWindow::unloadWindow()
{
    stopScript();
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        unloadSelf();
        return;
    }
    AppWindow::keyPressEvent(event);
}

} // namespace purgely
