#pragma once

namespace purgely {

struct AppContext;

// Opens the first window the user works with: the password prompt when
// password protection is on, the main window otherwise.
void showEntryWindow(AppContext &context);

} // namespace purgely
