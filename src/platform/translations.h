#pragma once

#include <QString>

class QCoreApplication;
class QLocale;

namespace purgely {

// Installs the program's translation for the user's language (the first of
// the locale's interface languages with a file "purgely_LANGUAGE.qm" in
// "folder") and Qt's own for its standard buttons and dialogs. A language
// without a file is English, the language the texts are written in.
// Returns the language installed, or an empty text for English.
QString installTranslations(QCoreApplication &application, const QString &folder,
                            const QLocale &locale);

} // namespace purgely
