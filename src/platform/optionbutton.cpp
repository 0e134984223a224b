/*
 * Paints a radio button piece by piece so that its caption can wrap, while the style still
 * supplies the sizes and draws the indicator. The indicator sits at the left, centred in the
 * height, and the caption takes the remaining width. A click counts anywhere in the rectangle, not
 * just on the indicator or the text.
 */
#include "optionbutton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace purgely {

OptionButton::OptionButton(QWidget *parent) : QRadioButton(parent) {}

OptionButton::OptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent) {}

void OptionButton::paintEvent(QPaintEvent * /*event*/)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The caption is drawn separately below, so the option handed to the style carries no text.
    option.text.clear();

    const int indicatorWidth = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
    const int indicatorHeight =
        style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);

    QStyleOptionButton indicator = option;
    // With a height of 40 and an indicator 16 high, the indicator starts at 12.
    indicator.rect = QRect(0, (height() - indicatorHeight) / 2, indicatorWidth, indicatorHeight);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    // With an indicator 16 wide and a spacing of 6, the caption starts at 22.
    const QRect textRect = rect().adjusted(indicatorWidth + spacing, 0, 0, 0);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap |
                                   Qt::TextShowMnemonic, caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame follows the area the wrapped text takes up, not the whole button, so it must
        // be measured with the same rectangle and wrapping.
        focus.rect = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter |
                                                        Qt::TextWordWrap, caption);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

} // namespace purgely
