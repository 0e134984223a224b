#pragma once

#include "framework/windownames.h"

#include <QString>

namespace purgely {

struct CleanItem;
class SettingsStore;
class WindowRegistry;

// The three clean modes, one option button each on the main window.
enum class CleanMode
{
    DeleteAll,
    SelectedItems,
    SearchDrives
};

// What the other windows read and change of the main window: its clean mode,
// the items' ticks and captions, and the date of the last clean-up. Asking the
// registry for it loads the main window hidden when it is not loaded.
class CleanupBoard
{
public:
    static constexpr const char *Name = WindowName::Main;

    virtual CleanMode cleanMode() const = 0;
    // The tick of one of items 1 to 9: 0 unticked, 1 ticked.
    virtual int itemValue(const CleanItem &item) const = 0;
    virtual void setItemCaption(const CleanItem &item, const QString &caption) = 0;
    // Sets every item's caption from its stored name.
    virtual void showStoredItemNames() = 0;
    virtual void setCleanDate(const QString &text) = 0;
    virtual QString cleanDate() const = 0;

protected:
    ~CleanupBoard() = default;
};

// What the main window asks of the options dialog at its load.
class OptionSwitches
{
public:
    static constexpr const char *Name = WindowName::Options;

    // "Save Settings After Cleanup".
    virtual bool savesSettings() const = 0;

protected:
    ~OptionSwitches() = default;
};

// The window that shows what one clean-up item would remove. Asking the
// registry for it loads it hidden when it is not loaded.
class ItemPreview
{
public:
    static constexpr const char *Name = WindowName::Preview;

    // Lists what the item's script would remove, under the item's name as the
    // user sees it now; a listing still running for another item stops.
    virtual void previewItem(const CleanItem &item, const QString &name) = 0;

protected:
    ~ItemPreview() = default;
};

// Opens the preview of an item, in front, listing afresh.
void showItemPreview(WindowRegistry &windows, const CleanItem &item, const QString &name);

// Shows the date in the main window's label and stores it under CleanDate, the
// one way a clean-up or a search records when it ran. Nothing happens when the
// main window unloaded itself during its load.
void recordCleanDate(WindowRegistry &windows, SettingsStore &settings, const QString &date);

} // namespace purgely
