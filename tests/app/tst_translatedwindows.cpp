/*
 * Runs the program's windows under English, German and French and checks what the user reads: that
 * captions fit, that dates are shown in the language, and that counts get their plural form.
 * Translators and the default locale belong to the whole process, so the tests share them, and a
 * language must be in force before the TestApp and its windows are made. The settings, by
 * contrast, are checked to keep their English date text whatever the language.
 */
#include "core/cleanitem.h"
#include "framework/appwindow.h"
#include "framework/textfit.h"
#include "framework/windownames.h"
#include "framework/windowroles.h"
#include "platform/translations.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QTranslator>
#include <QtTest>

using namespace purgely;

// Every window, in each language the program ships, shown offscreen: no text
// may be cut or run out of its control, measured with the control's own font
// against its room, the item names' translated defaults among them.
class TranslatedWindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void textsFit_data();
    void textsFit();
    void cleanDateKeepsEnglishInTheSettings();
    void englishPluralsWithoutALanguage_data();
    void englishPluralsWithoutALanguage();

private:
    void useLanguage(const QString &language);
};

// Switches the whole process to one language, given as the code that installTranslations() must
// report back, such as "de".
void TranslatedWindowsTest::useLanguage(const QString &language)
{
    // Qt asks the translators still installed when the newest has no entry. The English file holds
    // only plural forms, so a German one left behind would go on supplying German captions.
    for (QTranslator *installed : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QLocale locale(language);
    // Translators do not change how a default QLocale writes dates and numbers; that needs this
    // call.
    QLocale::setDefault(locale);
    const QString folder =
        qEnvironmentVariable("PURGELY_RUN_DIR") + QStringLiteral("/translations");
    QCOMPARE(installTranslations(*qApp, folder, locale), language);
}

void TranslatedWindowsTest::textsFit_data()
{
    QTest::addColumn<QString>("language");
    // The title expected on the main window's Frame1. It differs in each row, so it shows which
    // language took hold.
    QTest::addColumn<QString>("itemFrame");
    QTest::newRow("English") << "en"
                             << "Purgely Options";
    QTest::newRow("German") << "de"
                            << "Purgely-Optionen";
    QTest::newRow("French") << "fr"
                            << "Options de Purgely";
}

void TranslatedWindowsTest::textsFit()
{
    QFETCH(QString, language);
    QFETCH(QString, itemFrame);
    useLanguage(language);
    test::TestApp app;
    // The password prompt stays only while a password is asked for; the
    // preview's message names a script that is missing.
    app.store(QStringLiteral("PasswordProt"), QStringLiteral("1"));
    app.store(QStringLiteral("Password"), QStringLiteral("secret"));
    const char *names[] = {WindowName::Main,     WindowName::Options,      WindowName::Password,
                           WindowName::Progress, WindowName::TempFinder,   WindowName::About,
                           WindowName::Help,     WindowName::EnterPassword};
    for (const char *name : names) {
        app.windows.show(QString::fromLatin1(name));
        AppWindow *window = app.windows.loadedWindow(QString::fromLatin1(name));
        // The measuring loop below passes over hidden windows, so one that failed to show would
        // otherwise count as fitting.
        QVERIFY2(window && window->isVisible(), name);
    }
    showItemPreview(app.windows, cleanItems().front(), QStringLiteral("Netscape"));
    // The translation is in force: else English would be measured three times.
    auto *main = app.windows.loadedWindow(QString::fromLatin1(WindowName::Main));
    QVERIFY(main->findChild<QWidget *>(QStringLiteral("Frame1")));
    QCOMPARE(main->findChild<QGroupBox *>(QStringLiteral("Frame1"))->title(), itemFrame);

    // Misfits are gathered over all visible windows and reported together, so that one run lists
    // every caption to shorten. An entry ending "needs 120x17, has 100x17" is 20 too wide.
    QStringList cut;
    for (const QString &name : app.windows.loadedWindows()) {
        AppWindow *window = app.windows.loadedWindow(name);
        if (!window->isVisible())
            continue;
        for (const TextMisfit &misfit : textMisfits(window)) {
            cut.append(QStringLiteral("%1/%2 \"%3\": needs %4x%5, has %6x%7")
                           .arg(name, misfit.control->objectName(), misfit.text)
                           .arg(misfit.needed.width())
                           .arg(misfit.needed.height())
                           .arg(misfit.room.width())
                           .arg(misfit.room.height()));
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    app.windows.unload(QString::fromLatin1(WindowName::Main));
    // A failed check returns before this line, so the tests also clear the old translators
    // themselves before they begin.
    useLanguage(QStringLiteral("en"));
}

void TranslatedWindowsTest::cleanDateKeepsEnglishInTheSettings()
{
    useLanguage(QStringLiteral("de"));
    test::TestApp app;
    // The stored English text is parsed and written anew for the label: 3:07 pm becomes 15:07. The
    // text recorded below has no comma before its time and must be read as well.
    app.store(QStringLiteral("CleanDate"), QStringLiteral("Saturday, July 05, 1997, 3:07 pm"));
    app.windows.show(QString::fromLatin1(WindowName::Main));
    auto *label = app.windows.loadedWindow(QString::fromLatin1(WindowName::Main))
                      ->findChild<QLabel *>(QStringLiteral("Label6"));
    QCOMPARE(label->text(), QStringLiteral("Samstag, 5. Juli 1997, 15:07"));
    recordCleanDate(app.windows, app.settings, QStringLiteral("Sunday, July 06, 1997 9:00 am"));
    // The store gets the English text exactly as passed, while the label beside it turns German.
    QCOMPARE(app.stored(QStringLiteral("CleanDate")),
             QStringLiteral("Sunday, July 06, 1997 9:00 am"));
    QCOMPARE(label->text(), QStringLiteral("Sonntag, 6. Juli 1997, 09:00"));
    app.windows.unload(QString::fromLatin1(WindowName::Main));
    useLanguage(QStringLiteral("en"));
}

void TranslatedWindowsTest::englishPluralsWithoutALanguage_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QStringLiteral("en_GB"));
    // LANG=C or none at all, as in a bare session or a service.
    QTest::newRow("C") << QLocale::c();
}

// The English file holds only the plural forms: without it one entry would
// be "1 entries".
void TranslatedWindowsTest::englishPluralsWithoutALanguage()
{
    QFETCH(QLocale, locale);
    // useLanguage() does not serve here: it expects back the very name it was given, whereas en_GB
    // and C must both yield "en".
    for (QTranslator *installed : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString folder =
        qEnvironmentVariable("PURGELY_RUN_DIR") + QStringLiteral("/translations");
    QCOMPARE(installTranslations(*qApp, folder, locale), QStringLiteral("en"));
    QCOMPARE(QCoreApplication::translate("purgely::PreviewWindow", "%Ln entries", nullptr, 1),
             QStringLiteral("1 entry"));
    useLanguage(QStringLiteral("en"));
}

PURGELY_TEST_MAIN(TranslatedWindowsTest)
#include "tst_translatedwindows.moc"
