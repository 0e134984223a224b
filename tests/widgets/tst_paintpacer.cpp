#include "support/testmain.h"
#include "widgets/paintpacer.h"

#include <QElapsedTimer>
#include <QLabel>

using namespace purgely;

namespace {

class CountingLabel : public QLabel
{
public:
    using QLabel::QLabel;
    int paints = 0;
    QString paintedText;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        paintedText = text();
        QLabel::paintEvent(event);
    }
};

} // namespace

class TestPaintPacer : public QObject
{
    Q_OBJECT

private slots:
    void drawsAtMostOncePerFrame();
};

void TestPaintPacer::drawsAtMostOncePerFrame()
{
    QWidget window;
    auto *label = new CountingLabel(QStringLiteral("0"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    label->paints = 0;

    const int frameMs = 33;
    const int changes = 300;
    QElapsedTimer clock;
    {
        const PaintPacer pacer(&window, frameMs);
        clock.start();
        for (int i = 1; i <= changes; ++i) {
            label->setText(QString::number(i));
            QCoreApplication::processEvents(); // a search's turn per folder
        }
    }
    // One drawing may start each frame, and one more is owed for the last
    // change; without the pacer every change is drawn.
    const qint64 frames = clock.elapsed() / frameMs + 1;
    QVERIFY2(label->paints <= frames + 1,
             qPrintable(QStringLiteral("%1 paints in %2 frames").arg(label->paints).arg(frames)));
    QVERIFY(label->paints < changes);
    // Nothing is lost: the last state is drawn once the pacer has gone.
    QTRY_COMPARE(label->paintedText, QString::number(changes));
}

PURGELY_TEST_MAIN(TestPaintPacer)
#include "tst_paintpacer.moc"
