#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace purgely {

// Draws a window at most about as often as a screen shows frames, for as long
// as the pacer lives. Changes made faster than that (a label rewritten for
// every file a search finds) are gathered and drawn together; nothing is
// lost, only drawn later, and the last state is drawn when the pacer ends.
//
// It holds back only the window's drawing: input is handled as before.
class PaintPacer : public QObject
{
    Q_OBJECT
public:
    explicit PaintPacer(QWidget *window, int frameMs = 33);
    ~PaintPacer() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requestDrawing();

    QWidget *m_window;
    int m_frameMs;
    QElapsedTimer m_sinceDrawn;
    QTimer m_held;
};

} // namespace purgely
