#pragma once

#include <QDateTime>
#include <QLocale>

namespace purgely {

// The two ways the date of the last clean-up is written: a clean-up run puts
// a comma before the hour, a finder search does not.
enum class CleanDateStyle
{
    CleanupRun,
    FinderSearch
};

// "Saturday, July 05, 1997, 3:07 pm": full day and month names in the user's
// language, two-digit day, 12-hour clock without a leading zero, and "am" or
// "pm" in lower case whatever the language.
QString formatCleanDate(const QDateTime &when, CleanDateStyle style,
                        const QLocale &locale = QLocale());

} // namespace purgely
