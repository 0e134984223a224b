// Toolbar buttons: a colour face (raised, bevelled) and a flat grey face per button.

#include "artwork.h"
#include "painting.h"
#include "shapes.h"
#include "writer.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <stdexcept>

namespace artwork {
namespace {

// Each row of kButtons becomes two PNG files, a colour face and a grey one. The symbol and label
// are first painted once on a transparent layer, then laid over a plain kFace background, so both
// faces carry the same artwork in the same place. Only the colour face gets a bevel. Symbol
// painters work in their own 24 x 24 coordinates and know nothing of the button's size;
// artworkLayer() moves the origin for them.
constexpr int kSymbolSize = 24; // symbols are painted into a 24 x 24 box
constexpr int kSymbolTop = 3;
constexpr int kLabelPixelSize = 10;
constexpr int kLabelBottomMargin = 3;

using SymbolPainter = void (*)(QPainter &);

// The stem names the output files and the label is the painted text, so the two may differ, as in
// "advanced" and "Options". Both are read as Latin-1. Two rows with one stem would write to the
// same files.
struct ToolButton
{
    const char *stem;
    QSize size;
    const char *label;
    SymbolPainter symbol;
};

void exitSymbol(QPainter &p)
{
    // The gradient starts up and left of the disc's centre at (12, 12), which puts the highlight
    // there. The far rim is 5 + 10.5 = 15.5 away, so the darkest stop, at 15, is reached only at
    // the lower right.
    QRadialGradient red(QPointF(9.0, 8.0), 15.0);
    red.setColorAt(0.0, QColor(255, 120, 105));
    red.setColorAt(0.6, QColor(215, 20, 10));
    red.setColorAt(1.0, QColor(150, 0, 0));
    p.setPen(outlinePen(QColor(100, 0, 0)));
    p.setBrush(red);
    p.drawEllipse(QRectF(1.5, 1.5, 21.0, 21.0));

    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7.5, 7.5), QPointF(16.5, 16.5));
    p.drawLine(QPointF(16.5, 7.5), QPointF(7.5, 16.5));
}

void continueSymbol(QPainter &p)
{
    shapes::page(p, QRectF(1.5, 0.5, 15.0, 20.0), 5.0, 1.0);
    shapes::textLines(p, QPointF(4.0, 7.0), 8.0, 3.0, 3, 1.0, QColor(120, 120, 140));
    const QColor green(30, 170, 40);
    const QColor darkGreen(0, 80, 0);
    shapes::arrowRight(p, QRectF(8.5, 8.5, 13.0, 8.0), green, darkGreen, 1.0);
    shapes::arrowRight(p, QRectF(10.5, 15.5, 13.0, 8.0), green, darkGreen, 1.0);
}

void optionsSymbol(QPainter &p)
{
    shapes::folder(p, QRectF(1.5, 3.5, 21.0, 17.0), 1.0);
}

void aboutSymbol(QPainter &p)
{
    shapes::globe(p, QPointF(9.5, 9.5), 8.5, 1.0);

    const QPointF lens(14.0, 14.0);
    // The handle goes first, so that the lens ring covers its round inner end.
    p.setPen(QPen(QColor(50, 50, 60), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 18.5), QPointF(22.0, 22.0));
    p.setPen(QPen(QColor(40, 40, 50), 2.0));
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawEllipse(lens, 5.5, 5.5);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock: this glint runs
    // from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(lens.x() - 3.5, lens.y() - 3.5, 7.0, 7.0), 100 * 16, 70 * 16);
}

void helpSymbol(QPainter &p)
{
    QPainterPath mark;
    mark.addText(QPointF(0.0, 0.0), uiFont(28, QFont::Bold), QStringLiteral("?"));
    const QRectF bounds = mark.boundingRect();
    // Glyph metrics vary with the font, so the outline's measured bounds, not its baseline, are
    // centred on (12, 12).
    mark.translate(QPointF(kSymbolSize / 2.0, kSymbolSize / 2.0) - bounds.center());

    p.setPen(Qt::NoPen);
    p.setBrush(kShadow);
    p.drawPath(mark.translated(1.5, 1.5));

    QLinearGradient blue(QPointF(0.0, 0.0), QPointF(0.0, kSymbolSize));
    blue.setColorAt(0.0, QColor(90, 140, 255));
    blue.setColorAt(1.0, QColor(0, 40, 190));
    p.setPen(outlinePen(QColor(0, 20, 100)));
    p.setBrush(blue);
    p.drawPath(mark);
}

