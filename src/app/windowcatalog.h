#pragma once

namespace purgely {

struct AppContext;

// Makes every window of the program known to the registry by its name.
void registerWindows(AppContext &context);

} // namespace purgely
