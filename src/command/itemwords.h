#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace purgely {

// The short word that names each clean-up item on the command line, in item
// order: "firefox" for item 1 up to "all" for item 10.
QString itemWord(int item);

// Reads ITEM arguments, each an item number (1 to 10) or an item's word, into
// item numbers in the item table's order. False, with the message, for an
// unknown item or one given twice.
class ItemWords
{
    Q_DECLARE_TR_FUNCTIONS(ItemWords)
public:
    static bool parse(const QStringList &arguments, QList<int> *items, QString *message);
    // The words and numbers, for --help.
    static QString listing();
};

} // namespace purgely
