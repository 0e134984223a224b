#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

class QGroupBox;
class QProgressBar;
class QPushButton;

namespace purgely {

struct AppContext;
class StatusLine;

// Carries out a clean-up: launches the batch file of every ticked item (or
// the delete-all item's) in item order without waiting, as one run that the
// launcher follows to its end, moving the bar to each item's fixed step, then records the date and,
// when asked, the ticks. The bar shows how far the launching has got, not the cleaning. A run that
// started no batch file cleaned nothing: it says so and records nothing.
class ProgressDialog : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Progress;

    explicit ProgressDialog(AppContext &context);

protected:
    void loadWindow() override;

private:
    void startCleanup();
    void finishCleanup();

    AppContext &m_context;
    QGroupBox *m_progressFrame = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    StatusLine *m_statusBar = nullptr;
    // Batch files that really started in this run.
    int m_launched = 0;
};

} // namespace purgely
