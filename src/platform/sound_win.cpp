#include "platform/sound_p.h"

#include <windows.h>

#include <mmsystem.h>

namespace purgely {

SystemSoundPlayer::Backend::Backend() = default;
SystemSoundPlayer::Backend::~Backend()
{
    PlaySoundW(nullptr, nullptr, 0);
}

void SystemSoundPlayer::Backend::play(const QString &absolutePath)
{
    // Asynchronous, and no default system sound when the file cannot play.
    PlaySoundW(reinterpret_cast<const wchar_t *>(absolutePath.utf16()), nullptr,
               SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}

} // namespace purgely
