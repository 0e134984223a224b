#include "core/fs/boundedfile.h"

#include "core/fs/boundedfile_p.h"

namespace purgely {

namespace {

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

void cutAtTextBoundary(QByteArray &bytes)
{
    const qsizetype lineEnd = bytes.lastIndexOf('\n');
    if (lineEnd >= 0) {
        bytes.truncate(lineEnd + 1);
        return;
    }
    // No line end: drop a character whose bytes the bound split. A lead byte
    // followed by fewer continuation bytes than it announces is incomplete.
    qsizetype start = bytes.size();
    while (start > 0 && bytes.size() - start < 3 && isUtf8Continuation(bytes[start - 1]))
        --start;
    if (start == 0)
        return;
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const qsizetype have = bytes.size() - start + 1;
    qsizetype needs = 1;
    if ((lead & 0xE0) == 0xC0)
        needs = 2;
    else if ((lead & 0xF0) == 0xE0)
        needs = 3;
    else if ((lead & 0xF8) == 0xF0)
        needs = 4;
    if (needs > have)
        bytes.truncate(start - 1);
}

} // namespace purgely
