/*
 * Resolves a sound's name against the current folder and hands existing files to a backend created
 * on first use.
 */
#include "platform/sound.h"

#include "platform/sound_p.h"

#include <QDir>
#include <QFileInfo>

namespace purgely {

// Defined here because unique_ptr needs Backend complete to delete it.
SystemSoundPlayer::SystemSoundPlayer() = default;
SystemSoundPlayer::~SystemSoundPlayer() = default;

void SystemSoundPlayer::play(const QString &fileName)
{
    const QFileInfo file(QDir::current(), fileName);
    if (!file.isFile())
        return;
    if (!m_backend)
        m_backend = std::make_unique<Backend>();
    m_backend->play(file.absoluteFilePath());
}

} // namespace purgely
