#pragma once

#include "core/runrecord.h"
#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

namespace purgely {

// One run of the command line: the settings it reads, where it writes, and
// the commands themselves, each giving the exit status.
class Command
{
    Q_DECLARE_TR_FUNCTIONS(Command)
public:
    Command();

    int list();
    int history();
    int preview(const QList<int> &items, bool records);
    // Cleans the items one after another, in the item table's order.
    int clean(const QList<int> &items, RunEntry::Start start);
    // A run the window launched: the items' scripts all at once, followed
    // to their end, recorded and told in one notification.
    int followRun(const QList<int> &items);
    int schedule(const QStringList &arguments, bool passwordFromInput);

    // The items ticked in the saved selection.
    QList<int> tickedItems() const;
    // False, having said why, when the settings file is there and cannot be
    // read: nothing read from it could be trusted (not even the password).
    bool settingsReadable() const;
    // True when no start-up password is set, or it was given right.
    bool passwordGiven(bool fromInput);
    // True when running as root, having said that it refuses.
    bool refusesRoot() const;

    static void say(const QString &text);   // to standard error, on a line of its own
    static void print(const QString &text); // to standard output, on a line of its own

private:
    QString itemName(int item) const;
    // Records the run and gives the status for the whole of it.
    int finishRun(const RunEntry &run);

    SettingsBacking m_backing;
    SettingsStore m_settings;
    RunRecord m_record;
};

} // namespace purgely
