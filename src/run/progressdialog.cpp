#include "run/progressdialog.h"

#include "core/cleandate.h"
#include "core/cleanitem.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "framework/windowregistry.h"
#include "framework/windowroles.h"
#include "platform/launcher.h"
#include "widgets/picturebox.h"
#include "widgets/statusline.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

namespace purgely {

ProgressDialog::ProgressDialog(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::FixedSingle}, twipsRect(600, 1785, 7860, 1815));
    setWindowTitle(tr("Progress..."));

    m_progressFrame =
        placeControl(new QGroupBox(tr("Progress"), this), "Frame1", 90, 90, 7650, 1320);
    placeControl(new PictureBox(QStringLiteral(":/images/diskettes.png"), false, m_progressFrame),
                 "Image1", 165, 285, 480, 480);
    m_progressBar = placeControl(new QProgressBar(m_progressFrame), "Bar", 810, 270, 6750, 360);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_startButton =
        placeControl(new QPushButton(tr("&Start"), this), "Command2", 270, 1000, 1155, 315);
    m_doneButton =
        placeControl(new QPushButton(tr("&Done"), this), "Command3", 270, 1000, 1155, 315);
    m_doneButton->hide();
    setDefaultButton(m_doneButton);
    m_cancelButton =
        placeControl(new QPushButton(tr("&Cancel"), this), "Command1", 1455, 1000, 1110, 315);
    chainTabOrder({m_cancelButton, m_startButton, m_doneButton});
    m_statusBar = new StatusLine(
        tr("Click on 'Start' to start your cleanup operation. To abort, press 'Cancel'."), 315,
        this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));

    connect(m_startButton, &QPushButton::clicked, this, &ProgressDialog::startCleanup);
    connect(m_doneButton, &QPushButton::clicked, this, &ProgressDialog::finishCleanup);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressDialog::unloadSelf);
}

void ProgressDialog::loadWindow()
{
    m_cancelButton->setFocus();
    if (!m_context.settings.isFlagSet(keys::Confirm))
        return;
    const MsgAnswer answer = m_context.messages.showMessage(
        tr("Are you sure you want to cleanup the files on your system?"), MsgCode::YesNo,
        tr("Confirmation"));
    if (answer == MsgAnswer::No)
        m_startButton->setEnabled(false);
}

void ProgressDialog::startCleanup()
{
    m_cancelButton->setEnabled(false);
    auto *main = registry().role<CleanupBoard>();
    const CleanMode mode = main->cleanMode();
    QList<const CleanItem *> chosen;
    if (mode == CleanMode::SelectedItems) {
        setPointer(this, Pointer::Hourglass);
        for (const CleanItem &item : tickItems()) {
            if (main->itemValue(item) == 1)
                chosen.append(&item);
        }
    } else if (mode == CleanMode::DeleteAll) {
        chosen.append(&deleteAllItem());
    }
    // One run: its batch files start together, and the run is followed to
    // its end as a whole.
    QList<int> numbers;
    for (const CleanItem *item : std::as_const(chosen))
        numbers.append(item->number);
    const QList<Failure> launched = m_context.launcher.launchRun(numbers);
    QStringList failures;
    for (qsizetype i = 0; i < chosen.size(); ++i) {
        if (launched.value(i).failed())
            failures.append(QStringLiteral("%1: %2").arg(chosen[i]->batch(), launched[i].reason()));
        else
            ++m_launched;
        m_progressBar->setValue(chosen[i]->progressStep);
    }
    // Done first: Start holds the focus, and hidden it passes the focus on
    // to the next in tab order, which is Done.
    m_doneButton->show();
    m_startButton->hide();
    setPointer(this, Pointer::Arrow);
    m_progressBar->setValue(100);
    const bool cleanedNothing = m_launched == 0;
    m_statusBar->setText(cleanedNothing
                             ? tr("Nothing was cleaned up: no batch file was started. To close "
                                  "this window, click 'Done'.")
                             : tr("You are now done your cleanup operation. To exit, click 'Done' "
                                  "and then click 'Exit' on the main window."));

    // The run itself has gone as far as it can; what could not be started is
    // told once, so that no failure passes for a clean-up.
    if (!failures.isEmpty()) {
        QString text =
            tr("These batch files could not be started, so their items were not cleaned up:\n\n%1")
                .arg(failures.join(QLatin1Char('\n')));
        if (cleanedNothing)
            text += tr("\n\nNothing was cleaned up, so the date of the last cleanup is not "
                       "changed.");
        m_context.messages.showMessage(text, MsgCode::Exclamation, tr("Error!!!"));
    }
}

void ProgressDialog::finishCleanup()
{
    // A run that started nothing is no clean-up: neither its date nor the
    // ticks it was started with are worth keeping.
    if (m_launched == 0) {
        unloadSelf();
        return;
    }
    {
        // The date and the ticks reach the settings file in one rewrite.
        const SettingsAction done(m_context.settings);
        const QString date =
            formatCleanDate(QDateTime::currentDateTime(), CleanDateStyle::CleanupRun);
        recordCleanDate(registry(), m_context.settings, date);
        auto *main = registry().role<CleanupBoard>();
        if (m_context.settings.isFlagSet(keys::SaveSettings)) {
            // Ticked items first, then unticked ones; a greyed box stores nothing.
            for (const int value : {1, 0}) {
                for (const CleanItem &item : tickItems()) {
                    if (main->itemValue(item) == value)
                        m_context.settings.write(item.selection(), QString::number(value));
                }
            }
        }
    }
    unloadSelf();
}

} // namespace purgely
