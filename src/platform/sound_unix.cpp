#include "platform/sound_p.h"

#include <canberra.h>

namespace purgely {

namespace {
// All of this player's sounds share one id, so a new one cuts the last short.
constexpr uint32_t kSoundId = 1;
} // namespace

SystemSoundPlayer::Backend::Backend()
{
    ca_context *context = nullptr;
    // No sound server, no device: the context stays null and sounds are
    // silent, as the program expects.
    if (ca_context_create(&context) == CA_SUCCESS)
        handle = context;
}

SystemSoundPlayer::Backend::~Backend()
{
    if (handle)
        ca_context_destroy(static_cast<ca_context *>(handle));
}

void SystemSoundPlayer::Backend::play(const QString &absolutePath)
{
    auto *context = static_cast<ca_context *>(handle);
    if (!context)
        return;
    ca_context_cancel(context, kSoundId);
    const QByteArray path = absolutePath.toLocal8Bit();
    ca_context_play(context, kSoundId, CA_PROP_MEDIA_FILENAME, path.constData(),
                    CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
}

} // namespace purgely
