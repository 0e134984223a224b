#pragma once

// What differs between operating systems in playing a sound.

#include "platform/sound.h"

namespace purgely {

struct SystemSoundPlayer::Backend
{
    Backend();
    ~Backend();
    Backend(const Backend &) = delete;
    Backend &operator=(const Backend &) = delete;

    // Starts the file, stopping this player's sound that still plays.
    void play(const QString &absolutePath);

    void *handle = nullptr;
};

} // namespace purgely
