#pragma once

#include "core/keeplist.h"
#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "framework/windowroles.h"
#include "preview/previewparser.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace purgely {

struct AppContext;
class EntryTable;
class PreviewModel;
class ScriptProcess;
class SiteList;

// What one clean-up item would remove: its script runs with --preview0 in the
// background and the window lists each path with its size as the script
// prints it, with a total. Unticking a path keeps it (the keep list); the
// script's own messages stay below the list for the user to read. Closing the
// window stops the script.
class PreviewWindow : public AppWindow, public ItemPreview
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Preview;

    explicit PreviewWindow(AppContext &context);
    ~PreviewWindow() override;

    void previewItem(const CleanItem &item, const QString &name) override;

    bool isListing() const;
    // Tells the list of the entries read so far, at once.
    void showNewRows();

signals:
    // The script ended, or could not start; the window says which.
    void listingEnded();

protected:
    void unloadWindow() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void stopScript();
    // Runs the script when it is there and can list; otherwise says why not.
    void startScript(const QString &batchFile);
    void readOutput();
    void readErrors();
    void finishListing(int exitCode, QProcess::ExitStatus exitStatus);
    // Says how the script ended, once its last rows are shown.
    void concludeListing();
    void failToStart(QProcess::ProcessError error);
    void endListing(const QString &state);
    void showTotals();
    int nextBatchMs() const;
    void showKeepFailure(const QString &why);
    QString stateAfter(int exitCode) const;
    QString refusalReason(const QByteArray &word) const;
    QString errorText() const;

    AppContext &m_context;
    KeepList m_keepList;
    PreviewModel *m_model = nullptr;
    ScriptProcess *m_process = nullptr;
    PreviewParser m_parser;
    QString m_script; // the bare file name, for messages
    QByteArray m_errors;
    bool m_errorsCut = false;
    struct ScriptEnd
    {
        int code = 0;
        QProcess::ExitStatus status = QProcess::NormalExit;
    };
    // Set when the script has ended and rows are still to be shown.
    std::optional<ScriptEnd> m_exit;
    QTimer m_batchTimer;
    qint64 m_batchCostNs = 0;

    QLabel *m_stateLabel = nullptr;
    QProgressBar *m_busy = nullptr;
    EntryTable *m_list = nullptr;
    QLabel *m_totalLabel = nullptr;
    QLabel *m_keepNote = nullptr;
    SiteList *m_sites = nullptr; // the cookies item's sites
    QPlainTextEdit *m_errorBox = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace purgely
