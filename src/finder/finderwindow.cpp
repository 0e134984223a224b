#include "finder/finderwindow.h"

#include "core/cleandate.h"
#include "core/fs/drives.h"
#include "core/fs/nativepath.h"
#include "core/settings/settingsstore.h"
#include "framework/accessibility.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "framework/windowregistry.h"
#include "framework/windowroles.h"
#include "widgets/drivelist.h"
#include "widgets/filelist.h"
#include "widgets/folderlist.h"
#include "widgets/foundlist.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QThread>

#include <algorithm>
#include <limits>

namespace purgely {

namespace {

// The search's steps are taken about as often as a screen shows frames, and
// a turn shows steps for at most this long, so that input is never held up.
constexpr int kProgressMs = 16;
constexpr qint64 kTurnBudgetMs = 20;
// Steps taken from the search in a turn, at most about: those not taken
// stay in the search, which holds its threads back once they pile up, and
// cost the turn nothing.
constexpr qsizetype kStepsPerTurn = 16 * 1024;

QString searchCaption()
{
    return FinderWindow::tr("&Search");
}
QString resetCaption()
{
    return FinderWindow::tr("&Reset");
}
QString exitCaption()
{
    return FinderWindow::tr("E&xit");
}
QString cancelCaption()
{
    return FinderWindow::tr("Cancel");
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setBackColour(QWidget *widget, const QColor &colour)
{
    setColour(widget, QPalette::Window, colour);
    widget->setAutoFillBackground(true);
}

} // namespace

FinderWindow::FinderWindow(AppContext &context, int foundCapacity, int searchThreads)
    : AppWindow(context.windows, QString::fromLatin1(Name), WindowKind::Frame), m_context(context),
      m_searchThreads(searchThreads > 0 ? searchThreads
                                        : std::clamp(QThread::idealThreadCount(), 1, 4))
{
    placeWindow(this, WindowFrame{Border::FixedDialog}, twipsRect(2625, 2280, 5655, 5790));
    setWindowTitle(tr("Find Temporary Files "));
    // Text and button colours are the desktop palette's, so that the window
    // stays readable on a dark or high-contrast one.

    createCriteriaPanel();
    createResultsPanel(foundCapacity);
    createButtons();
    createInstructions();
    chainTabOrder({m_searchButton, m_exitButton, m_foundList, m_deleteButton, m_fileList,
                   m_driveList, m_folderList, m_criteriaBox});
    m_progressTimer.setInterval(kProgressMs);
    connect(&m_progressTimer, &QTimer::timeout, this, &FinderWindow::showProgress);
}

FinderWindow::~FinderWindow() = default;

void FinderWindow::createCriteriaPanel()
{
    m_criteriaPanel = placeControl(new QWidget(this), "Picture1", 90, -45, 5940, 2895);
    m_criteriaPanel->setPalette(QApplication::palette());
    m_criteriaLabel = placeControl(new QLabel(tr("Search Criteria:"), m_criteriaPanel),
                                   "lblCriteria", 825, 510, 1170, 255);
    m_criteriaBox =
        placeControl(new QLineEdit(m_criteriaPanel), "txtSearchSpec", 2100, 540, 2715, 330);
    setPointer(m_criteriaBox, Pointer::IBeam);
    m_criteriaBox->setMaxLength(std::numeric_limits<int>::max()); // no silent cut at 32,767
    m_criteriaBox->installEventFilter(this);
    m_driveList = placeControl(new DriveList(m_criteriaPanel), "drvList", 2100, 885, 2670, 330);
    m_folderList =
        placeControl(new FolderList(m_folders, m_criteriaPanel), "dirList", 2100, 1230, 2670, 1470);
    m_fileList =
        placeControl(new FileList(m_folders, m_criteriaPanel), "filList", 285, 825, 1800, 1950);
    m_fileList->setFolder(m_folderList->listing());
    // The three lists have no label beside them; they are named by what they show.
    labelControl(m_criteriaLabel, m_criteriaBox);
    m_driveList->setAccessibleName(tr("Drive"));
    m_folderList->setAccessibleName(tr("Folders"));
    m_fileList->setAccessibleName(tr("Files"));

    connect(m_criteriaBox, &QLineEdit::textChanged, m_fileList, &FileList::setPatterns);
    connect(m_folderList, &FolderList::listingChanged, this,
            [this] { m_fileList->setFolder(m_folderList->listing()); });
    connect(m_folderList, &FolderList::entryOpened, this, &FinderWindow::openHighlightedFolder);
    connect(m_driveList, &DriveList::driveChanged, this, &FinderWindow::changeDrive);
}

void FinderWindow::createResultsPanel(int foundCapacity)
{
    m_resultsPanel = placeControl(new QWidget(this), "Picture2", 1980, 1410, 3855, 2895);
    m_resultsPanel->setPalette(QApplication::palette());
    m_resultsPanel->hide();
    m_foundLabel = placeControl(new QLabel(tr("&Files Found:"), m_resultsPanel), "lblfound", 120,
                                120, 1095, 255);
    m_countLabel = placeControl(new QLabel(QStringLiteral("0"), m_resultsPanel), "lblCount", 1200,
                                120, 1095, 255);
    m_countLabel->setTextFormat(Qt::PlainText);
    m_foundList = placeControl(new FoundList(foundCapacity, m_resultsPanel), "lstFoundFiles", 150,
                               465, 5350, 2370);
    labelControl(m_foundLabel, m_foundList);
}

void FinderWindow::createButtons()
{
    m_searchButton =
        placeControl(new QPushButton(searchCaption(), this), "cmdSearch", 360, 3030, 1215, 330);
    m_exitButton =
        placeControl(new QPushButton(exitCaption(), this), "cmdExit", 360, 3390, 1215, 330);
    m_deleteButton =
        placeControl(new QPushButton(tr("&Delete"), this), "Command1", 360, 3750, 1215, 315);
    setDefaultButton(m_searchButton);

    connect(m_searchButton, &QPushButton::clicked, this, &FinderWindow::search);
    connect(m_exitButton, &QPushButton::clicked, this, &FinderWindow::exitOrCancel);
    connect(m_deleteButton, &QPushButton::clicked, this, &FinderWindow::deleteSelected);
}

void FinderWindow::createInstructions()
{
    auto *frame =
        placeControl(new QGroupBox(tr("Instructions"), this), "Frame1", 255, 4230, 4605, 1350);
    frame->setPalette(QApplication::palette());
    placeControl(new PictureBox(QStringLiteral(":/images/finder.png"), false, frame), "Image1", 195,
                 255, 480, 480);
    auto *text = placeControl(
        new QLabel(tr("Click \"Search\" to find all temporary files on a drive. Repeat this "
                      "process for any number of drives. To delete the file, click on the file "
                      "in the found box and click the \"Delete\" button."),
                   frame),
        "Label1", 840, 315, 3585, 900);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FinderWindow::loadWindow()
{
    m_deleteButton->setEnabled(false);
    const QColor backColour = palette().color(QPalette::Window);
    const int clientWidth = width();
    for (QWidget *panel : {m_resultsPanel, m_criteriaPanel}) {
        panel->setGeometry(0, 0, clientWidth, panel->height());
        setBackColour(panel, backColour);
    }
    for (QLabel *label : {m_countLabel, m_criteriaLabel, m_foundLabel})
        setBackColour(label, backColour);
    m_criteriaBox->setText(m_context.settings.read(keys::SearchCriteria));
    if (m_folderList->currentFolder().isEmpty())
        showCurrentDirectory();
    m_searchButton->setFocus();
}

void FinderWindow::unloadWindow()
{
    m_context.settings.write(keys::SearchCriteria, m_criteriaBox->text());
    // Unloaded from elsewhere (the main window's close) the search just
    // stops: nothing more is shown or dated.
    stopSearch();
}

void FinderWindow::closeEvent(QCloseEvent *event)
{
    // The close box during a search is a Cancel first.
    if (m_state == State::Searching)
        cancelSearch();
    AppWindow::closeEvent(event);
}

bool FinderWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_criteriaBox && event->type() == QEvent::FocusIn)
        m_criteriaBox->selectAll();
    return AppWindow::eventFilter(watched, event);
}

void FinderWindow::showState(State state)
{
    m_state = state;
    if (state == State::Idle) {
        m_resultsPanel->hide();
        m_criteriaPanel->show();
    } else {
        m_criteriaPanel->hide();
        m_resultsPanel->show();
    }
    m_searchButton->setText(state == State::Results ? resetCaption() : searchCaption());
    m_exitButton->setText(state == State::Searching ? cancelCaption() : exitCaption());
}

void FinderWindow::showCount()
{
    m_countLabel->setText(QLatin1Char(' ') + QLocale().toString(m_foundCount));
}

void FinderWindow::search()
{
    if (m_state == State::Searching)
        return;
    m_deleteButton->setEnabled(true);
    if (m_state == State::Results) {
        m_deleteButton->setEnabled(false);
        resetSearch();
        m_criteriaBox->setFocus();
        return;
    }
    if (m_folderList->highlightedEntry() != m_folderList->currentFolder()) {
        openHighlightedFolder();
        return; // this click only opens the folder; the next one searches it
    }

    showState(State::Searching);
    m_fileList->setPatterns(m_criteriaBox->text());
    m_skipped.clear();
    m_backlog.clear();
    m_walkedTo = nullptr;
    // The start folder is read afresh: the search sees it as it is now.
    m_search = std::make_unique<FolderSearch>(FolderSearch::Criteria{
        m_folderList->currentFolder(), WildcardList(m_criteriaBox->text()), m_searchThreads});
    m_search->start();
    m_progressTimer.start();
}

// One turn's share of the search: the steps it reported since the last turn,
// for at most a frame's time, and the end once every step is shown.
void FinderWindow::showProgress()
{
    const SearchEnd end = m_search->end();
    bool allTaken = true;
    if (m_backlog.size() < kStepsPerTurn) {
        QList<SearchStep> taken = m_search->take(kStepsPerTurn);
        allTaken = taken.size() < kStepsPerTurn;
        m_backlog.append(std::move(taken));
    }
    QElapsedTimer turn;
    turn.start();
    const int foundBefore = m_foundCount;
    qsizetype shown = 0;
    for (; shown < m_backlog.size(); ++shown) {
        if ((shown & 255) == 255 && turn.elapsed() > kTurnBudgetMs)
            break;
        if (!showStep(m_backlog[shown])) {
            // The list is full: nothing after this file is shown, and the
            // folder list stays where it was found.
            m_search->cancel();
            m_backlog.clear();
            if (m_walkedTo)
                m_folderList->showListing(m_walkedTo);
            showCount();
            m_context.messages.showMessage(tr("You've filled the list box. Abandoning search..."));
            finishSearch();
            return;
        }
    }
    m_backlog.remove(0, shown);
    // The folder list follows the walk as the screen does, not at every step.
    if (m_walkedTo && m_walkedTo != m_folderList->listing())
        m_folderList->showListing(m_walkedTo);
    // A search that finds nothing leaves the count as the reset wrote it.
    if (m_foundCount != foundBefore)
        showCount();
    if (!m_backlog.isEmpty() || !allTaken || end == SearchEnd::Running)
        return;
    // Found lists of many entries take a few frames to sort in; the window
    // answers meanwhile, and the results are shown once they are all in.
    if (m_foundList->hasNewEntries())
        m_foundList->showSomeNewEntries();
    else
        finishSearch();
}

// False when a found file does not fit the found list.
bool FinderWindow::showStep(SearchStep &step)
{
    switch (step.kind) {
    case SearchStep::Kind::Entered:
    case SearchStep::Kind::Returned:
        m_walkedTo = std::move(step.listing);
        break;
    case SearchStep::Kind::Found:
        // Delete removes the file from the folder it was found in and no
        // other, and only the file of the inode read there, not one that
        // took its name since: the list keeps both with the entry.
        if (!m_foundList->addEntry(step.path, step.folder, step.inode))
            return false;
        ++m_foundCount;
        break;
    case SearchStep::Kind::Skipped:
        // One folder that cannot be entered costs only itself; the user
        // hears of it when the search is over.
        m_skipped.add(step.path, step.failure);
        break;
    }
    return true;
}

// Cancel: what was shown stays, the rest is dropped, and the search ends as
// any other.
void FinderWindow::cancelSearch()
{
    if (m_state != State::Searching)
        return;
    m_search->cancel();
    m_backlog.clear();
    if (m_walkedTo && m_walkedTo != m_folderList->listing())
        m_folderList->showListing(m_walkedTo);
    finishSearch();
}

void FinderWindow::stopSearch()
{
    m_progressTimer.stop();
    if (m_search)
        m_search->cancel();
    m_backlog.clear();
    if (m_state == State::Searching)
        showState(State::Results);
}

void FinderWindow::finishSearch()
{
    m_progressTimer.stop();
    m_foundList->showNewEntries();
    showState(State::Results);
    m_fileList->setFolder(m_folderList->listing());
    m_searchButton->setFocus();
    showSearchDate();
    if (!m_skipped.isEmpty())
        m_context.messages.showMessage(m_skipped.message());
}

void FinderWindow::showSearchDate()
{
    recordCleanDate(registry(), m_context.settings,
                    formatCleanDate(QDateTime::currentDateTime(), CleanDateStyle::FinderSearch));
}

void FinderWindow::exitOrCancel()
{
    if (m_state == State::Searching)
        cancelSearch();
    else
        unloadSelf();
}

void FinderWindow::deleteSelected()
{
    if (m_foundList->text().isEmpty())
        return;
    const QByteArray file = m_foundList->selectedPath();
    const int selected = m_foundList->selectedIndex();
    Failure failure;
    const nativefs::Removal removal = nativefs::removeFoundFile(
        file, m_foundList->folderAt(selected), m_foundList->inodeAt(selected), &failure);
    switch (removal) {
    case nativefs::Removal::Removed:
        break;
    case nativefs::Removal::Gone:
        // Nothing left to delete: the entry goes as well, once the user knows.
        tellFailure(
            tr("The file \"%1\" cannot be deleted: %2.").arg(displayPath(file), failure.reason()));
        break;
    case nativefs::Removal::FolderChanged:
        tellFailure(tr("The file \"%1\" was not deleted: a folder on its path was moved or "
                       "replaced since the search.")
                        .arg(displayPath(file)));
        return;
    case nativefs::Removal::FileChanged:
        tellFailure(tr("The file \"%1\" was not deleted: another file has taken its name since "
                       "the search.")
                        .arg(displayPath(file)));
        return;
    case nativefs::Removal::Failed:
        tellFailure(
            tr("The file \"%1\" cannot be deleted: %2.").arg(displayPath(file), failure.reason()));
        return;
    }
    if (selected < 0) {
        QApplication::beep();
        return;
    }
    m_foundList->removeAt(selected);
    --m_foundCount;
    showCount();
}

void FinderWindow::resetSearch()
{
    m_foundList->clear();
    m_foundCount = 0;
    m_countLabel->setText(QStringLiteral("0"));
    showState(State::Idle);
    showCurrentDirectory();
    m_driveList->setDrive(driveHolding(QFile::decodeName(m_folderList->currentFolder())));
}

void FinderWindow::showCurrentDirectory()
{
    Failure failure;
    QByteArray former;
    const QByteArray current = nativefs::workingFolder(&failure, &former);
    if (!current.isEmpty() && m_folderList->setCurrentFolder(current, &failure))
        return;
    const QByteArray named = current.isEmpty() ? former : current;
    tellFailure(named.isEmpty()
                    ? tr("The working folder cannot be shown: %1.").arg(failure.reason())
                    : tr("The folder \"%1\" cannot be shown: %2.")
                          .arg(displayPath(named), failure.reason()));
    // With nothing shown at all the window could not be used: the home
    // folder stands in.
    if (m_folderList->currentFolder().isEmpty())
        m_folderList->setCurrentFolder(pathFromText(QDir::homePath()));
}

void FinderWindow::openHighlightedFolder()
{
    const QByteArray folder = m_folderList->highlightedEntry();
    Failure failure;
    if (!m_folderList->setCurrentFolder(folder, &failure))
        tellFailure(tr("The folder \"%1\" cannot be opened: %2.")
                        .arg(displayPath(folder), failure.reason()));
}

void FinderWindow::changeDrive()
{
    // A drive that cannot be opened is not ready: the list goes back to the
    // drive the folder list still shows, without a word.
    if (!m_folderList->showDrive(m_driveList->drive()))
        m_driveList->setDrive(driveHolding(QFile::decodeName(m_folderList->currentFolder())));
}

void FinderWindow::tellFailure(const QString &text)
{
    m_context.messages.showMessage(text, MsgCode::Exclamation);
}

} // namespace purgely
