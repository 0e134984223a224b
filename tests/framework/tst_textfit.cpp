/*
 * Runs textMisfits and fitTexts on a small hand-made window in three cases: text that fits, a
 * label too long for its line, and a button caption too wide for its button. Each test builds its
 * own Layout, changes one text, and compares the result with the positions the Layout constructor
 * set. Labels may wrap and push things down, while a narrow button is only reported.
 */
#include "framework/textfit.h"
#include "support/testmain.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <QWidget>

using namespace purgely;

// A window laid out by hand: a label with a button below it and one beside it.
struct Layout
{
    // Declared first because members are initialised in this order and the three controls take its
    // address as parent. It also deletes them when the Layout goes.
    QWidget window;
    QLabel *label = new QLabel(&window);
    QPushButton *below = new QPushButton(QStringLiteral("OK"), &window);
    QPushButton *beside = new QPushButton(QStringLiteral("Go"), &window);

    Layout()
    {
        window.setFixedSize(300, 120);
        label->setGeometry(10, 10, 150, 20);
        below->setGeometry(10, 40, 80, 24);
        // Shares its row with the button below the label, but starts at x 200, past the label's
        // right edge at 160, so a growing label does not push it.
        beside->setGeometry(200, 40, 80, 24);
    }
};

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    void fittingTextChangesNothing();
    void longLabelWrapsAndPushesDown();
    void narrowButtonIsReportedAndLeft();
};

void TestTextFit::fittingTextChangesNothing()
{
    Layout layout;
    layout.label->setText(QStringLiteral("Short"));
    QVERIFY(textMisfits(&layout.window).isEmpty());
    fitTexts(&layout.window);
    QCOMPARE(layout.label->geometry(), QRect(10, 10, 150, 20));
    QCOMPARE(layout.below->geometry(), QRect(10, 40, 80, 24));
    QCOMPARE(layout.window.size(), QSize(300, 120));
    QVERIFY(!layout.label->wordWrap());
}

void TestTextFit::longLabelWrapsAndPushesDown()
{
    Layout layout;
    layout.label->setText(
        QStringLiteral("Ein deutlich längerer Text, der in eine Zeile nicht passt"));
    const QList<TextMisfit> before = textMisfits(&layout.window);
    QCOMPARE(before.size(), 1);
    QCOMPARE(before.front().control, layout.label);

    fitTexts(&layout.window);
    QVERIFY(textMisfits(&layout.window).isEmpty());
    QVERIFY(layout.label->wordWrap());
    QCOMPARE(layout.label->width(), 150);
    // 20 is the label's height from Layout. Were it to wrap to 50, grown would be 30, the button
    // below would sit at y 70 and the window would be 150 high.
    const int grown = layout.label->height() - 20;
    QVERIFY(grown > 0);
    // What lies below moves down as far; what lies beside stays; the fixed
    // window grows by what its lowest control moved.
    QCOMPARE(layout.below->geometry(), QRect(10, 40 + grown, 80, 24));
    QCOMPARE(layout.beside->geometry(), QRect(200, 40, 80, 24));
    QCOMPARE(layout.window.size(), QSize(300, 120 + grown));
}

void TestTextFit::narrowButtonIsReportedAndLeft()
{
    Layout layout;
    layout.below->setText(QStringLiteral("&Rechercher les fichiers"));
    const QList<TextMisfit> misfits = textMisfits(&layout.window);
    QCOMPARE(misfits.size(), 1);
    QCOMPARE(misfits.front().control, layout.below);
    QVERIFY(misfits.front().needed.width() > misfits.front().room.width());
    fitTexts(&layout.window);
    QCOMPARE(layout.below->geometry(), QRect(10, 40, 80, 24));
}

PURGELY_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
