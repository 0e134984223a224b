/*
 * Holds the fixed table of clean-up items and hands out views of it. The accessors rely on the
 * rows standing in item order with the delete-all item last, so a row added or moved changes what
 * they return. The delivered text of one batch file is kept here as well.
 */
#include "core/cleanitem.h"

#include <QStringList>

#include <array>

namespace purgely {

namespace {

// One row a line reads as the table it is.
// clang-format off
constexpr std::array<CleanItem, 10> kItems{{
    {1, "Check1", {"Item1", QT_TRANSLATE_NOOP("SettingDefault", "Netscape Navigator Cache")}, "2.bat", "Item1", "SaveSetting1", 16},
    {2,
     "Check2",
     {"Item2", QT_TRANSLATE_NOOP("SettingDefault", "Microsoft Internet Explorer Cache")},
     "1.bat",
     "Item2",
     "SaveSetting2",
     32},
    {3, "Check3", {"Item3", QT_TRANSLATE_NOOP("SettingDefault", "Recycle Bin Items")}, "6.bat", "Item3", "SaveSetting3", 48},
    {4, "Check4", {"Item4", QT_TRANSLATE_NOOP("SettingDefault", "Recent Documents Menu")}, "5.bat", "Item4", "SaveSetting4", 65},
    {5, "Check5", {"Item5", QT_TRANSLATE_NOOP("SettingDefault", "'Temp' Directory Items")}, "4.bat", "Item5", "SaveSetting5", 81},
    {6, "Check6", {"Item6", QT_TRANSLATE_NOOP("SettingDefault", "Internet Browser Cookies")}, "3.bat", "Item6", "SaveSetting6", 85},
    {7, "Check7", {"Item7", QT_TRANSLATE_NOOP("SettingDefault", "Root Directory Clutter")}, "8.bat", "Item7", "SaveSetting7", 90},
    {8, "Check8", {"Item8", QT_TRANSLATE_NOOP("SettingDefault", "Custom 1")}, "9.bat", "Item8", "SaveSetting8", 95},
    {9, "Check9", {"Item9", QT_TRANSLATE_NOOP("SettingDefault", "Custom 2")}, "10.bat", "Item9", "SaveSetting9", 100},
    {10, "Option1", {"Item10", QT_TRANSLATE_NOOP("SettingDefault", "Delete All (Very Fast)")}, "7.bat", "DelAll", nullptr, 100},
}};
// clang-format on

} // namespace

// The empty last entry makes the joined text end with a line break.
const char *const kItem1BatchLines[7] = {
    "CLS",
    "@ECHO OFF",
    "cd\\",
    "PROMPT $p$g",
    "PATH C:\\windows\\command;C:\\windows;C:\\co",
    "deltree /y C:\\progra~1\\netscape\\navigator\\cache\\",
    "",
};

// The span points into a constant table that lives as long as the program, so callers may keep it
// and pointers to its items.
std::span<const CleanItem> cleanItems()
{
    return kItems;
}

// Leaves out the tenth row, which has no key for a remembered tick.
std::span<const CleanItem> tickItems()
{
    return cleanItems().first(9);
}

const CleanItem &deleteAllItem()
{
    return kItems.back();
}

// Compares with the fixed entry text, not the display name: "DelAll" finds item 10, while "Item10"
// finds nothing.
const CleanItem *findByComboEntry(const QString &text)
{
    for (const CleanItem &item : kItems) {
        if (text == QLatin1String(item.comboEntry))
            return &item;
    }
    return nullptr;
}

// Seven lines are joined by six bare line feeds, with no carriage returns.
QString item1BatchText()
{
    QStringList lines;
    for (const char *line : kItem1BatchLines)
        lines.append(QString::fromLatin1(line));
    return lines.join(QLatin1Char('\n'));
}

} // namespace purgely
