#pragma once

#include "framework/textfit.h"

#include <QCheckBox>
#include <QRadioButton>

namespace purgely {

// Check boxes and option buttons whose caption wraps onto more lines within
// the control's width and is centred in its height, as the fixed layouts
// with long captions need. Clicking anywhere on the control works it.

class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent) : QRadioButton(parent) { markWrapping(); }
    OptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
    {
        markWrapping();
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The text fitting measures the caption wrapped, as it is drawn.
    void markWrapping() { setProperty(WrapsTextProperty, true); }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent) : QCheckBox(parent) { markWrapping(); }
    CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) { markWrapping(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The text fitting measures the caption wrapped, as it is drawn.
    void markWrapping() { setProperty(WrapsTextProperty, true); }
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace purgely
