/*
 * Shows the sites that have cookies as a list of ticks and writes each change of a tick to the
 * keep list at once. showSites fills the rows; a click then goes through changeSite, which updates
 * the keep list and has refreshTicks set every row again from what the list now says. Ticks set by
 * the program raise the same signal as the user's, so m_filling must be set around them.
 */
#include "preview/sitelist.h"

#include "core/keeplist.h"
#include "core/keptsite.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace purgely {

namespace {

// Holds the host's original bytes beside the text shown, so that keep lines are made from those
// and not from decoded text.
constexpr int kHostRole = Qt::UserRole;

} // namespace

SiteList::SiteList(KeepList &keepList, QWidget *parent)
    : QWidget(parent), m_keepList(keepList), m_list(new QTreeWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("lstSites"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({tr("Site"), tr("Cookies")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->setAccessibleName(tr("Sites with cookies"));
    m_list->setAccessibleDescription(tr("A ticked site's cookies will be removed. Untick a site, "
                                        "with Space or a click, to stay signed in to it."));
    auto *label = new QLabel(tr("S&ites with cookies (untick to stay signed in):"), this);
    label->setBuddy(m_list);
    layout->addWidget(label);
    layout->addWidget(m_list);
    // Focus given to this widget, by Tab or by code, goes to the tree inside it.
    setFocusProxy(m_list);
    connect(m_list, &QTreeWidget::itemChanged, this, &SiteList::changeSite);
    hide();
}

void SiteList::showSites(const std::vector<PreviewSite> &sites)
{
    // One host can come several times: 3 cookies in one database and 2 in another make one row
    // with 5. It counts as kept if one of its records says so. The map also sorts the rows by
    // host.
    std::map<QByteArray, PreviewSite> merged;
    for (const PreviewSite &site : sites) {
        PreviewSite &into = merged[site.host];
        into.host = site.host;
        into.cookies += site.cookies;
        into.kept = into.kept || site.kept;
    }
    m_filling = true;
    m_list->clear();
    for (const auto &[host, site] : merged) {
        auto *item = new QTreeWidgetItem(m_list);
        item->setText(0, QString::fromUtf8(host));
        item->setData(0, kHostRole, host);
        item->setText(1, tr("%n cookie(s)", nullptr, int(site.cookies)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, site.kept ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
    setVisible(!merged.empty());
}

void SiteList::clear()
{
    m_filling = true;
    m_list->clear();
    m_filling = false;
    hide();
}

// The ticks are refreshed even after a failure, so that a row does not show a change the keep list
// did not take.
void SiteList::changeSite(QTreeWidgetItem *item, int column)
{
    if (m_filling || column != 0)
        return;
    const QByteArray host = item->data(0, kHostRole).toByteArray();
    const QByteArray line = KeptSite::lineOf(host);
    const bool keeping = item->checkState(0) == Qt::Unchecked;
    const Failure failure = keeping ? m_keepList.keep(line) : m_keepList.release(line);
    refreshTicks();
    if (failure.failed()) {
        emit keepFailed(failure.reason());
        return;
    }
    // Releasing a host removes only its own line. If example.org is kept, ticking mail.example.org
    // leaves it kept, so its tick goes away again and the message names the domain to tick
    // instead.
    if (const QByteArray domain = keptBy(host, m_keepList.sites()); !keeping && !domain.isEmpty())
        emit keepFailed(tr("%1 stays kept: the keep list keeps all of %2. Tick %2 to let their "
                           "cookies go.")
                            .arg(QString::fromUtf8(host), QString::fromUtf8(domain)));
}

// Gives back the first valid line that covers the host, or an empty array if none does.
QByteArray SiteList::keptBy(const QByteArray &host, const QList<QByteArray> &sites) const
{
    for (const QByteArray &site : sites) {
        if (KeptSite::isValid(site) && KeptSite::keeps(site, host))
            return site;
    }
    return {};
}

// Goes over all rows, not just the one clicked, because keeping or releasing a domain also changes
// the hosts inside it. The keep list is asked once for the whole pass.
void SiteList::refreshTicks()
{
    const QList<QByteArray> sites = m_keepList.sites();
    m_filling = true;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        const bool kept = !keptBy(item->data(0, kHostRole).toByteArray(), sites).isEmpty();
        item->setCheckState(0, kept ? Qt::Unchecked : Qt::Checked);
    }
    m_filling = false;
}

} // namespace purgely
