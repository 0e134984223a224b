#include "sound.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>

namespace purgely {

QtSoundPlayer::~QtSoundPlayer()
{
    qDeleteAll(m_effects);
}

void QtSoundPlayer::play(const QString &fileName)
{
    const QFileInfo file(QDir::current(), fileName);
    if (!file.isFile())
        return;
    const QString path = file.absoluteFilePath();
    QSoundEffect *&effect = m_effects[path];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
    }
    // A sound still playing starts over, as a click should.
    effect->stop();
    effect->play();
}

} // namespace purgely
