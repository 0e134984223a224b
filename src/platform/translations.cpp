#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace purgely {

namespace {

// The program's own translation for the first of the user's languages that
// has one. English, the language of the sources, ends the search, so that a
// user who puts it before German gets it; its file holds only the plural
// forms ("1 entry", "2 entries").
QString programLanguage(const QLocale &locale, const QString &folder)
{
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString base = language.section(QLatin1Char('_'), 0, 0);
        // Loading falls back from "purgely_de_Latn_DE" to "purgely_de" by itself.
        QTranslator probe;
        if (probe.load(QStringLiteral("purgely_") + language, folder))
            return probe.language();
        if (base == QLatin1String("en"))
            return {};
        // No language at all (LANG=C): English, with its plural forms.
        if (base == QLatin1String("C"))
            return probe.load(QStringLiteral("purgely_en"), folder) ? probe.language() : QString();
    }
    return {};
}

} // namespace

QString installTranslations(QCoreApplication &application, const QString &folder,
                            const QLocale &locale)
{
    QString language = programLanguage(locale, folder);
    if (language.isEmpty())
        return {};
    auto *program = new QTranslator(&application);
    if (!program->load(QStringLiteral("purgely_") + language, folder)) {
        delete program;
        return {};
    }
    // Qt's texts only beside the program's, so that an English program never
    // shows a German "Abbrechen".
    auto *qt = new QTranslator(&application);
    if (qt->load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    QCoreApplication::installTranslator(program);
    return language;
}

} // namespace purgely
