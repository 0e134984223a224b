/*
 * Passes settings as text straight to and from the backing store and turns what a write or release
 * reports into calls to the two handlers. While an action is open the backing holds the writes,
 * and the end of the outermost action reports for them all.
 */
#include "core/settings/settingsstore.h"

#include "core/settings/settingsbacking.h"

#include <cmath>

namespace purgely {

SettingsStore::SettingsStore(SettingsBacking &backing) : m_backing(backing) {}

QString SettingsStore::read(const SettingKey &key) const
{
    return m_backing.value(key.key()).value_or(key.defaultValue());
}

void SettingsStore::write(const SettingKey &key, const QString &text)
{
    const SettingsWrite result = m_backing.setValue(key.key(), text);
    if (!result.movedAsideTo.isEmpty() && m_onMovedAside)
        m_onMovedAside(result.movedAsideTo);
    if (result.failure.failed() && m_onWriteFailure)
        m_onWriteFailure(key.key(), result.failure);
}

void SettingsStore::beginAction()
{
    // With two nested actions the count goes 0, 1, 2, and hold() is called only on the first step.
    if (m_openActions++ == 0)
        m_backing.hold();
}

void SettingsStore::endAction()
{
    if (--m_openActions > 0)
        return;
    QStringList keys;
    const SettingsWrite result = m_backing.release(&keys);
    if (!result.movedAsideTo.isEmpty() && m_onMovedAside)
        m_onMovedAside(result.movedAsideTo);
    if (!result.failure.failed() || !m_onWriteFailure)
        return;
    // One release gives one result for its keys, so the same failure is told for each key listed.
    for (const QString &key : keys)
        m_onWriteFailure(key, result.failure);
}

double SettingsStore::readNumber(const SettingKey &key) const
{
    if (const auto number = parseNumber(read(key)))
        return *number;
    return parseNumber(key.defaultValue()).value_or(0.0);
}

void SettingsStore::setWriteFailureHandler(WriteFailureHandler handler)
{
    m_onWriteFailure = std::move(handler);
}

void SettingsStore::setMovedAsideHandler(MovedAsideHandler handler)
{
    m_onMovedAside = std::move(handler);
}

std::optional<double> parseNumber(const QString &text)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace purgely
