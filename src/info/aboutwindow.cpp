/*
 * Shows the product's version and a system summary, and refreshes that summary on activation
 * rather than on load. The constructor places the controls and listens to the application's focus
 * changes; watchActivation() filters these and calls activate() when this window takes over from
 * another window of the program. activate() plays the sound, restores the width and queries the
 * system, and it ends the program if the version cannot be read. A click area in the corner feeds
 * its click count to showHiddenNote().
 */
#include "info/aboutwindow.h"

#include "core/systemsummary.h"
#include "core/version.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "info/clickarea.h"
#include "platform/programexit.h"
#include "platform/sound.h"
#include "platform/systeminfo.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

namespace purgely {

namespace {

constexpr int kOverallWidth = 4300; // twips, frame included
// Plain text keeps Qt from reading markup into a label's content, which matters for the summary
// that is filled in from system data.
QLabel *wrappedLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QString productText()
{
    // The first two markers occur twice and each arg() fills both places. The patch number is
    // padded to four digits: 2, 1 and 7 would give "Version 2.1 (2.1.0007)".
    return AboutWindow::tr("Helvane Purgely\nVersion %1.%2 (%1.%2.%3)")
        .arg(version::Major)
        .arg(version::Minor)
        .arg(version::Patch, 4, 10, QLatin1Char('0'));
}

} // namespace

AboutWindow::AboutWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::Sizable, false, false, false},
                twipsRect(540, 1635, kOverallWidth, 4980));
    setWindowTitle(tr("About Purgely"));
    setClosesOnEscape(true);

    placeControl(new PictureBox(QStringLiteral(":/images/about.png"), false, this), "Image1", 105,
                 180, 480, 480);
    createLabels();
    m_okButton = placeControl(new QPushButton(tr("&OK"), this), "Command1", 1515, 4425, 1380, 330);
    setDefaultButton(m_okButton);
    connect(m_okButton, &QPushButton::clicked, this, &AboutWindow::unloadSelf);

    m_noteArea = placeControl(new ClickArea(this), "Label2", 0, 4845, 270, 150);
    connect(m_noteArea, &ClickArea::clicked, this, &AboutWindow::showHiddenNote);

    // The signal belongs to the application, so it also reports changes between other windows;
    // watchActivation() needs those to know which window was active before.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &AboutWindow::watchActivation);
}

void AboutWindow::createLabels()
{
    m_productLabel = placeControl(wrappedLabel(productText(), this), "Label1", 690, 135, 3495, 630);
    m_supportLabel = placeControl(
        wrappedLabel(tr("Technical support: see \"Reporting a problem\" in Help, and send the "
                        "system summary below with your report."),
                     this),
        "Label4", 690, 855, 3300, 660);
    m_summaryLabel = placeControl(wrappedLabel(QString(), this), "Label6", 675, 2265, 3330, 2070);
    // Selectable with the mouse, to copy into a problem report; it still
    // takes no focus.
    m_summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Set after the interaction flags, because changing those can also change a label's focus
    // policy.
    m_summaryLabel->setFocusPolicy(Qt::NoFocus);
}

void AboutWindow::paintEvent(QPaintEvent * /*event*/)
{
    // The etched rule: the palette's dark line with its light one below it.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(twips(690), twips(2100), twips(4020), twips(2100));
    painter.setPen(palette().color(QPalette::Light));
    // The light line lies 15 twips lower, which is one pixel at 96 dots per inch.
    painter.drawLine(twips(690), twips(2115), twips(4020), twips(2115));
}

void AboutWindow::watchActivation(QWindow *nowActive)
{
    QWidget *window = nullptr;
    // Finds the widget behind the native window. A focus window that matches no AppWindow leaves
    // the remembered one as it is.
    for (QWidget *topLevel : QApplication::topLevelWidgets()) {
        if (topLevel->windowHandle() == nowActive && qobject_cast<AppWindow *>(topLevel))
            window = topLevel;
    }
    if (!window)
        return;
    // Compared before the member is overwritten, and the member is updated before activate() runs,
    // so focus changes caused by show(), raise() or a message do not count as a new activation.
    const bool isNew = window == this && m_lastActiveWindow != this;
    m_lastActiveWindow = window;
    if (isNew)
        activate();
}

void AboutWindow::activate()
{
    m_context.sound.play(QStringLiteral("About.wav"));
    resetWidth();
    show();
    raise();
    setPointer(this, Pointer::Hourglass);

    // Nothing can be summed up without the version, so this path ends the program. The pointer is
    // restored first on this path too, before the message waits for the user.
    const std::optional<VersionRecord> version = m_context.system.version();
    if (!version) {
        setPointer(this, Pointer::Default);
        m_context.messages.showMessage(tr("Error Getting Version Information"));
        m_context.exit.endProgramNow();
        return;
    }
    const ProcessorRecord processor = m_context.system.processor();
    const MemoryRecord memory = m_context.system.memory();
    m_summaryLabel->setText(systemSummary(*version, processor, memory));
    setPointer(this, Pointer::Default);
}

// The width is the window's overall width, its frame included.
void AboutWindow::resetWidth()
{
    // resize() takes the width without the frame, so the frame's share is subtracted: with a frame
    // 8 pixels wide in total, the inside gets twips(kOverallWidth) - 8. The height stays as the
    // user left it.
    const int frame = frameGeometry().width() - geometry().width();
    resize(twips(kOverallWidth) - frame, height());
}

void AboutWindow::showHiddenNote(int clicks)
{
    // Only an exact match counts: the third click in a row shows the note, a fourth or fifth does
    // nothing.
    if (clicks != kClicksForNote)
        return;
    m_context.messages.showMessage(
        tr("You found the hidden corner. Thank you for looking this closely: Purgely was "
           "made for people who care about the corners nobody else looks into."),
        MsgCode::Information, tr("Wow, an easter egg!"));
}

} // namespace purgely
