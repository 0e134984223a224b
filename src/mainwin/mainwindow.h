#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"
#include "framework/windowroles.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace purgely {

struct AppContext;
struct CleanItem;
class StatusLine;
class Toolbar;

// The main window: the ten clean-up items under their stored names, the clean
// modes, the date of the last clean-up and the toolbar. It starts a clean-up
// run or the finder; the work itself is done elsewhere.
class MainWindow : public AppWindow, public CleanupBoard
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Main;

    explicit MainWindow(AppContext &context);

    CleanMode cleanMode() const override;
    // The boxes have no greyed state, so 2 is never the answer.
    int itemValue(const CleanItem &item) const override;
    void setItemCaption(const CleanItem &item, const QString &caption) override;
    QString itemCaption(const CleanItem &item) const;
    void showStoredItemNames() override;
    void setCleanDate(const QString &text) override;
    QString cleanDate() const override;

    void continueCleanup();
    void checkAll();
    void uncheckAll();

protected:
    void loadWindow() override;
    void unloadWindow() override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void createModeFrame();
    void createDateFrame();
    void createItemFrame();
    void restoreSelections();
    void enterMode(CleanMode mode);
    void setAllTicks(bool ticked);
    QCheckBox *checkBox(const CleanItem &item) const;

    AppContext &m_context;
    Toolbar *m_toolbar = nullptr;
    QGroupBox *m_itemFrame = nullptr;
    QGroupBox *m_modeFrame = nullptr;
    QGroupBox *m_dateFrame = nullptr;
    QRadioButton *m_deleteAllOption = nullptr;
    QRadioButton *m_selectedItemsOption = nullptr;
    QRadioButton *m_searchDrivesOption = nullptr;
    QLabel *m_dateLabel = nullptr;
    QString m_cleanDate;
    std::array<QCheckBox *, 9> m_checks{}; // Check1 to Check9
    StatusLine *m_statusBar = nullptr;
};

} // namespace purgely
