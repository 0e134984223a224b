#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

class QLabel;
class QPushButton;

namespace purgely {

struct AppContext;
class ClickArea;

// The About window: the product and its version, where to get support, and
// a summary of this system that is rebuilt, with a sound, every time the
// window becomes the program's active window. OK unloads it.
class AboutWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::About;

    explicit AboutWindow(AppContext &context);

    // The user's way in to the hidden note: three clicks in a row on the
    // bottom-left corner.
    static constexpr int kClicksForNote = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createLabels();
    void watchActivation(QWindow *nowActive);
    void activate();
    void resetWidth();
    void showHiddenNote(int clicks);

    AppContext &m_context;
    QLabel *m_productLabel = nullptr;
    QLabel *m_supportLabel = nullptr;
    QLabel *m_summaryLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    ClickArea *m_noteArea = nullptr;
    // The program's window that was active last; other programs and message
    // boxes do not count, so coming back from them is no new activation.
    QPointer<QWidget> m_lastActiveWindow;
};

} // namespace purgely
