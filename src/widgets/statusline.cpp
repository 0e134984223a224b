#include "widgets/statusline.h"

#include "framework/layout.h"

#include <QLabel>

namespace purgely {

StatusLine::StatusLine(const QString &text, int heightTwips, QWidget *window)
    : QStatusBar(window), m_text(new QLabel(text, this))
{
    setSizeGripEnabled(false);
    // What a window puts here may name files and folders: text, never markup.
    m_text->setTextFormat(Qt::PlainText);
    addWidget(m_text, 1);
    const int height = twips(heightTwips);
    setGeometry(0, window->height() - height, window->width(), height);
}

QString StatusLine::text() const
{
    return m_text->text();
}

void StatusLine::setText(const QString &text)
{
    m_text->setText(text);
}

} // namespace purgely