void checkSymbol(QPainter &p)
{
    QPainterPath tick;
    tick.moveTo(4.0, 12.5);
    tick.lineTo(9.5, 18.0);
    tick.lineTo(20.0, 5.5);
    shapes::doubleStroke(p, tick, 3.5, QColor(40, 190, 40), QColor(0, 90, 0), 1.0);
}

void uncheckSymbol(QPainter &p)
{
    QPainterPath cross;
    // The second moveTo() starts a new subpath, so one call strokes both bars without joining
    // them.
    cross.moveTo(5.5, 5.5);
    cross.lineTo(18.5, 18.5);
    cross.moveTo(18.5, 5.5);
    cross.lineTo(5.5, 18.5);
    shapes::doubleStroke(p, cross, 3.5, QColor(225, 30, 30), QColor(110, 0, 0), 1.0);
}

const ToolButton kButtons[] = {
    {"exit", {50, 44}, "Exit", exitSymbol},
    {"continue", {50, 44}, "Continue", continueSymbol},
    {"advanced", {50, 44}, "Options", optionsSymbol},
    {"about", {50, 44}, "About", aboutSymbol},
    {"help", {50, 44}, "Help", helpSymbol},
    {"check", {60, 44}, "Check All", checkSymbol},
    {"uncheck", {60, 44}, "Uncheck All", uncheckSymbol},
};

// Symbol and label on a transparent layer; both faces are built from it.
QImage artworkLayer(const ToolButton &button)
{
    QImage layer = canvas(button.size);
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);

    p.save();
    // A 50 pixel button puts the symbol at x = 13, a 60 pixel one at x = 18. The restore below
    // undoes this shift and the painter's pen and brush changes before the label is placed.
    p.translate((button.size.width() - kSymbolSize) / 2, kSymbolTop);
    button.symbol(p);
    p.restore();

    const QFont font = uiFont(kLabelPixelSize);
    const QFontMetrics metrics(font);
    const QString label = QString::fromLatin1(button.label);
    // A label may take the width less 6, so 44 of 50 pixels. A wider one stops the run before this
    // button's files are written; those of earlier buttons stay.
    if (metrics.horizontalAdvance(label) > button.size.width() - 6)
        throw std::runtime_error(std::string("label does not fit: ") + button.label);
    const int baseline = button.size.height() - kLabelBottomMargin - metrics.descent();
    const int x = (button.size.width() - metrics.horizontalAdvance(label)) / 2;
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPoint(x, baseline), label);
    return layer;
}

QImage colourFace(const ToolButton &button, const QImage &layer)
{
    QImage face = canvas(button.size, kFace);
    QPainter p(&face);
    drawBevel(p, face.rect());
    p.drawImage(0, 0, layer);
    return face;
}

QImage greyFace(const ToolButton &button, const QImage &layer)
{
    QImage face = canvas(button.size, kFace);
    QPainter p(&face);
    p.drawImage(0, 0, greyscale(layer, 0.85));
    // Painting must be finished before the face is read again.
    p.end();
    return greyscale(face); // settles blending rounding: every pixel r == g == b
}

} // namespace

void writeToolbar(Writer &writer)
{
    for (const ToolButton &button : kButtons) {
        const QImage layer = artworkLayer(button);
        const QString stem = QStringLiteral("images/toolbar/") + QString::fromLatin1(button.stem);
        writer.image(stem + QStringLiteral(".png"),
                     colourFace(button, layer).convertToFormat(QImage::Format_RGB32));
        writer.image(stem + QStringLiteral("_bw.png"),
                     greyFace(button, layer).convertToFormat(QImage::Format_RGB32));
    }
}

} // namespace artwork
