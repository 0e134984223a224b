/*
 * Builds the window that lists past clean-up runs and fills it again at each load. The constructor
 * only lays out an empty list, a hidden message label and the close button; loadWindow() then
 * reads the record and adds one row per run. Two helpers turn a run's start and its item results
 * into the text of a row. Item names come from the settings rather than from the record, so the
 * rows depend on both stores.
 */
#include "history/historywindow.h"

#include "core/cleanitem.h"
#include "core/runrecord.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/windowregistry.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace purgely {

namespace {

QString startText(RunEntry::Start start)
{
    switch (start) {
    case RunEntry::Start::Window:
        return HistoryWindow::tr("Window");
    case RunEntry::Start::Command:
        return HistoryWindow::tr("Command");
    case RunEntry::Start::Timer:
        return HistoryWindow::tr("Schedule");
    }
    // Reached only by a value outside the three starts above; the column then stays empty.
    return {};
}

// How the run went, as a whole: the first thing that kept an item back.
QString outcomeText(const RunEntry &run)
{
    using Outcome = ItemResult::Outcome;
    // The order of this list is the order of precedence, and it outweighs the order of the items.
    // A run whose first item is Partial and whose second is Failed reads "A script failed", since
    // the whole run is searched for Failed before Partial is tried.
    for (const Outcome outcome : {Outcome::Failed, Outcome::Missing, Outcome::Refused,
                                  Outcome::Partial, Outcome::BrowserRunning}) {
        for (const ItemResult &item : run.items) {
            if (item.outcome != outcome)
                continue;
            switch (outcome) {
            case Outcome::Failed:
                return HistoryWindow::tr("A script failed");
            case Outcome::Missing:
                return HistoryWindow::tr("A script is missing");
            case Outcome::Refused:
                return HistoryWindow::tr("A script refused to run");
            case Outcome::Partial:
                return HistoryWindow::tr("Some files could not be removed");
            case Outcome::BrowserRunning:
                return HistoryWindow::tr("A browser was running");
            // Not in the list above, so never matched here; a run with no other outcome, or with
            // no items, falls through to the last return.
            case Outcome::Cleaned:
                break;
            }
        }
    }
    return HistoryWindow::tr("Cleaned");
}

} // namespace

HistoryWindow::HistoryWindow(AppContext &context)
    : AppWindow(context.windows, QString::fromLatin1(Name)), m_context(context)
{
    placeWindow(this, WindowFrame{Border::Sizable}, twipsRect(1155, 1695, 9000, 4800));
    setWindowTitle(tr("Clean-up History"));
    setClosesOnEscape(true);

    auto *layout = new QVBoxLayout(this);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("lblState"));
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->hide();
    m_runList = new QTreeWidget(this);
    m_runList->setObjectName(QStringLiteral("lstRuns"));
    m_runList->setRootIsDecorated(false);
    m_runList->setUniformRowHeights(true);
    m_runList->setAllColumnsShowFocus(true);
    m_runList->setHeaderLabels(
        {tr("Date"), tr("Started by"), tr("Items"), tr("Freed"), tr("Outcome")});
    m_runList->setAccessibleName(tr("Clean-up runs"));
    m_closeButton = new QPushButton(tr("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("cmdClose"));
    layout->addWidget(m_stateLabel);
    layout->addWidget(m_runList, 1);
    layout->addWidget(m_closeButton, 0, Qt::AlignRight);
    setDefaultButton(m_closeButton);
    connect(m_closeButton, &QPushButton::clicked, this, &HistoryWindow::unloadSelf);
}

void HistoryWindow::loadWindow()
{
    Failure failure;
    // The failure is checked apart from the list: rows are still added for whatever runs came
    // back, below the message.
    const QList<RunEntry> runs = RunRecord().read(&failure);
    m_runList->clear();
    if (failure.failed() || runs.isEmpty()) {
        m_stateLabel->setText(failure.failed() ? failure.reason()
                                               : tr("No clean-up run is recorded yet."));
        m_stateLabel->show();
    }
    const QLocale locale;
    // Walks the record from its end, so the run stored last becomes the top row.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        QStringList items;
        for (const ItemResult &item : run->items) {
            // Item numbers count from 1 and the table from 0: item 3 is entry 2. A recorded number
            // must therefore lie between 1 and the table's size.
            const CleanItem &known = cleanItems()[std::size_t(item.item - 1)];
            // The table's name is a settings key, and the value under it is what the user sees.
            // Renaming an item thus also changes how its older runs are listed.
            items.append(m_context.settings.read(known.name));
        }
        // Passing the list as parent appends the row and hands over its ownership, so clear()
        // deletes it at the next load.
        auto *row = new QTreeWidgetItem(
            m_runList, {locale.toString(run->when.toLocalTime(), QLocale::ShortFormat),
                        startText(run->start), items.join(QStringLiteral(", ")),
                        locale.formattedDataSize(run->freed()), outcomeText(*run)});
        // Column 3, counted from 0, is "Freed"; it must follow any change in the header's order.
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
    // Measured from the rows, so this has to come after they are added.
    m_runList->header()->resizeSections(QHeaderView::ResizeToContents);
    if (m_runList->topLevelItemCount() > 0)
        m_runList->setCurrentItem(m_runList->topLevelItem(0));
    m_runList->setFocus();
}

} // namespace purgely
