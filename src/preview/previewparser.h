#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace purgely {

// One path a clean-up script would remove, or would remove but keeps because
// it is on the keep list.
struct PreviewEntry
{
    QByteArray path; // exact bytes
    qint64 size = 0;
    bool kept = false;
};

// Reads a script's machine preview as it arrives, in pieces of any size:
// records of three fields, each ended by a NUL byte: "remove" or "keep", the
// size in bytes in decimal, the path. A record of any other form is skipped
// and counted; the records after it are read as usual. So is a record with a
// field longer than any path a system allows: its bytes are dropped as they
// come, so that output with no end to a record never fills the memory.
class PreviewParser
{
public:
    static constexpr qsizetype kLongestField = 64 * 1024;

    // Reads the bytes that arrived; the records they complete go to out.
    void feed(QByteArrayView bytes, std::vector<PreviewEntry> &out);
    void reset();

    int malformed() const { return m_malformed; }
    // False when the input so far ends inside a record.
    bool endsCleanly() const { return m_partial.isEmpty() && !m_overlong && m_field == 0; }

private:
    void endField(QByteArrayView field, std::vector<PreviewEntry> &out);

    QByteArray m_partial;    // the start of a field whose end has not come
    bool m_overlong = false; // the field that has not ended is past the bound
    int m_field = 0;         // which field of the record comes next
    PreviewEntry m_entry;
    bool m_valid = true;
    int m_malformed = 0;
};

} // namespace purgely
