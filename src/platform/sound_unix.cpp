#include "platform/sound_p.h"

#include <canberra.h>
#include <dlfcn.h>

namespace purgely {

namespace {
// All of this player's sounds share one id, so a new one cuts the last short.
constexpr uint32_t kSoundId = 1;

// libcanberra and the codecs it pulls in are opened at the first sound, not
// at start-up: most runs of the program play none before the main window
// shows, and linking them costs every start.
struct Canberra
{
    using Create = int (*)(ca_context **);
    using Destroy = int (*)(ca_context *);
    using Cancel = int (*)(ca_context *, uint32_t);
    using Play = int (*)(ca_context *, uint32_t, ...);

    Create create = nullptr;
    Destroy destroy = nullptr;
    Cancel cancel = nullptr;
    Play play = nullptr;

    // Null when the library or one of its entry points is missing: the
    // program is then silent, as it is without a sound server.
    static const Canberra *get()
    {
        static const Canberra library = open();
        return library.play ? &library : nullptr;
    }

private:
    static Canberra open()
    {
        Canberra library;
        void *handle = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return library;
        const auto symbol = [handle](const char *name) { return dlsym(handle, name); };
        library.create = reinterpret_cast<Create>(symbol("ca_context_create"));
        library.destroy = reinterpret_cast<Destroy>(symbol("ca_context_destroy"));
        library.cancel = reinterpret_cast<Cancel>(symbol("ca_context_cancel"));
        library.play = reinterpret_cast<Play>(symbol("ca_context_play"));
        if (!library.create || !library.destroy || !library.cancel || !library.play)
            library = Canberra{};
        // The library stays loaded for the rest of the run.
        return library;
    }
};
} // namespace

SystemSoundPlayer::Backend::Backend()
{
    const Canberra *library = Canberra::get();
    ca_context *context = nullptr;
    // No library, no sound server, no device: the context stays null and
    // sounds are silent, as the program expects.
    if (library && library->create(&context) == CA_SUCCESS)
        handle = context;
}

SystemSoundPlayer::Backend::~Backend()
{
    if (handle)
        Canberra::get()->destroy(static_cast<ca_context *>(handle));
}

void SystemSoundPlayer::Backend::play(const QString &absolutePath)
{
    auto *context = static_cast<ca_context *>(handle);
    if (!context)
        return;
    const Canberra *library = Canberra::get();
    library->cancel(context, kSoundId);
    const QByteArray path = absolutePath.toLocal8Bit();
    library->play(context, kSoundId, CA_PROP_MEDIA_FILENAME, path.constData(),
                  CA_PROP_CANBERRA_CACHE_CONTROL, "volatile", nullptr);
}

} // namespace purgely
