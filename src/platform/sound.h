#pragma once

#include <QHash>
#include <QString>

class QSoundEffect;

namespace purgely {

// Plays a wave file by bare name, asynchronously. A file that is missing or
// cannot be played is silent: there is no fallback sound and no error.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString &fileName) = 0;
};

class QtSoundPlayer final : public SoundPlayer
{
public:
    ~QtSoundPlayer() override;
    void play(const QString &fileName) override;

private:
    QHash<QString, QSoundEffect *> m_effects;
};

} // namespace purgely
