#include "mainwin/toolbar.h"

#include "framework/accessibility.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/windownames.h"
#include "framework/windowregistry.h"
#include "mainwin/mainwindow.h"
#include "platform/programexit.h"
#include "platform/sound.h"
#include "widgets/picturebox.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QShortcut>

namespace purgely {

struct ButtonPlace
{
    const char *name; // colour picture; the grey one adds "BW"
    const char *picture;
    int left;  // twips
    int width; // twips
    Toolbar::Action action;
    bool clickSound;
    const char *label; // what the picture says, for tooltips and screen readers
    // Desktop conventions: Ctrl+Q quits, F1 is help, Ctrl+, opens the
    // preferences, Ctrl+A and Ctrl+Shift+A select and deselect all. Continue
    // is the window's main action, Ctrl+Return; About is information, Ctrl+I.
    QKeyCombination keys[2];
};

namespace {

constexpr int kTop = 75;
constexpr int kHeight = 660;

constexpr QKeyCombination kNone{};

constexpr ButtonPlace kButtons[] = {
    {"imgExit",
     "exit",
     135,
     750,
     Toolbar::Action::Exit,
     true,
     QT_TRANSLATE_NOOP("Toolbar", "Exit"),
     {Qt::CTRL | Qt::Key_Q, kNone}},
    {"imgContinue",
     "continue",
     930,
     750,
     Toolbar::Action::Continue,
     true,
     QT_TRANSLATE_NOOP("Toolbar", "Continue"),
     // The keypad's Enter as well as the main one.
     {Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter}},
    {"imgAdvanced",
     "advanced",
     1755,
     750,
     Toolbar::Action::Advanced,
     true,
     QT_TRANSLATE_NOOP("Toolbar", "Options"),
     {Qt::CTRL | Qt::Key_Comma, kNone}},
    {"imgAbout",
     "about",
     2550,
     750,
     Toolbar::Action::About,
     true,
     QT_TRANSLATE_NOOP("Toolbar", "About"),
     {Qt::CTRL | Qt::Key_I, kNone}},
    {"imgHelp",
     "help",
     3315,
     750,
     Toolbar::Action::Help,
     true,
     QT_TRANSLATE_NOOP("Toolbar", "Help"),
     {QKeyCombination(Qt::Key_F1), kNone}},
    {"imgCheck",
     "check",
     4215,
     900,
     Toolbar::Action::CheckAll,
     false,
     QT_TRANSLATE_NOOP("Toolbar", "Check All"),
     {Qt::CTRL | Qt::Key_A, kNone}},
    {"imgUncheck",
     "uncheck",
     5250,
     900,
     Toolbar::Action::UncheckAll,
     false,
     QT_TRANSLATE_NOOP("Toolbar", "Uncheck All"),
     {Qt::CTRL | Qt::SHIFT | Qt::Key_A, kNone}},
};

// Bitmaps, stored uncompressed: the fourteen faces are read at every start,
// and unpacking them as PNG cost more than any other picture.
QString pictureResource(const char *picture, const char *suffix)
{
    return QStringLiteral(":/images/toolbar/%1%2.bmp")
        .arg(QLatin1String(picture), QLatin1String(suffix));
}

} // namespace

Toolbar::Toolbar(AppContext &context, MainWindow &window)
    : QObject(&window), m_context(context), m_window(window)
{
    for (const ButtonPlace &place : kButtons) {
        // The colour face is made first so the grey face lies in front of it.
        auto *colour =
            placeControl(new PictureBox(pictureResource(place.picture, ""), false, &window),
                         place.name, place.left, kTop, place.width, kHeight);
        auto *grey = placeControl(
            new PictureBox(pictureResource(place.picture, "_bw"), false, &window),
            (QByteArray(place.name) + "BW").constData(), place.left, kTop, place.width, kHeight);
        m_buttons.append({colour, grey, place.action, place.clickSound});
        const int index = int(m_buttons.size()) - 1;
        connect(grey, &PictureBox::pointerMoved, this, [this, index] { uncover(index); });
        connect(colour, &PictureBox::clicked, this, [this, index] { run(m_buttons[index]); });
        // A screen reader meets each button once, as a button it can press;
        // the grey face only repeats it.
        exposeAsButton(colour, [this, index] { run(m_buttons[index]); });
        hideFromScreenReaders(grey);
        addShortcut(place, index);
    }
}

void Toolbar::addShortcut(const ButtonPlace &place, int index)
{
    // The keys belong to the window, so the pictures never need the focus;
    // they act exactly as a click on the colour face does.
    QList<QKeySequence> keys;
    for (const QKeyCombination key : place.keys) {
        if (key != kNone)
            keys.append(QKeySequence(key));
    }
    auto *shortcut = new QShortcut(&m_window);
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, index] { run(m_buttons[index]); });

    const QString label = QCoreApplication::translate("Toolbar", place.label);
    const QString tip =
        QStringLiteral("%1 (%2)").arg(label, keys.first().toString(QKeySequence::NativeText));
    for (PictureBox *picture : {m_buttons[index].colour, m_buttons[index].grey}) {
        picture->setAccessibleName(label);
        picture->setToolTip(tip);
    }
}

void Toolbar::showAllGreyFaces()
{
    for (const Button &button : std::as_const(m_buttons))
        button.grey->show();
}

void Toolbar::uncover(int index)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].grey->setVisible(i != index);
}

void Toolbar::run(const Button &button)
{
    // Continue plays the click itself, before its own checks.
    if (button.clickSound && button.action != Action::Continue)
        m_context.sound.play(QStringLiteral("click.wav"));

    switch (button.action) {
    case Action::Exit:
        m_context.exit.endProgramNow();
        break;
    case Action::Continue:
        m_window.continueCleanup();
        break;
    case Action::Advanced:
        m_context.windows.show(QString::fromLatin1(WindowName::Options));
        break;
    case Action::About:
        m_context.windows.show(QString::fromLatin1(WindowName::About));
        break;
    case Action::Help:
        m_context.windows.show(QString::fromLatin1(WindowName::Help));
        break;
    case Action::CheckAll:
        m_window.checkAll();
        break;
    case Action::UncheckAll:
        m_window.uncheckAll();
        break;
    }
}

} // namespace purgely
