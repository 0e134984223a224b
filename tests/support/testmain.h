#pragma once

#include <QTest>

namespace purgely::test {

// Gives the test process its own settings folder and current folder, both
// temporary, before anything reads a setting; the user's own are never seen.
// Returns the settings folder.
QString isolateProcess();

// Loads the program's English translation, which holds its plural forms
// ("1 entry", "2 entries"), as the program does for an English user.
void installEnglish(QCoreApplication &application);

} // namespace purgely::test

// QTEST_MAIN with the isolation above.
#define PURGELY_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        purgely::test::isolateProcess();                                                           \
        QApplication app(argc, argv);                                                              \
        app.setQuitOnLastWindowClosed(false);                                                      \
        purgely::test::installEnglish(app);                                                        \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

// For tests of the core library, which must not need widgets.
#define PURGELY_CORE_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        purgely::test::isolateProcess();                                                           \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
