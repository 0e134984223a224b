/*
 * Writes the date of a clean-up as text and turns stored text back into a date for display. The
 * reading patterns mirror the two written styles, so a change to the format here needs the same
 * change in them.
 */
#include "core/cleandate.h"

namespace purgely {

QString formatCleanDate(const QDateTime &when, CleanDateStyle style, const QLocale &locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // Hours 0 and 12 both leave remainder 0 and show as 12; 15 shows as 3.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1, %2 %3, %4%5 %6:%7 %8")
        .arg(locale.dayName(date.dayOfWeek(), QLocale::LongFormat),
             locale.monthName(date.month(), QLocale::LongFormat),
             QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0')),
             QString::number(date.year()),
             style == CleanDateStyle::CleanupRun ? QStringLiteral(",") : QString(),
             QString::number(hour12),
             QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')),
             time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QString displayedCleanDate(const QString &stored, const QLocale &locale)
{
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return stored;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The first pattern has the comma of a clean-up run before the hour, the second the finder
    // search's form without it.
    for (const char *pattern : {"dddd, MMMM dd, yyyy, h:mm ap", "dddd, MMMM dd, yyyy h:mm ap"}) {
        // Parsed with English names whatever the reader's locale, because the text is stored in
        // English.
        const QDateTime when = english.toDateTime(stored.trimmed(), QString::fromLatin1(pattern));
        if (when.isValid()) {
            return locale.toString(when.date(), QLocale::LongFormat) + QStringLiteral(", ") +
                   locale.toString(when.time(), QLocale::ShortFormat);
        }
    }
    return stored;
}

} // namespace purgely
