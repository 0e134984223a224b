#include "info/helpwindow.h"

#include "core/userlanguage.h"
#include "framework/appcontext.h"
#include "framework/layout.h"
#include "widgets/richtextbox.h"

#include <QDir>

namespace purgely {

HelpWindow::HelpWindow(AppContext &context) : AppWindow(context.windows, QString::fromLatin1(Name))
{
    placeWindow(this, WindowFrame{Border::FixedSingle}, twipsRect(1155, 1695, 7575, 4560));
    setWindowTitle(tr("Help Files for Purgely"));
    // A viewer: nothing to cancel, so Escape is the way out by keyboard.
    setClosesOnEscape(true);

    // Reaches 15 twips past the right and bottom edges, so that its own
    // border there falls outside the window.
    m_documentBox = placeControl(new RichTextBox(this), "RichTextBox1", 0, 15, 7590, 4575);
    m_documentBox->document()->setDefaultFont(arialFont(8.5));
    m_documentBox->setReadOnly(true);
    m_documentBox->setAccessibleName(tr("Help document"));
}

void HelpWindow::loadWindow()
{
    // The manual in the user's language when it is there, else the English one.
    const QString file =
        localizedFileName(QDir::current(), QString::fromLatin1(DocumentFile), QLocale());
    const Failure failure = m_documentBox->loadFile(file);
    if (failure.failed()) {
        m_documentBox->setPlainText(
            tr("The help document \"%1\" could not be read from %2: %3.")
                .arg(file, QDir::toNativeSeparators(QDir::currentPath()), failure.reason()));
    }
}

} // namespace purgely
