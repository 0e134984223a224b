#pragma once

#include <QObject>
#include <QStringList>

namespace purgely {

class SettingsStore;
class MessageBoxes;

// Tells the user what went wrong with the settings: a write that could not be
// saved, naming the reason, and a settings file that could not be read and
// was moved aside, naming where. The program goes on.
//
// One user action may write several keys (the options dialog's OK stores
// five): what its writes meet is gathered until control is back in the event
// loop and told once, not once per key.
class SettingsWarning : public QObject
{
public:
    SettingsWarning(SettingsStore &settings, MessageBoxes &messages);
    ~SettingsWarning() override;

private:
    void gather();
    void tell();

    SettingsStore &m_settings;
    MessageBoxes &m_messages;
    QStringList m_failedKeys;
    QStringList m_reasons;
    QString m_movedTo;
    bool m_tellingPending = false;
};

} // namespace purgely
