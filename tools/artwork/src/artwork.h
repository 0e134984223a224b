#pragma once

#include <QString>

namespace artwork {

class Writer;

// Each generator paints its pictures and hands them to the writer.
// Paths are relative to the resources folder given on the command line.
void writeSplash(Writer &writer);
void writeToolbar(Writer &writer);
void writeIcons(Writer &writer);
void writeSky(Writer &writer);
void writeSounds(Writer &writer);

// Lays every written picture out, enlarged, on one sheet for reviewing.
void writeContactSheet(const Writer &writer, const QString &path);

} // namespace artwork
