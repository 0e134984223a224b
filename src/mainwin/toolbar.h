#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace purgely {

struct ButtonPlace;
class PictureBox;
struct AppContext;
class MainWindow;

// The strip of seven picture buttons across the top of the main window. Each
// button is a grey face in front of a colour face: pointing at the grey face
// uncovers the colour face, which answers the click. Each also has a keyboard
// shortcut of the window, named in its tooltip, that acts as the click.
class Toolbar : public QObject
{
    Q_OBJECT
public:
    enum class Action
    {
        Exit,
        Continue,
        Advanced,
        About,
        Help,
        CheckAll,
        UncheckAll
    };

    Toolbar(AppContext &context, MainWindow &window);

    // Pointer movement over the window's own surface shows every grey face.
    void showAllGreyFaces();

private:
    struct Button
    {
        PictureBox *colour;
        PictureBox *grey;
        Action action;
        bool clickSound;
    };

    void addShortcut(const ButtonPlace &place, int index);
    void uncover(int index);
    void run(const Button &button);

    AppContext &m_context;
    MainWindow &m_window;
    QList<Button> m_buttons;
};

} // namespace purgely
