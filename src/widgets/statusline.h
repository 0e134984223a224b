#pragma once

#include <QStatusBar>

class QLabel;

namespace purgely {

// A status bar docked along the bottom of a window that shows one simple text.
class StatusLine : public QStatusBar
{
    Q_OBJECT
public:
    StatusLine(const QString &text, int heightTwips, QWidget *window);

    QString text() const;
    void setText(const QString &text);

private:
    QLabel *m_text = nullptr;
};

} // namespace purgely
