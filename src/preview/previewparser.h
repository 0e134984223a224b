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

// What a script tells the program besides its list: a browser runs (its
// name), or the script refused to run (its reason's word).
struct ScriptNotice
{
    enum class Kind
    {
        BrowserRunning,
        Refused,
    };
    Kind kind;
    qint64 number = 0;
    QByteArray text;
};

// A site with cookies in one cookie database the script would change: its
// host as a "site:" line of the keep list names it, how many cookies.
struct PreviewSite
{
    QByteArray host;
    qint64 cookies = 0;
    bool kept = false;
};

// Reads a script's machine preview as it arrives, in pieces of any size:
// records of three fields, each ended by a NUL byte: a type, a whole number
// in decimal, a text (core/scriptcontract.h). "remove" and "keep" give the
// size in bytes and the path; "running" and "refused" are notices; "site"
// and "site-kept" give a site's cookies. A record
// of any other form is skipped and counted;
// the records after it are read as usual. So is a record with a field longer
// than any path a system allows: its bytes are dropped as they come, so that
// output with no end to a record never fills the memory.
class PreviewParser
{
public:
    static constexpr qsizetype kLongestField = 64 * 1024;

    // Reads the bytes that arrived; the records they complete go to out.
    void feed(QByteArrayView bytes, std::vector<PreviewEntry> &out);
    void reset();

    // Every notice read so far, in the order the script wrote them.
    const std::vector<ScriptNotice> &notices() const { return m_notices; }
    // Every site record read so far (a site once for each database).
    const std::vector<PreviewSite> &sites() const { return m_sites; }
    int malformed() const { return m_malformed; }
    // False when the input so far ends inside a record.
    bool endsCleanly() const { return m_partial.isEmpty() && !m_overlong && m_field == 0; }

private:
    enum class Type
    {
        Entry,  // remove or keep
        Notice, // running or refused
        Site,   // site or site-kept
        Invalid,
    };
    static Type typeOf(QByteArrayView field);
    void endField(QByteArrayView field, std::vector<PreviewEntry> &out);

    QByteArray m_partial;    // the start of a field whose end has not come
    bool m_overlong = false; // the field that has not ended is past the bound
    int m_field = 0;         // which field of the record comes next
    Type m_type = Type::Invalid;
    PreviewEntry m_entry;
    ScriptNotice::Kind m_noticeKind = ScriptNotice::Kind::Refused;
    std::vector<ScriptNotice> m_notices;
    std::vector<PreviewSite> m_sites;
    bool m_valid = true;
    int m_malformed = 0;
};

} // namespace purgely
