#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace purgely {

struct AppContext;
struct CleanItem;
class PlainTextBox;

// The options dialog's frame "Check Box Options": pick a clean-up item, see
// its stored name and its batch file, rename it (stored by the dialog's OK),
// open its batch file in a text editor, or restore all default names.
class ItemEditor : public QGroupBox
{
    Q_OBJECT
public:
    ItemEditor(AppContext &context, QWidget *dialog);

    // As the dialog comes into existence: the first item's stored name.
    void showFirstItemName(const QString &name);
    // The dialog's OK: the name box under the current entry's key. A name
    // left as it was shown stores what is stored now, so that an OK never
    // writes back a name another copy of the program stored meanwhile.
    void saveName();

    QList<QWidget *> tabStopsBeforeSwitches() const;
    QList<QWidget *> tabStopsAfterSwitches() const;

private:
    // The entry whose text the item list holds exactly, or null.
    const CleanItem *currentEntry() const;
    void pickEntry();
    void showName(const CleanItem *entry, const QString &name);
    void editBatchFile();
    void restoreDefaults();

    AppContext &m_context;
    QLabel *m_itemsLabel = nullptr;
    QComboBox *m_itemList = nullptr;
    QLabel *m_newNameLabel = nullptr;
    QLineEdit *m_nameBox = nullptr;
    QLabel *m_batchLabel = nullptr;
    PlainTextBox *m_batchBox = nullptr;
    // The entry whose stored name the name box was given, and that name.
    const CleanItem *m_shownEntry = nullptr;
    QString m_shownName;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_restoreButton = nullptr;
};

} // namespace purgely
