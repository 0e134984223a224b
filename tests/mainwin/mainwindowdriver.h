#pragma once

#include "mainwin/mainwindow.h"
#include "support/testapp.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

namespace purgely::test {

// Works the main window's controls by their names, as a user would see them,
// for the tests of the main window, its toolbar and the clean-up run.

inline MainWindow *openMain(TestApp &app)
{
    app.windows.show(QString::fromLatin1(MainWindow::Name));
    return app.loaded<MainWindow>();
}

// Check1 to Check9.
inline QCheckBox *itemBox(const MainWindow *main, int number)
{
    return main->findChild<QCheckBox *>(QStringLiteral("Check%1").arg(number));
}

// Option1 delete all, Option2 selected items, Option3 search drives.
inline QRadioButton *modeButton(const MainWindow *main, int number)
{
    return main->findChild<QRadioButton *>(QStringLiteral("Option%1").arg(number));
}

inline void tickItems(const MainWindow *main, const QList<int> &numbers)
{
    for (int number : numbers)
        itemBox(main, number)->setChecked(true);
}

// The nine ticks as a text of "0" and "1", item 1 first.
inline QString ticks(const MainWindow *main)
{
    QString text;
    for (int number = 1; number <= 9; ++number)
        text += itemBox(main, number)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

inline QString enabledBoxes(const MainWindow *main)
{
    QString text;
    for (int number = 1; number <= 9; ++number)
        text += itemBox(main, number)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace purgely::test
