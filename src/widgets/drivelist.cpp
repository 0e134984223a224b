#include "widgets/drivelist.h"

#include <QDir>
#include <QSignalBlocker>

namespace purgely {

DriveList::DriveList(QWidget *parent) : QComboBox(parent)
{
    // Named before its first drive is added: a screen reader may ask for the
    // list as it changes, and what it first learns of a control is kept.
    setAccessibleName(tr("Drive"));
    setDrives(mountedDrives());
    setDrive(driveHolding(QDir::currentPath()));
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::driveChanged);
}

QString DriveList::drive() const
{
    return currentData().toString();
}

void DriveList::setDrive(const QString &mountPoint)
{
    int index = findData(mountPoint);
    if (index < 0) {
        addDrive({mountPoint, {}});
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void DriveList::setDrives(const QList<Drive> &drives)
{
    const QString selected = drive();
    const QSignalBlocker quiet(this); // the selection stays what it was
    clear();
    for (const Drive &drive : drives)
        addDrive(drive);
    if (selected.isEmpty())
        return;
    if (findData(selected) < 0)
        addDrive({selected, {}});
    setCurrentIndex(findData(selected));
}

void DriveList::addDrive(const Drive &drive)
{
    const QString text = drive.label.isEmpty()
                             ? drive.mountPoint
                             : QStringLiteral("%1  [%2]").arg(drive.mountPoint, drive.label);
    addItem(text, drive.mountPoint);
}

void DriveList::showPopup()
{
    setDrives(mountedDrives());
    QComboBox::showPopup();
}

} // namespace purgely
