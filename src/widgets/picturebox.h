#pragma once

#include <QLabel>

namespace purgely {

// A picture control: shows a stored bitmap at its own size or stretched, and
// reports clicks and pointer movement over itself. It never takes the focus.
class PictureBox : public QLabel
{
    Q_OBJECT
public:
    PictureBox(const QString &resource, bool stretch, QWidget *parent);

signals:
    void clicked();
    void pointerMoved();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void stretchToSize();

    QString m_resource;
    bool m_stretch;
};

} // namespace purgely
