/*
 * Runs the main window: three modes, nine item boxes, the last clean-up date and the way on to the
 * next window. The constructor builds the frames first and then attaches the item menus, which
 * need the boxes to exist; loadWindow() fills in stored ticks, date and names. The mode buttons
 * drive enterMode(), which decides whether the boxes are enabled and keep their ticks.
 * continueCleanup() reads mode and ticks and opens the matching window. Items are numbered from 1,
 * while the arrays of boxes and names are indexed from 0.
 */
#include "mainwin/mainwindow.h"

#include "core/cleandate.h"
#include "core/cleanitem.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "framework/windowlifetimes.h"
#include "framework/windowregistry.h"
#include "mainwin/itemmenu.h"
#include "mainwin/toolbar.h"
#include "platform/sound.h"
#include "widgets/picturebox.h"
#include "widgets/pictures.h"
#include "widgets/statusline.h"
#include "widgets/wrappedbuttons.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QShortcut>

#include <algorithm>

namespace purgely {

namespace {

// Places of Check1 to Check9 inside Frame1. All nine are the frame's own, so
// a screen reader meets them in the group and in table order; on screen they
// share one left edge, 3900 twips from the window's.
struct CheckPlace
{
    int left, top, width, height;
};
// In the order of the item numbers, with places in twips relative to the frame. Frame1 starts at
// 3030, so a left of 870 gives the 3900 named above.
constexpr CheckPlace kCheckPlaces[9] = {
    {870, 390, 2865, 315},  {870, 870, 2865, 315},  {870, 1410, 2865, 255},
    {870, 1860, 2835, 375}, {870, 2430, 2835, 255}, {870, 2880, 2835, 315},
    {870, 3390, 2835, 285}, {870, 3840, 2985, 255}, {870, 4260, 2970, 255},
};

} // namespace

MainWindow::MainWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name), WindowKind::Frame), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle, true, true, true},
                twipsRect(3630, 1830, 7395, 6540));
    setWindowIcon(programIcon());
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent() could not
    // reset the toolbar's faces as the pointer passes.
    setMouseTracking(true);

    m_toolbar = new Toolbar(context, *this);
    placeControl(new PictureBox(QStringLiteral(":/images/clouds.png"), true, this), "imgClouds",
                 6270, 75, 990, 660);
    createModeFrame();
    createDateFrame();
    createItemFrame();
    m_statusBar = new StatusLine(
        tr("Instructions: Select your items and then press 'Continue' on the toolbar."), 330, this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));

    // The menu gets a function instead of a text, so it shows the name that is current when it
    // opens, even after a rename.
    auto *itemMenu = new ItemMenu(
        context.windows, [this](const CleanItem &item) { return itemCaption(item); }, this);
    for (const CleanItem &item : tickItems())
        itemMenu->attach(checkBox(item), item);
    // The delete-all item has no tick box; its radio button carries the menu.
    itemMenu->attach(m_deleteAllOption, deleteAllItem());
    // The record of clean-up runs, from anywhere in the window.
    auto *history = new QShortcut(ItemMenu::historyKeys(), this);
    connect(history, &QShortcut::activated, this,
            [&context] { context.windows.show(QString::fromLatin1(WindowName::History)); });
}

void MainWindow::createModeFrame()
{
    m_modeFrame =
        placeControl(new QGroupBox(tr("More Options"), this), "Frame2", 45, 855, 2805, 2535);
    placeControl(new PictureBox(QStringLiteral(":/images/modes.png"), false, m_modeFrame), "Image2",
                 120, 330, 480, 480);
    m_deleteAllOption = placeControl(new OptionButton(m_modeFrame), "Option1", 780, 285, 1875, 780);
    m_selectedItemsOption =
        placeControl(new OptionButton(tr("Select the Options to Delete"), m_modeFrame), "Option2",
                     780, 1140, 1875, 435);
    m_searchDrivesOption =
        placeControl(new OptionButton(tr("Search Drives for Temporary Files"), m_modeFrame),
                     "Option3", 780, 1755, 1875, 615);
    const std::pair<QRadioButton *, CleanMode> modes[] = {
        {m_deleteAllOption, CleanMode::DeleteAll},
        {m_selectedItemsOption, CleanMode::SelectedItems},
        {m_searchDrivesOption, CleanMode::SearchDrives}};
    // Switching modes makes two buttons emit toggled(), one going off and one coming on. Only the
    // one coming on calls enterMode(), so a switch is handled once. The mode is copied into each
    // handler because the table is local.
    for (const auto &[button, mode] : modes) {
        connect(button, &QRadioButton::toggled, this, [this, mode = mode](bool selected) {
            if (selected)
                enterMode(mode);
        });
    }
}

