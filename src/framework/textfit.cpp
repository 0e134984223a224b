/*
 * Finds texts too large for the room their controls give them and makes room by growing controls
 * downwards. textMisfits() walks the shown controls of a window, measures each by its kind and
 * reports those whose text needs more width or height than there is, changing nothing. fitTexts()
 * takes that list, turns on wrapping for labels, measures again and hands the missing height to
 * growDown(), which pushes neighbours down and enlarges the parents. AppWindow calls it after each
 * non-spontaneous show; a text that already fits is left alone, and nothing here shrinks a control
 * again.
 */
#include "framework/textfit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <optional>

namespace purgely {

namespace {

// Stands for "no limit" in a measuring rectangle; a quarter of the int range leaves headroom for
// sums of edges and sizes.
constexpr int kUnbounded = INT_MAX / 4;

struct Measure
{
    QString text;
    QSize needed;
    QSize room;
};

bool fits(const Measure &measure)
{
    return measure.needed.width() <= measure.room.width() &&
           measure.needed.height() <= measure.room.height();
}

std::optional<Measure> measureLabel(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return std::nullopt;
    // Font metrics would count the markup as text, so rich text is not measured and never
    // reported.
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    if (rich)
        return std::nullopt;
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    int flags = Qt::TextExpandTabs;
    if (label->wordWrap())
        flags |= Qt::TextWordWrap;
    // QLabel treats "&" as an access key mark only when it has a buddy; otherwise the character is
    // drawn and takes up width.
    if (label->buddy())
        flags |= Qt::TextShowMnemonic;
    // With wrapping, the width is bounded and excess text shows up as height, except for a word
    // wider than the room, which still exceeds the width. Without it, excess shows up as width.
    const QRect bounds = label->fontMetrics().boundingRect(
        QRect(0, 0, label->wordWrap() ? room.width() : kUnbounded, kUnbounded), flags, text);
    return Measure{text, bounds.size(), room.size()};
}

std::optional<Measure> measureButton(const QAbstractButton *button)
{
    const QString text = button->text();
    if (text.isEmpty())
        return std::nullopt;
    const QFontMetrics metrics = button->fontMetrics();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    const QStyle *style = button->style();
    const bool check = qobject_cast<const QCheckBox *>(button) != nullptr;
    const bool radio = qobject_cast<const QRadioButton *>(button) != nullptr;
    if (button->property(WrapsTextProperty).toBool()) {
        const QStyle::PixelMetric width =
            radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth;
        const QStyle::PixelMetric spacing =
            radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing;
        // The text gets what the indicator and its gap leave: a button 200 wide with a 13 pixel
        // indicator and a gap of 6 wraps its text at 181.
        const int textWidth = button->width() - style->pixelMetric(width, &option, button) -
                              style->pixelMetric(spacing, &option, button);
        const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidth, kUnbounded),
                                                  Qt::TextWordWrap | Qt::TextShowMnemonic, text);
        return Measure{text, bounds.size(), QSize(textWidth, button->height())};
    }
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (check)
        contents = QStyle::SE_CheckBoxContents;
    else if (radio)
        contents = QStyle::SE_RadioButtonContents;
    option.rect = button->rect();
    const QRect room = style->subElementRect(contents, &option, button);
    return Measure{text, metrics.size(Qt::TextShowMnemonic, text), room.size()};
}

// Only the width can fail here, as both heights are the same. A title starting at 9 and 100 wide
// ends at right() 108 and needs 109, too much for a box 100 wide.
std::optional<Measure> measureGroupTitle(const QGroupBox *box)
{
    if (box->title().isEmpty())
        return std::nullopt;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    const QRect label =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The title's own place reaches as far as its text; it must end inside the box.
    return Measure{box->title(), QSize(label.right() + 1, label.height()),
                   QSize(box->width(), label.height())};
}

std::optional<Measure> measure(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return measureLabel(label);
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return measureButton(button);
    if (const auto *box = qobject_cast<const QGroupBox *>(control))
        return measureGroupTitle(box);
    return std::nullopt;
}

