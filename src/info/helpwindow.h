#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

namespace purgely {

struct AppContext;
class RichTextBox;

// The help window: the help document, read from its file at each load and
// shown read-only. Showing it while it is loaded only brings it forward.
class HelpWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Help;
    static constexpr const char *DocumentFile = "Purgely.rtf";

    explicit HelpWindow(AppContext &context);

protected:
    void loadWindow() override;

private:
    RichTextBox *m_documentBox = nullptr;
};

} // namespace purgely
