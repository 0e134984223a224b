#pragma once

#include "core/fs/foldersearch.h"
#include "finder/finderwindow.h"
#include "support/testapp.h"
#include "widgets/drivelist.h"
#include "widgets/filelist.h"
#include "widgets/folderlist.h"
#include "widgets/foundlist.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace purgely::test {

inline QByteArray pathOf(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path());
}

inline bool removeTree(const QByteArray &path)
{
    return QDir(QFile::decodeName(path)).removeRecursively();
}

// The finder opened on stand-in services, its controls found by their names,
// and a record of the folders its folder list visits.
class FinderDriver
{
public:
    // The finder's found list holds at most that many entries; its search
    // uses that many threads (0: the window's own choice).
    explicit FinderDriver(int capacity = FoundList::kCapacity, int threads = 0)
    {
        app.windows.registerWindow(
            QString::fromLatin1(FinderWindow::Name),
            [this, capacity, threads] { return new FinderWindow(app.context, capacity, threads); });
        open();
    }

    ~FinderDriver()
    {
        FolderSearch::setStopAt({});
        FolderSearch::resumeStopped();
    }
    FinderDriver(const FinderDriver &) = delete;
    FinderDriver &operator=(const FinderDriver &) = delete;

    void open()
    {
        app.windows.show(QString::fromLatin1(FinderWindow::Name));
        window = app.loaded<FinderWindow>();
        folders = child<FolderList>("dirList");
        files = child<FileList>("filList");
        found = child<FoundList>("lstFoundFiles");
        drives = child<DriveList>("drvList");
        criteria = child<QLineEdit>("txtSearchSpec");
        count = child<QLabel>("lblCount");
        searchButton = child<QPushButton>("cmdSearch");
        exitButton = child<QPushButton>("cmdExit");
        deleteButton = child<QPushButton>("Command1");
        criteriaPanel = child<QWidget>("Picture1");
        resultsPanel = child<QWidget>("Picture2");
        visits.clear();
        QObject::connect(folders, &FolderList::currentFolderChanged, folders, [this] {
            visits.append(folders->currentFolder());
            if (onVisit)
                onVisit(folders->currentFolder());
        });
    }

    bool isLoaded() const { return app.windows.isLoaded(QString::fromLatin1(FinderWindow::Name)); }

    // Puts the folder list on a folder without recording it as a visit.
    bool startAt(const QByteArray &folder)
    {
        const bool opened = folders->setCurrentFolder(folder);
        visits.clear();
        return opened;
    }

    // Clicks Search and waits until the search it starts has ended, or the
    // window has gone; false when it has not in time.
    [[nodiscard]] bool clickSearch()
    {
        const QPointer<FinderWindow> shown = window;
        QTest::mouseClick(searchButton, Qt::LeftButton);
        return QTest::qWaitFor([&] { return !shown || state() != QStringLiteral("Searching"); },
                               30000);
    }

    QList<QByteArray> foundPaths() const
    {
        QList<QByteArray> paths;
        for (int i = 0; i < found->count(); ++i)
            paths.append(found->pathAt(i));
        return paths;
    }

    void select(const QByteArray &path)
    {
        found->setSelectedIndex(int(foundPaths().indexOf(path)));
    }

    // Runs an action while the search stands still right after entering a
    // folder, once the folder list shows it; the search goes on after it.
    void atTurnIn(const QByteArray &folder, const std::function<void()> &action)
    {
        FolderSearch::setStopAt([folder](const QByteArray &entered) { return entered == folder; });
        onVisit = [folder, action](const QByteArray &visited) {
            if (visited == folder)
                QTimer::singleShot(0, [action] {
                    action();
                    FolderSearch::resumeStopped();
                });
        };
    }

    // "Results", "Searching" or "Idle", from the panels and captions.
    QString state() const
    {
        if (criteriaPanel->isVisible() && !resultsPanel->isVisible() &&
            searchButton->text() == QStringLiteral("&Search") &&
            exitButton->text() == QStringLiteral("E&xit"))
            return QStringLiteral("Idle");
        if (!criteriaPanel->isVisible() && resultsPanel->isVisible()) {
            if (searchButton->text() == QStringLiteral("&Reset") &&
                exitButton->text() == QStringLiteral("E&xit"))
                return QStringLiteral("Results");
            if (searchButton->text() == QStringLiteral("&Search") &&
                exitButton->text() == QStringLiteral("Cancel"))
                return QStringLiteral("Searching");
        }
        return QStringLiteral("mixed");
    }

    TestApp app;
    FinderWindow *window = nullptr;
    FolderList *folders = nullptr;
    FileList *files = nullptr;
    FoundList *found = nullptr;
    DriveList *drives = nullptr;
    QLineEdit *criteria = nullptr;
    QLabel *count = nullptr;
    QPushButton *searchButton = nullptr;
    QPushButton *exitButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QWidget *criteriaPanel = nullptr;
    QWidget *resultsPanel = nullptr;
    QList<QByteArray> visits;
    std::function<void(const QByteArray &)> onVisit;

private:
    template <class W> W *child(const char *name) const
    {
        return window->findChild<W *>(QString::fromLatin1(name));
    }
};

} // namespace purgely::test
