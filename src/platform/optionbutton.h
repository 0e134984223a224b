#pragma once

#include <QRadioButton>

namespace purgely {

// An option button whose caption wraps onto more lines within its width and
// is centred in its height, as option buttons with long captions need.
// Clicking anywhere on it selects it.
class OptionButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit OptionButton(QWidget *parent);
    OptionButton(const QString &text, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};

} // namespace purgely
