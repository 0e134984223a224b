#pragma once

#include <QByteArray>

namespace purgely {

// Shortens bytes cut off at a bound so that they end at a line end, or at
// least not inside a UTF-8 character. Shared by the readers of each system.
void cutAtTextBoundary(QByteArray &bytes);

} // namespace purgely
