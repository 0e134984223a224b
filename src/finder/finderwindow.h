#pragma once

#include "core/fs/folderlisting.h"
#include "finder/skippedfolders.h"
#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "widgets/foundlist.h"

#include <QHash>
#include <QSet>

#include <memory>

class QLabel;
class QLineEdit;

namespace purgely {

struct AppContext;
class DriveList;
class FileList;
class FolderList;

// The temporary-file finder: the user types file patterns, picks a drive and
// a folder, searches the whole tree below it, and deletes found files one at
// a time. The search walks the tree by open folders, one folder at a time,
// shows each folder in the window's own folder and file lists as it goes, and
// gives the event loop a turn per folder so that the list grows on screen and
// Cancel is heard.
class FinderWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::TempFinder;

    // The found list holds at most foundCapacity entries.
    explicit FinderWindow(AppContext &context, int foundCapacity = FoundList::kCapacity);

    // The Search button's click, also for Enter anywhere else in the window.
    void search();
    void exitOrCancel();
    void deleteSelected();

protected:
    void loadWindow() override;
    void unloadWindow() override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State
    {
        Idle,
        Searching,
        Results
    };
    // What is left to do for a window that was closed during a search.
    enum class Leaving
    {
        No,
        WhenSearched,       // the close box: unload once the search returned
        Unloaded,           // unloaded from elsewhere inside the search's turn
        DestroyWhenSearched // ... and destroyed once the search left it
    };
    enum class Outcome
    {
        Finished,
        Abandoned
    };
    using Listing = std::shared_ptr<const FolderListing>;

    void createCriteriaPanel();
    void createResultsPanel(int foundCapacity);
    void createButtons();
    void createInstructions();

    void showState(State state);
    void showCount();
    void runSearch();
    Outcome searchFolderTree(const nativefs::OpenFolder &folder, const Listing &listing,
                             const Listing &returnTo);
    Outcome addFolderFiles();
    void showFolder(const Listing &listing);
    void showSearchDate();
    void resetSearch();
    void showCurrentDirectory();
    void openHighlightedFolder();
    void changeDrive();
    void tellFailure(const QString &text);

    AppContext &m_context;
    FolderCache m_folders;

    QWidget *m_criteriaPanel = nullptr;
    QLabel *m_criteriaLabel = nullptr;
    QLineEdit *m_criteriaBox = nullptr;
    DriveList *m_driveList = nullptr;
    FolderList *m_folderList = nullptr;
    FileList *m_fileList = nullptr;

    QWidget *m_resultsPanel = nullptr;
    QLabel *m_foundLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    FoundList *m_foundList = nullptr;

    QPushButton *m_searchButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QPushButton *m_deleteButton = nullptr;

    State m_state = State::Idle;
    // Yes while a search may go on; Cancel and the reset set it to no.
    bool m_searchActive = false;
    Leaving m_leaving = Leaving::No;
    // The files found and not deleted since; shown after a leading space.
    int m_foundCount = 0;
    // The folders this search entered, by identity: none is searched twice.
    QSet<FolderId> m_searched;
    SkippedFolders m_skipped;
    // The identity of each folder that files were found in, by its path, so
    // that Delete removes a file from that folder and no other.
    QHash<QByteArray, FolderId> m_foundIn;
    // The inode of each file found, by its path, so that Delete removes that
    // file and not one that took its name since.
    QHash<QByteArray, quint64> m_foundInodes;
};

} // namespace purgely
