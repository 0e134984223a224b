#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

class QLabel;
class QTreeWidget;

namespace purgely {

struct AppContext;

// The record of clean-up runs, newest first: when each ran, how it was
// started, its items, what it freed and how it went. Read from the record
// at each load; a viewer, closed by its button or Escape.
class HistoryWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::History;

    explicit HistoryWindow(AppContext &context);

protected:
    void loadWindow() override;

private:
    AppContext &m_context;
    QLabel *m_stateLabel = nullptr;
    QTreeWidget *m_runList = nullptr;
    QPushButton *m_closeButton = nullptr;
};

} // namespace purgely
