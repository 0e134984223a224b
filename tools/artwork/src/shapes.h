#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

// Motifs shared by the toolbar symbols, the icons and the splash picture.
// Every function paints in the painter's current coordinates; `line` is the
// outline width in those coordinates, so one motif serves any pixel size.
namespace artwork::shapes {

// A sheet of paper with a folded top-right corner.
void page(QPainter &p, const QRectF &rect, qreal fold, qreal line);

// Ragged "lines of text": `count` bars spaced `step` apart starting at `first`.
void textLines(QPainter &p, QPointF first, qreal width, qreal step, int count, qreal thickness,
               const QColor &colour);

// A yellow manila folder, slightly open.
void folder(QPainter &p, const QRectF &rect, qreal line);

// A toothed gear with a hole in the middle.
void gear(QPainter &p, QPointF centre, qreal radius, int teeth, const QColor &light,
          const QColor &dark, qreal line);

// A block arrow pointing right that fills `box`.
void arrowRight(QPainter &p, const QRectF &box, const QColor &light, const QColor &dark,
                qreal line);

// A four-pointed glint.
void sparkle(QPainter &p, QPointF centre, qreal radius, const QColor &colour);

// A blue globe with green land.
void globe(QPainter &p, QPointF centre, qreal radius, qreal line);

// A broom from the top of its handle to the tip of its bristles.
void broom(QPainter &p, QPointF handleTop, QPointF bristleTip, qreal bristleWidth, qreal line);

// A filing cabinet with three drawers.
void cabinet(QPainter &p, const QRectF &rect, qreal line);

// A 3.5" diskette seen from the front.
void diskette(QPainter &p, const QRectF &rect, const QColor &body, qreal line);

// A path stroked twice: a dark rim `line` wider on each side, then the light core.
void doubleStroke(QPainter &p, const QPainterPath &path, qreal width, const QColor &light,
                  const QColor &dark, qreal line);

} // namespace artwork::shapes
