#include "mainwin/mainwindow.h"

#include "mainwin/cleanitem.h"
#include "mainwin/toolbar.h"
#include "options/optionsdialog.h"
#include "platform/layout.h"
#include "platform/messageboxes.h"
#include "platform/picturebox.h"
#include "platform/pointer.h"
#include "platform/sound.h"
#include "platform/statusline.h"
#include "platform/windowregistry.h"
#include "platform/wrappedbuttons.h"
#include "startup/appcontext.h"
#include "startup/settingsstore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>

namespace purgely {

namespace {

// Places of Check1 to Check7 on the window, and of Check8 and Check9 inside
// Frame1; all nine share one left edge on screen.
struct CheckPlace
{
    int left, top, width, height;
};
constexpr CheckPlace kCheckPlaces[9] = {
    {3900, 1245, 2865, 315}, {3900, 1725, 2865, 315}, {3900, 2265, 2865, 255},
    {3900, 2715, 2835, 375}, {3900, 3285, 2835, 255}, {3900, 3735, 2835, 315},
    {3900, 4245, 2835, 285}, {870, 3840, 2985, 255},  {870, 4260, 2970, 255},
};
constexpr int kChecksOnWindow = 7;

const QColor kEtchedGrey(128, 128, 128);

} // namespace

MainWindow::MainWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle, true, true, true},
                twipsRect(3630, 1830, 7395, 6540));
    setWindowIcon(QIcon(QStringLiteral(":/images/purgely.png")));
    setMouseTracking(true);

    m_toolbar = new Toolbar(context, *this);
    placeControl(new PictureBox(QStringLiteral(":/images/clouds.png"), true, this), "imgClouds",
                 6270, 75, 990, 660);
    createModeFrame();
    createDateFrame();
    createItemFrame();
    StatusBar1 = new StatusLine(
        tr("Instructions: Select your items and then press 'Continue' on the toolbar."), 330, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
}

void MainWindow::createModeFrame()
{
    Frame2 = placeControl(new QGroupBox(tr("More Options"), this), "Frame2", 45, 855, 2805, 2535);
    placeControl(new PictureBox(QStringLiteral(":/images/modes.png"), false, Frame2), "Image2", 120,
                 330, 480, 480);
    Option1 = placeControl(new OptionButton(Frame2), "Option1", 780, 285, 1875, 780);
    Option2 = placeControl(new OptionButton(tr("Select the Options to Delete"), Frame2), "Option2",
                           780, 1140, 1875, 435);
    Option3 = placeControl(new OptionButton(tr("Search Drives for Temporary Files"), Frame2),
                           "Option3", 780, 1755, 1875, 615);
    const std::pair<QRadioButton *, CleanMode> modes[] = {{Option1, CleanMode::DeleteAll},
                                                          {Option2, CleanMode::SelectedItems},
                                                          {Option3, CleanMode::SearchDrives}};
    for (const auto &[button, mode] : modes) {
        connect(button, &QRadioButton::toggled, this, [this, mode = mode](bool selected) {
            if (selected)
                enterMode(mode);
        });
    }
}

