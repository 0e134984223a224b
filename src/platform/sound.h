#pragma once

#include <QString>

#include <memory>

namespace purgely {

// Plays a wave file by bare name, asynchronously. A file that is missing or
// cannot be played is silent: there is no fallback sound and no error.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &fileName) = 0;
};

// The desktop's own event-sound service: libcanberra here, PlaySound on
// Windows. Nothing of it is loaded before the first sound, so a program
// that never clicks pays nothing for it at start-up.
class SystemSoundPlayer final : public SoundPlayer
{
public:
    SystemSoundPlayer();
    ~SystemSoundPlayer() override;
    SystemSoundPlayer(const SystemSoundPlayer &) = delete;
    SystemSoundPlayer &operator=(const SystemSoundPlayer &) = delete;

    void play(const QString &fileName) override;

private:
    struct Backend;
    std::unique_ptr<Backend> m_backend;
};

} // namespace purgely
