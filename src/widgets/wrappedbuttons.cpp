/*
 * Paints option buttons and check boxes whose captions wrap. Each paint handler fills a style
 * option from the button's present state, then passes it to one shared routine together with the
 * style element and metrics for its kind.
 */
#include "widgets/wrappedbuttons.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace purgely {

namespace {

// What to ask the style for, not the sizes themselves: those are looked up at each paint and so
// follow the style in use.
struct IndicatorKind
{
    QStyle::PrimitiveElement element;
    QStyle::PixelMetric width;
    QStyle::PixelMetric height;
    QStyle::PixelMetric spacing;
};

constexpr IndicatorKind kRadio{QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth,
                               QStyle::PM_ExclusiveIndicatorHeight,
                               QStyle::PM_RadioButtonLabelSpacing};
constexpr IndicatorKind kCheck{QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth,
                               QStyle::PM_IndicatorHeight, QStyle::PM_CheckBoxLabelSpacing};

// Draws the indicator at the left, vertically centred, and the caption
// wrapped in the rest of the control.
void paintWrapped(QAbstractButton *button, QStyleOptionButton option, const IndicatorKind &kind)
{
    QStylePainter painter(button);
    // The caption is kept aside and removed from the option, which from here on describes the
    // indicator alone.
    const QString caption = option.text;
    option.text.clear();
    const QStyle *style = button->style();
    const int width = style->pixelMetric(kind.width, &option, button);
    const int height = style->pixelMetric(kind.height, &option, button);
    const int spacing = style->pixelMetric(kind.spacing, &option, button);

    // In a control 40 pixels high, an indicator of 16 starts at (40 - 16) / 2 = 12.
    option.rect = QRect(0, (button->height() - height) / 2, width, height);
    painter.drawPrimitive(kind.element, option);

    const QRect textRect = button->rect().adjusted(width + spacing, 0, 0, 0);
    constexpr int flags =
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
    // The Active colours serve in an inactive window too; only disabling the button changes the
    // group.
    painter.setPen(button->palette().color(
        button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(textRect, flags, caption);
    if (button->hasFocus() && !caption.isEmpty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(button);
        // Measured with the same rectangle and flags as the drawing, so that the frame surrounds
        // the lines as they wrapped. Change both together.
        focus.rect = painter.boundingRect(textRect, flags, caption).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace

void OptionButton::paintEvent(QPaintEvent * /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    paintWrapped(this, option, kRadio);
}

void CheckBox::paintEvent(QPaintEvent * /*event*/)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    paintWrapped(this, option, kCheck);
}

} // namespace purgely
