#pragma once

#include <QDir>
#include <QString>

namespace purgely {

// A folder of the user's named by an environment variable ($XDG_STATE_HOME,
// $XDG_CONFIG_HOME), or its usual place below the home folder when the
// variable is unset or holds a relative path, which those variables may not.
inline QString userFolder(const char *variable, const QString &belowHome)
{
    QString named = qEnvironmentVariable(variable);
    if (named.isEmpty() || QDir::isRelativePath(named))
        return QDir::homePath() + QLatin1Char('/') + belowHome;
    return named;
}

} // namespace purgely
