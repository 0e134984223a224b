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

// "Saturday, July 05, 1997, 3:07 pm": full day and month names, two-digit
// day, 12-hour clock without a leading zero, and "am" or "pm" in lower case.
// The settings file keeps it in English, which every version reads.
QString formatCleanDate(const QDateTime &when, CleanDateStyle style,
                        const QLocale &locale = QLocale(QLocale::English, QLocale::UnitedStates));

// The stored date as a user of "locale" reads it: the English text itself
// for an English user, the date and time in the locale's long form for
// others; a text that is no stored date (a hand-edited one) as it is.
QString displayedCleanDate(const QString &stored, const QLocale &locale);

} // namespace purgely
