#pragma once

#include "core/fs/folderlisting.h"
#include "framework/appwindow.h"
#include "framework/windownames.h"

class QLabel;
class QLineEdit;

namespace purgely {

struct AppContext;
class DriveList;
class FileList;
class FolderList;
class FoundList;

// The temporary-file finder: the user types file patterns, picks a drive and
// a folder, searches the whole tree below it, and deletes found files one at
// a time. The search works through the window's own folder and file lists,
// one folder at a time, and gives the event loop a turn per folder so that
// the list grows on screen and Cancel is heard.
class FinderWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::TempFinder;

    explicit FinderWindow(AppContext &context);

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
    enum class Outcome
    {
        Finished,
        Abandoned
    };

    void createCriteriaPanel();
    void createResultsPanel();
    void createButtons();
    void createInstructions();

    Outcome searchFolderTree(const QByteArray &searchFolder, const QByteArray &returnFolder);
    Outcome addFolderFiles();
    Outcome stopSearchAt(const QByteArray &folder, const QString &reason);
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

    // Yes while a search may go on; Cancel and the reset set it to no.
    bool m_searchActive = false;
    // A search is on the stack: set around the whole search, to refuse a
    // second one and to hold off anything that would pull the window away
    // from under it.
    bool m_searching = false;
    bool m_unloaded = false;
    bool m_unloadAfterSearch = false;
    bool m_deleteAfterSearch = false;
};

} // namespace purgely
