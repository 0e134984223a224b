#pragma once

#include "core/fs/drives.h"

#include <QComboBox>

namespace purgely {

// The drive list: a drop-down of the mounted file systems that hold user data
// (see drives.h), each shown by its mount point and, when it has one, its
// volume name. It starts on the drive that holds the current folder.
//
// It only picks a drive. Whether a drive can be opened is found out by
// whoever shows it, who may set the list back (a drive that cannot be opened
// is not ready).
class DriveList : public QComboBox
{
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    // The selected drive's mount point.
    QString drive() const;
    // Selects the drive with that mount point, adding it when it is not
    // listed. Raises driveChanged() when the selection changes.
    void setDrive(const QString &mountPoint);

    // Lists these drives in place of the machine's own, keeping the selected
    // one when it is among them.
    void setDrives(const QList<Drive> &drives);

signals:
    // The selected drive changed, by the user or by setDrive().
    void driveChanged();

protected:
    // The list is read again each time it opens, so that media mounted
    // meanwhile appear.
    void showPopup() override;

private:
    void addDrive(const Drive &drive);
};

} // namespace purgely
