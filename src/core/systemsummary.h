#pragma once

#include "core/systemrecords.h"

#include <QLocale>
#include <QString>

namespace purgely {

// The About window's summary of the system: the operating system with its
// version and build, the processor, and the memory in kilobytes, each line
// ended by CR LF, with an empty line after the system, the processor and the
// memory. Amounts are grouped with the thousands separator of the locale.
QString systemSummary(const VersionRecord &version, const ProcessorRecord &processor,
                      const MemoryRecord &memory, const QLocale &locale = QLocale());

} // namespace purgely
