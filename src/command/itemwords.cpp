/*
 * Translates between item numbers and the words typed for them, through one table in which a
 * word's position gives its number. Parsing writes the caller's list only after all arguments have
 * passed, and the listing sets the same words beside the names from the item table.
 */
#include "command/itemwords.h"

#include "core/cleanitem.h"

#include <algorithm>
#include <array>

namespace purgely {

namespace {

// By item number, 1 to 10.
constexpr std::array<const char *, 10> kWords{"firefox", "chromium", "trash",   "recent",  "temp",
                                              "cookies", "home",     "custom1", "custom2", "all"};

} // namespace

QString itemWord(int item)
{
    return item >= 1 && item <= int(kWords.size()) ? QString::fromLatin1(kWords[item - 1])
                                                   : QString();
}

bool ItemWords::parse(const QStringList &arguments, QList<int> *items, QString *message)
{
    QList<int> read;
    for (const QString &argument : arguments) {
        bool isNumber = false;
        // A number outside the range is looked up as a word too, matches nothing and so ends as an
        // unknown item.
        int item = argument.toInt(&isNumber);
        if (!isNumber || item < 1 || item > int(kWords.size())) {
            const auto word = std::find_if(kWords.begin(), kWords.end(), [&](const char *known) {
                return argument == QLatin1String(known);
            });
            // "cookies" stands at index 5 and becomes item 6; 0 marks a word that is not in the
            // table.
            item = word == kWords.end() ? 0 : int(word - kWords.begin()) + 1;
        }
        if (item == 0) {
            *message = tr("unknown item \"%1\"").arg(argument);
            return false;
        }
        // Compared as numbers, so "3 trash" counts as the same item given twice.
        if (read.contains(item)) {
            *message = tr("item \"%1\" is given twice").arg(argument);
            return false;
        }
        read.append(item);
    }
    // The order typed is dropped: "temp 1" gives 1, 5.
    std::sort(read.begin(), read.end());
    *items = std::move(read);
    return true;
}

QString ItemWords::listing()
{
    QStringList lines;
    for (const CleanItem &item : cleanItems())
        lines.append(QStringLiteral("  %1  %2  %3")
                         .arg(item.number, 2)
                         .arg(itemWord(item.number), -8)
                         .arg(item.name.defaultValue()));
    return lines.join(QLatin1Char('\n'));
}

} // namespace purgely