// Controls placed by a layout get their room from it.
bool placedByLayout(const QWidget *control)
{
    const QWidget *parent = control->parentWidget();
    return parent && parent->layout() && parent->layout()->indexOf(control) >= 0;
}

QList<QWidget *> shownControls(const QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // isVisibleTo() ignores whether the window itself is on screen, but leaves out controls
        // inside a hidden container.
        if (!control->isWindow() && control->isVisibleTo(window))
            controls.append(control);
    }
    return controls;
}

int lowestChildBottom(const QWidget *parent)
{
    int bottom = 0;
    for (const QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->isHidden())
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    }
    return bottom;
}

bool isScrolledContent(const QWidget *widget)
{
    const QWidget *viewport = widget->parentWidget();
    // A QScrollArea keeps its widget inside a viewport, so the area is the grandparent of the
    // content.
    const auto *scroll =
        viewport ? qobject_cast<const QScrollArea *>(viewport->parentWidget()) : nullptr;
    return scroll && scroll->widget() == widget;
}

// Grows the control downwards by "extra" pixels; what lies below it in its
// parent, across its width, moves down as far, and the parent grows by what
// its lowest child moved.
void growDown(QWidget *control, int extra)
{
    QWidget *parent = control->parentWidget();
    const QRect before = control->geometry();
    // Taken before anything moves, since the parent grows only by the difference. If a taller
    // neighbour already reaches further down, that difference is 0 and the parent keeps its size.
    const int lowestBefore = parent ? lowestChildBottom(parent) : 0;
    control->resize(before.width(), before.height() + extra);
    if (!parent)
        return;
    for (QWidget *sibling : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect place = sibling->geometry();
        // Compared with the old place: a control at top 10, height 20 has bottom() 29, so a
        // sibling at 30 is below it and moves, while one at 29 overlaps and stays.
        const bool below = place.top() > before.bottom() && place.left() <= before.right() &&
                           place.right() >= before.left();
        if (sibling != control && !sibling->isWindow() && below)
            sibling->move(place.x(), place.y() + extra);
    }
    const int grown = lowestChildBottom(parent) - lowestBefore;
    if (grown <= 0)
        return;
    // What a scroll area holds grows within it: the window around it was
    // made to fit the screen and stays so.
    if (isScrolledContent(parent)) {
        parent->resize(parent->width(), parent->height() + grown);
        return;
    }
    if (!parent->isWindow()) {
        // A container inside the window grows like a control, pushing down its own siblings, and
        // so on up to the window or a scrolled content.
        growDown(parent, grown);
    } else if (parent->minimumHeight() == parent->maximumHeight()) {
        // A plain resize would be held back by the equal minimum and maximum that setFixedSize()
        // leaves.
        parent->setFixedHeight(parent->height() + grown);
    } else {
        parent->resize(parent->width(), parent->height() + grown);
    }
}

} // namespace

QList<TextMisfit> textMisfits(const QWidget *window)
{
    QList<TextMisfit> misfits;
    for (QWidget *control : shownControls(window)) {
        if (placedByLayout(control))
            continue;
        const std::optional<Measure> found = measure(control);
        if (found && !fits(*found))
            misfits.append({control, found->text, found->needed, found->room});
    }
    return misfits;
}

void fitTexts(QWidget *window)
{
    for (const TextMisfit &misfit : textMisfits(window)) {
        QWidget *control = misfit.control;
        if (auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap())
            label->setWordWrap(true);
        const bool grows =
            qobject_cast<QLabel *>(control) || control->property(WrapsTextProperty).toBool();
        // Measured afresh, because wrapping changes the size needed and growing an earlier misfit
        // may have resized this control.
        const std::optional<Measure> now = measure(control);
        // More height cannot help a text that is still too wide, such as one long word. Plain
        // buttons and group titles are also left as they are.
        if (!grows || !now || now->needed.width() > now->room.width())
            continue;
        const int extra = now->needed.height() - now->room.height();
        if (extra > 0)
            growDown(control, extra);
    }
}

} // namespace purgely
