/*
 * Checks that a picture widget draws what Qt's own classes draw from the same resource, without
 * needing Qt's image plugins to read it. Stretched boxes are compared, as images, with a QLabel
 * that scales its contents; an unstretched one is compared with a plain QPixmap. Test slots run in
 * the order they are declared, which the plugin check relies on.
 */
#include "support/testmain.h"
#include "widgets/picturebox.h"
#include "widgets/pictures.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>

using namespace purgely;

namespace {

const QString kSky = QStringLiteral(":/images/clouds.png");

// What a label with scaled contents shows of the picture at this size.
QImage scaledLabelImage(const QString &resource, QSize size)
{
    QLabel label;
    label.setPixmap(QPixmap(resource));
    label.setScaledContents(true);
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.resize(size);
    // grab() renders a widget that was never shown, so the comparisons need no window.
    return label.grab().toImage();
}

} // namespace

class TestPictureBox : public QObject
{
    Q_OBJECT

private slots:
    // First: the comparisons below load the image plugins themselves.
    void readsWithoutImagePlugins();
    void stretchedAsScaledLabel_data();
    void stretchedAsScaledLabel();
    void unstretchedAtOwnSize();
};

void TestPictureBox::readsWithoutImagePlugins()
{
#ifndef Q_OS_LINUX
    QSKIP("the loaded libraries are read from /proc");
#else
    QWidget window;
    auto *box = new PictureBox(QStringLiteral(":/images/items.png"), false, &window);
    auto *sky = new PictureBox(kSky, true, &window);
    sky->resize(66, 44);
    window.setWindowIcon(programIcon());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!box->pixmap().isNull());
    QVERIFY(!sky->pixmap().isNull());

    // This lists the files mapped into the process; Qt loads its image plugins from a folder named
    // imageformats.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("/imageformats/"), "an image plugin was loaded");
#endif
}

void TestPictureBox::stretchedAsScaledLabel_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");

    // The sky's place over the toolbar, 990 x 660 twips.
    QTest::newRow("shrunk") << QSize(66, 44) << QSize(66, 44);
    QTest::newRow("grown") << QSize(700, 500) << QSize(700, 500);
    // Wider but lower than before: a box that scaled its 66 x 44 copy again, not the original
    // picture, would differ from the label.
    QTest::newRow("resized") << QSize(66, 44) << QSize(120, 30);
}

void TestPictureBox::stretchedAsScaledLabel()
{
    QFETCH(QSize, first);
    QFETCH(QSize, then);

    PictureBox box(kSky, true, nullptr);
    box.resize(first);
    QCOMPARE(box.grab().toImage(), scaledLabelImage(kSky, first));
    box.resize(then);
    QCOMPARE(box.grab().toImage(), scaledLabelImage(kSky, then));
    // Only the shown size is kept, not the whole picture.
    QCOMPARE(box.pixmap().size(), then);
}

void TestPictureBox::unstretchedAtOwnSize()
{
    PictureBox box(QStringLiteral(":/images/program-options.png"), false, nullptr);
    QCOMPARE(box.pixmap().toImage(),
             QPixmap(QStringLiteral(":/images/program-options.png")).toImage());
    // Two pictures that both failed to load would compare equal above; the size rules that out.
    QCOMPARE(box.pixmap().size(), QSize(32, 32));
}

PURGELY_TEST_MAIN(TestPictureBox)
#include "tst_picturebox.moc"
