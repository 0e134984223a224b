#pragma once

#include "core/settings/settingskeys.h"

#include <span>

namespace purgely {

// One of the ten fixed clean-up items. Items 1 to 9 are ticked one by one;
// item 10 is the delete-all mode. The batch file numbers do not follow the
// item numbers: the table is the mapping.
struct CleanItem
{
    int number;
    const char *control;      // main-window control showing its name
    SettingKey name;          // display name key, default name as its default
    const char *batchFile;    // bare file name, resolved in the current folder
    const char *comboEntry;   // entry of the options dialog's item list
    const char *selectionKey; // remembered tick; none for item 10
    int progressStep;         // progress bar value after its launch

    QString batch() const { return QString::fromLatin1(batchFile); }
    QString entry() const { return QString::fromLatin1(comboEntry); }
    SettingKey selection() const { return {selectionKey, "0"}; }
};

// All ten items, in item order.
std::span<const CleanItem> cleanItems();
// Items 1 to 9, the ones with a tick box.
std::span<const CleanItem> tickItems();
const CleanItem &deleteAllItem();
// The item whose combo entry equals the text exactly (case counts), or null.
const CleanItem *findByComboEntry(const QString &text);

// The text "2.bat" is delivered with, line by line; the last line is empty.
extern const char *const kItem1BatchLines[7];
QString item1BatchText();

} // namespace purgely
