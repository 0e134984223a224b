#pragma once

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
    explicit OptionButton(QWidget *parent) : QRadioButton(parent) {}
    OptionButton(const QString &text, QWidget *parent) : QRadioButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class CheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit CheckBox(QWidget *parent) : QCheckBox(parent) {}
    CheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

} // namespace purgely
