#pragma once

#include <QElapsedTimer>
#include <QWidget>

namespace purgely {

// An invisible spot that counts quick clicks in a row: each click within the
// double-click time of the one before adds one, a slower one starts again.
class ClickArea : public QWidget
{
    Q_OBJECT
public:
    explicit ClickArea(QWidget *parent);

signals:
    // The number of clicks in the current row, this one included.
    void clicked(int clicksInRow);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    QElapsedTimer m_sinceLast;
    int m_clicks = 0;
};

} // namespace purgely
