#include "core/userlanguage.h"

#include <QFileInfo>
#include <QStringList>

namespace purgely {

QLocale userLocale()
{
    return userLocale(QLocale::system());
}

QLocale userLocale(const QLocale &system)
{
    if (system.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return system;
}

QString localizedFileName(const QDir &folder, const QString &name, const QLocale &locale)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? name : name.left(dot);
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    QStringList tried;
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "de_AT" first, then "de": a manual for a region, else for the
        // language. The list may name the script too ("de-Latn-AT").
        const QString region = QLocale(language).name();
        for (const QString &candidate :
             {language, region, language.section(QLatin1Char('_'), 0, 0)}) {
            // English is the file without a language in its name.
            if (candidate.isEmpty() || candidate == QLatin1String("C") ||
                candidate.startsWith(QLatin1String("en")) || tried.contains(candidate))
                continue;
            tried.append(candidate);
            QString file = stem + QLatin1Char('.') + candidate + suffix;
            if (QFileInfo(folder.filePath(file)).isFile())
                return file;
        }
    }
    return name;
}

} // namespace purgely