void MainWindow::createDateFrame()
{
    m_dateFrame = placeControl(new QGroupBox(tr("Date Of Last Purgely"), this), "Frame3", 45, 3480,
                               2805, 855);
    m_cleanDate = tr("Unknown");
    // A placeholder until loadWindow() sets the stored date.
    m_dateLabel = placeControl(new QLabel(m_cleanDate, m_dateFrame), "Label6", 120, 270, 2475, 525);
    m_dateLabel->setFont(arialFont(9.75, true));
    // The stored date is shown as it is, even text that looks like markup.
    m_dateLabel->setTextFormat(Qt::PlainText);
    m_dateLabel->setWordWrap(true);
    m_dateLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void MainWindow::createItemFrame()
{
    m_itemFrame =
        placeControl(new QGroupBox(tr("Purgely Options"), this), "Frame1", 3030, 855, 4035, 5265);
    placeControl(new PictureBox(QStringLiteral(":/images/items.png"), false, m_itemFrame), "Image1",
                 210, 330, 480, 480);
    for (const CleanItem &item : tickItems()) {
        // Item 4 has index 3 and so takes the fourth place, at top 1860. The same index is used by
        // checkBox(), so both must change together.
        const int index = item.number - 1;
        const CheckPlace &place = kCheckPlaces[index];
        m_checks[std::size_t(index)] =
            placeControl(new CheckBox(m_itemFrame), item.control, place.left, place.top,
                         place.width, place.height);
    }
    // Tab goes through the nine boxes first and then the three modes, although the mode frame was
    // created earlier.
    QList<QWidget *> tabOrder(m_checks.begin(), m_checks.end());
    chainTabOrder(tabOrder << m_deleteAllOption << m_selectedItemsOption << m_searchDrivesOption);
}

void MainWindow::loadWindow()
{
    setPointer(this, Pointer::Default);
    setWindowTitle(QStringLiteral("Helvane Purgely™"));
    // Comes before the ticks are restored: any change away from this mode would clear them, while
    // entering it leaves them alone and enables the boxes.
    m_selectedItemsOption->setChecked(true);
    // Asking the options dialog loads it, hidden; its own load reads the
    // stored switch that this box shows.
    if (auto *options = registry().role<OptionSwitches>(); options && options->savesSettings())
        restoreSelections();
    // Stored values are read whether or not the selections are restored.
    setCleanDate(m_context.settings.read(keys::CleanDate));
    showStoredItemNames();
    m_checks.front()->setFocus();
}

void MainWindow::restoreSelections()
{
    for (const CleanItem &item : tickItems()) {
        // Only exactly 1 or 0 changes a box. Any other number, such as the 2 that itemValue()
        // gives for a partly checked box, leaves it as it was.
        const double stored = m_context.settings.readNumber(item.selection());
        if (stored == 1)
            checkBox(item)->setChecked(true);
        else if (stored == 0)
            checkBox(item)->setChecked(false);
    }
}

void MainWindow::unloadWindow()
{
    // Unloading this window takes the rest of the program's windows with it.
    closeEveryWindow(registry());
}

CleanMode MainWindow::cleanMode() const
{
    if (m_deleteAllOption->isChecked())
        return CleanMode::DeleteAll;
    if (m_searchDrivesOption->isChecked())
        return CleanMode::SearchDrives;
    // Also the answer while no mode button is checked yet.
    return CleanMode::SelectedItems;
}

QCheckBox *MainWindow::checkBox(const CleanItem &item) const
{
    return m_checks.at(std::size_t(item.number - 1));
}

// Gives the state as a number, 0, 1 or 2; restoreSelections() understands the first two.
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
    // The name is kept unescaped for itemCaption(), and only the button's text is changed: "Logs &
    // Dumps" is stored as such and set as "Logs && Dumps", which Qt draws with a single "&".
    m_itemNames.at(std::size_t(item.number - 1)) = caption;
    // A name is shown as it was typed: an "&" in it is a character, not the
    // mark of an access key.
    QString shown = caption;
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    // Compares addresses, not contents, so callers must pass the table's own item. A copy of the
    // delete-all item would be taken for one with a tick box.
    if (&item == &deleteAllItem())
        m_deleteAllOption->setText(shown);
    else
        checkBox(item)->setText(shown);
}

