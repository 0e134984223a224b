/*
 * Builds the frame in which one clean-up item at a time is renamed and its batch file viewed. The
 * text of the item list decides which item an action applies to: currentEntry() looks it up afresh
 * for picking, editing, restoring and saving. showName() fills the name box and remembers what it
 * put there for which entry, and saveName() compares against that pair to tell an edit from an
 * untouched name. A rename waits for the dialog's OK, while restoring the defaults writes to the
 * settings at once.
 */
#include "options/itemeditor.h"

#include "core/cleanitem.h"
#include "core/fs/boundedfile.h"
#include "core/settings/settingsstore.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "framework/messageboxes.h"
#include "framework/pointer.h"
#include "framework/windowregistry.h"
#include "framework/windowroles.h"
#include "platform/launcher.h"
#include "widgets/picturebox.h"
#include "widgets/richtextbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace purgely {

ItemEditor::ItemEditor(AppContext &context, QWidget *dialog)
    : QGroupBox(tr("Check Box Options"), dialog), m_context(context)
{
    placeControl(this, "Frame1", 135, 60, 4455, 4395);
    placeControl(new PictureBox(QStringLiteral(":/images/batch-files.png"), false, this), "Image1",
                 165, 300, 480, 480);
    m_itemsLabel = placeControl(new QLabel(tr("Items:"), this), "Label2", 960, 510, 480, 255);
    m_itemList = placeControl(new QComboBox(this), "Combo1", 1470, 480, 2775, 330);
    // setEditable() creates the line edit and its default completer, so it has to come before the
    // steps that remove the completer and disconnect the line edit; until then lineEdit() is null.
    m_itemList->setEditable(true);
    m_itemList->setInsertPolicy(QComboBox::NoInsert);
    // Typing never picks and the look-up sees exactly what was typed. Qt's
    // default completer ignores case and completes ("item1" and "Item" would
    // become "Item1"), and Qt takes leaving the field, or Enter in it, on a
    // text equal to an entry as choosing that entry from the list.
    m_itemList->setCompleter(nullptr);
    disconnect(m_itemList->lineEdit(), &QLineEdit::editingFinished, m_itemList, nullptr);
    // The first entry added to an empty combo box becomes the current one, so the list starts on
    // the same item that showFirstItemName() puts in the name box.
    for (const CleanItem &item : cleanItems())
        m_itemList->addItem(item.entry());
    m_newNameLabel = placeControl(new QLabel(tr("New Name:"), this), "Label1", 900, 930, 915, 270);
    m_nameBox = placeControl(new QLineEdit(this), "TextBox2", 1830, 885, 2415, 315);
    // A name has no length limit: the box's own (32,767 characters) would cut
    // a longer stored name, and OK would store it cut without a word.
    m_nameBox->setMaxLength(std::numeric_limits<int>::max());
    setPointer(m_nameBox, Pointer::IBeam);
    m_batchLabel =
        placeControl(new QLabel(tr("Batch File Command:"), this), "Label3", 180, 1305, 810, 465);
    m_batchLabel->setWordWrap(true);
    m_batchLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_batchBox = placeControl(new PlainTextBox(this), "TextBox", 1020, 1260, 3225, 2430);
    // What is typed here would never be stored or used, so it is not offered.
    m_batchBox->setReadOnly(true);
    m_batchBox->setPlainText(item1BatchText());
    m_editButton = placeControl(new QPushButton(tr("&Edit Selected Batch File"), this), "Command5",
                                495, 3945, 2010, 315);
    m_restoreButton = placeControl(new QPushButton(tr("&Restore Defaults"), this), "Command3", 2550,
                                   3945, 1575, 315);

    // activated comes only from a choice by the user, so filling the list loads no file. Choosing
    // the current entry again emits it too, which reloads the file and replaces an unsaved name
    // with the stored one.
    connect(m_itemList, &QComboBox::activated, this, &ItemEditor::pickEntry);
    connect(m_editButton, &QPushButton::clicked, this, &ItemEditor::editBatchFile);
    connect(m_restoreButton, &QPushButton::clicked, this, &ItemEditor::restoreDefaults);
}

// The tab order is split in two because the dialog places its own switches between these fields
// and the buttons of tabStopsAfterSwitches().
QList<QWidget *> ItemEditor::tabStopsBeforeSwitches() const
{
    return {m_nameBox, m_itemList, m_batchBox};
}

QList<QWidget *> ItemEditor::tabStopsAfterSwitches() const
{
    return {m_editButton, m_restoreButton};
}

void ItemEditor::showFirstItemName(const QString &name)
{
    showName(&cleanItems().front(), name);
}

// Keeps the box, the entry and the name in step. Setting the box alone would make saveName() take
// the new text for an edit by the user.
void ItemEditor::showName(const CleanItem *entry, const QString &name)
{
    m_shownEntry = entry;
    m_shownName = name;
    m_nameBox->setText(name);
}

const CleanItem *ItemEditor::currentEntry() const
{
    // The text may be half typed and match no entry, so each caller has to check for null.
    return findByComboEntry(m_itemList->currentText());
}

void ItemEditor::pickEntry()
{
    const CleanItem *entry = currentEntry();
    if (!entry)
        return;
    const Failure failure = m_batchBox->loadFile(entry->batch(), kShownFileBound);
    if (failure.failed()) {
        m_context.messages.showMessage(tr("The batch file \"%1\" could not be shown: %2.")
                                           .arg(entry->batch(), failure.reason()),
                                       MsgCode::Exclamation, tr("Error!!!"));
        return;
    }
    // Read at the moment of picking, so that saveName() later compares with the name the user was
    // shown.
    showName(entry, m_context.settings.read(entry->name));
}

void ItemEditor::editBatchFile()
{
    const CleanItem *entry = currentEntry();
    if (!entry)
        return;
    // The batch box is not refreshed after the editor opens; picking the entry again loads the
    // changed file.
    const Failure failure = m_context.launcher.openInEditor(entry->batch());
    if (failure.failed()) {
        m_context.messages.showMessage(
            tr("The batch file \"%1\" could not be opened for editing: %2.")
                .arg(entry->batch(), failure.reason()),
            MsgCode::Exclamation, tr("Error!!!"));
    }
}

void ItemEditor::restoreDefaults()
{
    {
        // Lives only to the end of the inner block, so the writes of all names are finished before
        // the captions change.
        const SettingsAction restore(m_context.settings);
        for (const CleanItem &item : cleanItems())
            m_context.settings.write(item.name, item.name.defaultValue());
    }
    if (auto *board = m_context.windows.role<CleanupBoard>()) {
        for (const CleanItem &item : cleanItems())
            board->setItemCaption(item, item.name.defaultValue());
    }
    // Makes the default the shown name, so that an OK straight after it counts as untouched. If
    // the list's text names no entry, the name box keeps its text.
    if (const CleanItem *entry = currentEntry())
        showName(entry, entry->name.defaultValue());
}

void ItemEditor::saveName()
{
    const CleanItem *entry = currentEntry();
    if (!entry)
        return;
    // Both halves are needed. If "Temp" was shown and the store now holds "Old", an unchanged box
    // writes "Old" again, and a box edited to "Junk" writes "Junk". If another entry's text was
    // typed into the list without picking it, the entries differ and the box's text is stored
    // under the typed entry.
    const bool untouched = entry == m_shownEntry && m_nameBox->text() == m_shownName;
    m_context.settings.write(entry->name,
                             untouched ? m_context.settings.read(entry->name) : m_nameBox->text());
}

} // namespace purgely
