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
#include "widgets/paintpacer.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace purgely {

namespace {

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

FinderWindow::FinderWindow(AppContext &context, int foundCapacity)
    : AppWindow(context.windows, QString::fromLatin1(Name), WindowKind::Frame), m_context(context)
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
}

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
    // A search still on the stack ends at its next look at the flag, and
    // leaves the window alone once it has.
    if (m_state == State::Searching && m_leaving != Leaving::DestroyWhenSearched)
        m_leaving = Leaving::Unloaded;
    m_searchActive = false;
}

void FinderWindow::closeEvent(QCloseEvent *event)
{
    if (m_state != State::Searching) {
        AppWindow::closeEvent(event);
        return;
    }
    // The close box during a search is a Cancel first; the window goes when
    // the search has returned.
    event->ignore();
    m_searchActive = false;
    if (m_leaving == Leaving::No)
        m_leaving = Leaving::WhenSearched;
}

bool FinderWindow::event(QEvent *event)
{
    // Unloaded from elsewhere during a search (the main window's close
    // cascade runs inside the search's turn of the event loop): the window is
    // destroyed only once the search has left it.
    if (event->type() == QEvent::DeferredDelete && m_state == State::Searching) {
        m_leaving = Leaving::DestroyWhenSearched;
        return true;
    }
    return AppWindow::event(event);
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
        return; // a click inside the search's own turn would start a second search in it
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
    {
        const PaintPacer pacer(this);
        runSearch();
    }
    m_foundList->showNewEntries();
    const Leaving leaving = m_leaving;
    showState(State::Results);
    if (leaving == Leaving::DestroyWhenSearched) {
        deleteLater();
        return;
    }
    if (leaving == Leaving::Unloaded)
        return;

    m_fileList->setFolder(m_folderList->listing());
    m_searchButton->setFocus();
    showSearchDate();
    if (!m_skipped.isEmpty())
        m_context.messages.showMessage(m_skipped.message());
    if (leaving == Leaving::WhenSearched)
        unloadSelf();
}

void FinderWindow::runSearch()
{
    m_searched.clear();
    m_skipped.clear();
    // The start folder is read afresh: the search sees it as it is now, and
    // so do the folder and file lists.
    const QByteArray start = m_folderList->currentFolder();
    nativefs::OpenFolder folder;
    auto listing = std::make_shared<FolderListing>();
    Failure failure;
    if (!nativefs::openFolder(start, &folder, listing.get(), &failure)) {
        m_skipped.add(start, failure);
        return;
    }
    m_searched.insert(nativefs::folderId(*listing));
    showFolder(listing);
    searchFolderTree(folder, listing, nullptr);
}

FinderWindow::Outcome FinderWindow::searchFolderTree(const nativefs::OpenFolder &folder,
                                                     const Listing &listing,
                                                     const Listing &returnTo)
{
    m_searchActive = true;
    QCoreApplication::processEvents();
    if (!m_searchActive)
        return Outcome::Abandoned;

    // The subfolders as read when the folder was entered, once for the whole
    // visit: folders made or removed meanwhile move nothing in this count.
    qsizetype remaining = listing->subfolders.size();
    while (remaining > 0 && m_searchActive) {
        showFolder(listing);
        const QByteArray &name = listing->subfolders.at(remaining - 1);
        --remaining;
        nativefs::OpenFolder child;
        auto childListing = std::make_shared<FolderListing>();
        Failure failure;
        if (!nativefs::openSubfolder(folder, *listing, name, &child, childListing.get(),
                                     &failure)) {
            // One folder that cannot be entered costs only itself; the user
            // hears of it when the search is over. A name that is no longer
            // a subfolder (a link or a mount now) has no reason to tell.
            if (failure.failed())
                m_skipped.add(childListing->path, failure);
            continue;
        }
        // A folder moved into a part not yet searched is not searched again.
        const FolderId id = nativefs::folderId(*childListing);
        if (m_searched.contains(id))
            continue;
        m_searched.insert(id);
        showFolder(childListing);
        if (searchFolderTree(child, childListing, listing) == Outcome::Abandoned)
            return Outcome::Abandoned;
    }

    if (addFolderFiles() == Outcome::Abandoned)
        return Outcome::Abandoned;
    if (returnTo)
        showFolder(returnTo);
    return Outcome::Finished;
}

void FinderWindow::showFolder(const Listing &listing)
{
    // The file list follows through the folder list's listingChanged().
    m_folderList->showListing(listing);
}

FinderWindow::Outcome FinderWindow::addFolderFiles()
{
    const int files = m_fileList->count();
    if (files < 1)
        return Outcome::Finished;
    const QByteArray folder = m_folderList->currentFolder();
    const auto listing = m_folderList->listing();
    m_foundIn.insert(folder, nativefs::folderId(*listing));
    QHash<QByteArrayView, quint64> inodes;
    inodes.reserve(listing->files.size());
    for (qsizetype i = 0; i < listing->files.size() && i < listing->fileInodes.size(); ++i)
        inodes.insert(listing->files.at(i), listing->fileInodes.at(i));
    for (int i = 0; i < files; ++i) {
        const QByteArray found = childPath(folder, m_fileList->entry(i));
        m_foundInodes.insert(found, inodes.value(m_fileList->entry(i)));
        if (!m_foundList->addEntry(found)) {
            m_context.messages.showMessage(tr("You've filled the list box. Abandoning search..."));
            return Outcome::Abandoned;
        }
        ++m_foundCount;
        showCount();
    }
    return Outcome::Finished;
}

void FinderWindow::showSearchDate()
{
    recordCleanDate(registry(), m_context.settings,
                    formatCleanDate(QDateTime::currentDateTime(), CleanDateStyle::FinderSearch));
}

void FinderWindow::exitOrCancel()
{
    if (m_state == State::Searching)
        m_searchActive = false;
    else
        unloadSelf();
}

void FinderWindow::deleteSelected()
{
    if (m_foundList->text().isEmpty())
        return;
    const QByteArray file = m_foundList->selectedPath();
    const int selected = m_foundList->selectedIndex();
    const auto folder = m_foundIn.constFind(parentPath(file));
    Failure failure;
    const nativefs::Removal removal =
        folder == m_foundIn.constEnd()
            ? nativefs::Removal::FolderChanged
            : nativefs::removeFoundFile(file, *folder, m_foundInodes.value(file), &failure);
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
    m_foundIn.clear();
    m_foundInodes.clear();
    m_foundCount = 0;
    m_countLabel->setText(QStringLiteral("0"));
    m_searchActive = false;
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
