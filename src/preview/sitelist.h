#pragma once

#include "preview/previewparser.h"

#include <QWidget>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace purgely {

class KeepList;

// The cookies item's sites in the preview window: each site with cookies and
// how many, ticked when a run would delete them. Unticking a site keeps it:
// its line "site:NAME" goes on the keep list at once; ticking it takes the
// line off; a site inside a kept domain stays kept. Hidden while no site is
// listed.
class SiteList : public QWidget
{
    Q_OBJECT
public:
    SiteList(KeepList &keepList, QWidget *parent);

    // Shows the sites read, each once with the cookies of all its databases.
    void showSites(const std::vector<PreviewSite> &sites);
    void clear();

signals:
    // A site could not be kept or released: why, as a whole sentence.
    void keepFailed(const QString &why);

private:
    void changeSite(QTreeWidgetItem *item, int column);
    // Ticks each site as the keep list now keeps it: a site is kept by its
    // own line or by a domain it lies in. The line that keeps the host, if
    // any, is given back.
    void refreshTicks();
    QByteArray keptBy(const QByteArray &host, const QList<QByteArray> &sites) const;

    KeepList &m_keepList;
    QTreeWidget *m_list = nullptr;
    // Set while the program itself sets ticks: no change to the list.
    bool m_filling = false;
};

} // namespace purgely