QString MainWindow::itemCaption(const CleanItem &item) const
{
    return m_itemNames.at(std::size_t(item.number - 1));
}

void MainWindow::showStoredItemNames()
{
    // The item's name is the settings key; the value read under it becomes the caption.
    for (const CleanItem &item : cleanItems())
        setItemCaption(item, m_context.settings.read(item.name));
}

void MainWindow::setCleanDate(const QString &text)
{
    // Kept as given, in English, for the settings file; shown in the user's language.
    m_cleanDate = text;
    // Only the label gets the localized form. cleanDate() returns the text as it was given, so a
    // date can be passed back to the settings without having been translated.
    m_dateLabel->setText(displayedCleanDate(text, QLocale()));
}

QString MainWindow::cleanDate() const
{
    return m_cleanDate;
}

void MainWindow::enterMode(CleanMode mode)
{
    const bool selecting = mode == CleanMode::SelectedItems;
    // Leaving the selected-items mode clears every tick; coming back does not
    // bring them back.
    if (!selecting)
        setAllTicks(false);
    // The boxes can be used in the selected-items mode only. Together with the clearing above,
    // this means no ticks are left standing behind disabled boxes.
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
    // In the other modes the boxes are disabled and empty, and ticking them would break what
    // enterMode() has set up.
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
    // The mode has to be part of the test: in the other two modes no box is ticked, and that is no
    // reason to stop.
    if (mode == CleanMode::SelectedItems && !anyTicked) {
        m_context.messages.showMessage(
            tr("You must check at least one item to cleanup the temporary files on your system."),
            MsgCode::Stop, tr("Error!!!"));
        return;
    }
    // Deleting all and deleting selected items both lead to the progress window; only the drive
    // search has a window of its own.
    const char *next =
        mode == CleanMode::SearchDrives ? WindowName::TempFinder : WindowName::Progress;
    registry().show(QString::fromLatin1(next));
}

void MainWindow::paintEvent(QPaintEvent * /*event*/)
{
    // The etched frame around the toolbar and its two separators: the
    // palette's dark line with its light one beside it, in pixels of the
    // twips layout.
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    // Draws the dark line and then the same line in light, moved by the offset: (0, 1) puts it
    // below a horizontal line, (1, 0) to the right of a vertical one.
    auto etch = [&painter, &dark, &light](QLine line, QPoint lightOffset) {
        painter.setPen(dark);
        painter.drawLine(line);
        painter.setPen(light);
        painter.drawLine(line.translated(lightOffset));
    };
    const int left = twips(45), top = twips(45), right = twips(7260), bottom = twips(735);
    etch({left, top, right, top}, {0, 1});
    etch({left, top, left, bottom}, {1, 0});
    // The bottom and right edges run one pixel further, to meet each other's light lines in the
    // corner. At 15 twips a pixel, right is 484 and bottom 49, so the bottom edge ends at 485,
    // where the right edge's light line stands.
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
    // The base class gets each move, whether or not it was over a control.
    AppWindow::mouseMoveEvent(event);
}

} // namespace purgely
