#pragma once

namespace purgely {

class SettingsStore;
class MessageBoxes;

// A setting that cannot be written is told to the user, naming the reason;
// the program goes on.
void reportFailedWrites(SettingsStore &settings, MessageBoxes &messages);

} // namespace purgely
