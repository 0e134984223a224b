#pragma once

#include "core/fs/folderlisting.h"
#include "core/fs/foldersearch.h"
#include "finder/skippedfolders.h"
#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "widgets/foundlist.h"

#include <QTimer>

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
// a time. The search runs on threads of its own (FolderSearch); the window
// takes what it reported about as often as the screen is drawn, adds the
// files to the found list and moves its folder list to where the walk is,
// so that the list grows on screen and the window answers at once.
class FinderWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::TempFinder;

    // The found list holds at most foundCapacity entries. A search uses that
    // many threads; 0: as many as the processor has cores, up to four.
    explicit FinderWindow(AppContext &context, int foundCapacity = FoundList::kCapacity,
                          int searchThreads = 0);
    ~FinderWindow() override;

    // The Search button's click, also for Enter anywhere else in the window.
    void search();
    void exitOrCancel();
    void deleteSelected();

protected:
    void loadWindow() override;
    void unloadWindow() override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State
    {
        Idle,
        Searching,
        Results
    };
    using Listing = std::shared_ptr<const FolderListing>;

    void createCriteriaPanel();
    void createResultsPanel(int foundCapacity);
    void createButtons();
    void createInstructions();

    void showState(State state);
    void showCount();
    void showProgress();
    bool showStep(SearchStep &step);
    void cancelSearch();
    void stopSearch();
    void finishSearch();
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
    int m_searchThreads;
    std::unique_ptr<FolderSearch> m_search;
    // Takes the search's steps, about as often as a screen shows frames.
    QTimer m_progressTimer;
    // Steps taken and not yet shown: a turn shows only so many.
    QList<SearchStep> m_backlog;
    // Where the walk is, as far as the window has shown it.
    Listing m_walkedTo;
    // The files found and not deleted since; shown after a leading space.
    int m_foundCount = 0;
    SkippedFolders m_skipped;
};

} // namespace purgely
