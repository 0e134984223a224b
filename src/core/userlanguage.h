#pragma once

#include <QDir>
#include <QLocale>
#include <QString>

namespace purgely {

// The locale that sizes, counts and dates are shown in: the user's, as the
// environment gives it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). The bare "C"
// locale is English without a region, so it reads as the source language,
// English (United States), with its digit grouping.
QLocale userLocale();
QLocale userLocale(const QLocale &system);

// The file "name" in the user's language when one is there: for
// "Purgely.rtf" and a German user "Purgely.de_DE.rtf", then "Purgely.de.rtf",
// in the order of the locale's interface languages; else "name" itself. A
// name without a suffix gets the language at its end.
QString localizedFileName(const QDir &folder, const QString &name, const QLocale &locale);

} // namespace purgely