void MainWindow::createDateFrame()
{
    Frame3 = placeControl(new QGroupBox(tr("Date Of Last Purgely"), this), "Frame3", 45, 3480, 2805,
                          855);
    Label6 = placeControl(new QLabel(tr("Unknown"), Frame3), "Label6", 120, 270, 2475, 525);
    Label6->setFont(arialFont(9.75, true));
    // The stored date is shown as it is, even text that looks like markup.
    Label6->setTextFormat(Qt::PlainText);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MainWindow::createItemFrame()
{
    Frame1 =
        placeControl(new QGroupBox(tr("Purgely Options"), this), "Frame1", 3030, 855, 4035, 5265);
    placeControl(new PictureBox(QStringLiteral(":/images/items.png"), false, Frame1), "Image1", 210,
                 330, 480, 480);
    for (const CleanItem &item : tickItems()) {
        const int index = item.number - 1;
        const CheckPlace &place = kCheckPlaces[index];
        // Items 1 to 7 lie on the window in front of the frame; 8 and 9 are
        // the frame's own.
        QWidget *parent = index < kChecksOnWindow ? static_cast<QWidget *>(this) : Frame1;
        m_checks[std::size_t(index)] = placeControl(new CheckBox(parent), item.control, place.left,
                                                    place.top, place.width, place.height);
    }
    for (std::size_t i = 0; i < kChecksOnWindow; ++i)
        m_checks[i]->raise();
    QList<QWidget *> tabOrder(m_checks.begin(), m_checks.end());
    chainTabOrder(tabOrder << Option1 << Option2 << Option3);
}

void MainWindow::loadWindow()
{
    setPointer(this, Pointer::Default);
    setWindowTitle(QStringLiteral("Helvane Purgely™"));
    Option2->setChecked(true);
    // Asking the options dialog loads it, hidden; its own load reads the
    // stored switch that this box shows.
    if (auto *options = registry().get<OptionsDialog>(); options && options->savesSettings())
        restoreSelections();
    Label6->setText(m_context.settings.read(keys::CleanDate));
    showStoredItemNames();
    m_checks.front()->setFocus();
}

void MainWindow::restoreSelections()
{
    for (const CleanItem &item : tickItems()) {
        const double stored = m_context.settings.readNumber(item.selection());
        if (stored == 1)
            checkBox(item)->setChecked(true);
        else if (stored == 0)
            checkBox(item)->setChecked(false);
    }
}

void MainWindow::unloadWindow()
{
    // Closing the main window closes every other window, in this order.
    for (const char *name : {WindowName::About, WindowName::Options, WindowName::Progress,
                             WindowName::TempFinder, WindowName::StartUp, WindowName::Main,
                             WindowName::Password, WindowName::EnterPassword, WindowName::Help})
        registry().unload(QString::fromLatin1(name));
}

CleanMode MainWindow::cleanMode() const
{
    if (Option1->isChecked())
        return CleanMode::DeleteAll;
    if (Option3->isChecked())
        return CleanMode::SearchDrives;
    return CleanMode::SelectedItems;
}

QCheckBox *MainWindow::checkBox(const CleanItem &item) const
{
    return m_checks.at(std::size_t(item.number - 1));
}

int MainWindow::itemValue(const CleanItem &item) const
{
    switch (checkBox(item)->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        break;
    }
    return 2;
}

void MainWindow::setItemCaption(const CleanItem &item, const QString &caption)
{
    if (&item == &deleteAllItem())
        Option1->setText(caption);
    else
        checkBox(item)->setText(caption);
}

QString MainWindow::itemCaption(const CleanItem &item) const
{
    return &item == &deleteAllItem() ? Option1->text() : checkBox(item)->text();
}

void MainWindow::showStoredItemNames()
{
    for (const CleanItem &item : cleanItems())
        setItemCaption(item, m_context.settings.read(item.name));
}

void MainWindow::setCleanDate(const QString &text)
{
    Label6->setText(text);
}

void MainWindow::enterMode(CleanMode mode)
{
    const bool selecting = mode == CleanMode::SelectedItems;
    // Leaving the selected-items mode clears every tick; coming back does not
    // bring them back.
    if (!selecting)
        setAllTicks(false);
    for (QCheckBox *check : m_checks)
        check->setEnabled(selecting);
}

void MainWindow::setAllTicks(bool ticked)
{
    for (QCheckBox *check : m_checks)
        check->setChecked(ticked);
}

void MainWindow::checkAll()
{
    if (cleanMode() == CleanMode::SelectedItems)
        setAllTicks(true);
}

void MainWindow::uncheckAll()
{
    if (cleanMode() == CleanMode::SelectedItems)
        setAllTicks(false);
}

void MainWindow::continueCleanup()
{
    m_context.sound.play(QStringLiteral("click.wav"));
    const CleanMode mode = cleanMode();
    const bool anyTicked = std::any_of(m_checks.begin(), m_checks.end(),
                                       [](const QCheckBox *check) { return check->isChecked(); });
    if (mode == CleanMode::SelectedItems && !anyTicked) {
        m_context.messages.showMessage(
            tr("You must check at least one item to cleanup the temporary files on your system."),
            MsgCode::Stop, tr("Error!!!"));
        return;
    }
    const char *next =
        mode == CleanMode::SearchDrives ? WindowName::TempFinder : WindowName::Progress;
    registry().show(QString::fromLatin1(next));
}

void MainWindow::paintEvent(QPaintEvent * /*event*/)
{
    // The etched frame around the toolbar and its two separators: a grey line
    // with a white one beside it, in pixels of the twips layout.
    QPainter painter(this);
    auto etch = [&painter](QLine grey, QPoint whiteOffset) {
        painter.setPen(kEtchedGrey);
        painter.drawLine(grey);
        painter.setPen(Qt::white);
        painter.drawLine(grey.translated(whiteOffset));
    };
    const int left = twips(45), top = twips(45), right = twips(7260), bottom = twips(735);
    etch({left, top, right, top}, {0, 1});
    etch({left, top, left, bottom}, {1, 0});
    etch({left, bottom, right + 1, bottom}, {0, 1});
    etch({right, top, right, bottom + 1}, {1, 0});
    etch({twips(4125), twips(150), twips(4125), twips(690)}, {1, 0});
    etch({twips(6240), top, twips(6240), bottom}, {1, 0});
}

void MainWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Movement over a control that does not handle it arrives here too; only
    // the window's own surface counts.
    if (!childAt(event->position().toPoint()))
        m_toolbar->showAllGreyFaces();
    AppWindow::mouseMoveEvent(event);
}

} // namespace purgely
