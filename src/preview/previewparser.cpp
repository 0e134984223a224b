/*
 * Cuts a byte stream into NUL-ended fields and groups every three into a record. feed() finds the
 * fields and passes each to endField(), which keeps the type and number in members until the third
 * field completes the record. Since the unfinished field and the position in the record outlast a
 * call, a read may end anywhere, even inside a number.
 */
#include "preview/previewparser.h"

#include "core/scriptcontract.h"

#include <algorithm>

namespace purgely {

namespace Record = ScriptContract::Record;

namespace {

QByteArrayView viewOf(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

} // namespace

PreviewParser::Type PreviewParser::typeOf(QByteArrayView field)
{
    if (field == viewOf(Record::kRemove) || field == viewOf(Record::kKeep))
        return Type::Entry;
    if (field == viewOf(Record::kRunning) || field == viewOf(Record::kRefused))
        return Type::Notice;
    if (field == viewOf(Record::kSite) || field == viewOf(Record::kSiteKept))
        return Type::Site;
    return Type::Invalid;
}

void PreviewParser::feed(QByteArrayView bytes, std::vector<PreviewEntry> &out)
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\0', start);
        const QByteArrayView piece = bytes.sliced(start, (end < 0 ? bytes.size() : end) - start);
        // The length is tested before anything is appended, so m_partial holds at most
        // kLongestField bytes; a field of exactly that length still passes.
        if (m_overlong || m_partial.size() + piece.size() > kLongestField) {
            // Dropped as it comes; at its end the record counts as malformed.
            m_overlong = true;
            m_partial.clear();
            if (end < 0)
                return;
            m_overlong = false;
            // An empty field fails in all three positions, so the record is counted once, when its
            // third field ends.
            endField(QByteArrayView(), out);
            start = end + 1;
            continue;
        }
        if (end < 0) {
            m_partial.append(piece);
            return;
        }
        if (m_partial.isEmpty()) {
            endField(piece, out);
        } else {
            m_partial.append(piece);
            // The field must own its bytes here: endField() gets only a view, and m_partial has to
            // be empty for the next field.
            const QByteArray field = std::move(m_partial);
            m_partial.clear();
            endField(field, out);
        }
        start = end + 1;
    }
}

void PreviewParser::endField(QByteArrayView field, std::vector<PreviewEntry> &out)
{
    switch (m_field) {
    case 0:
        m_type = typeOf(field);
        // A record of unknown type still takes its two further fields, so the next one starts in
        // step.
        m_valid = m_type != Type::Invalid;
        m_entry.kept = field == viewOf(Record::kKeep) || field == viewOf(Record::kSiteKept);
        m_noticeKind = field == viewOf(Record::kRunning) ? ScriptNotice::Kind::BrowserRunning
                                                         : ScriptNotice::Kind::Refused;
        break;
    case 1: {
        bool ok = false;
        // A number past the qint64 range, such as 9223372036854775808, clears ok.
        m_entry.size = field.toLongLong(&ok);
        // Digits only: no sign, no blanks, which toLongLong would let by.
        const bool digits = !field.isEmpty() && std::all_of(field.begin(), field.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        m_valid = m_valid && ok && digits;
        break;
    }
    default:
        if (!m_valid || field.isEmpty())
            ++m_malformed;
        else if (m_type == Type::Entry)
            out.push_back({field.toByteArray(), m_entry.size, m_entry.kept});
        else if (m_type == Type::Notice)
            m_notices.push_back({m_noticeKind, m_entry.size, field.toByteArray()});
        else if (m_type == Type::Site)
            m_sites.push_back({field.toByteArray(), m_entry.size, m_entry.kept});
        m_entry = {};
        m_field = 0;
        return;
    }
    ++m_field;
}

void PreviewParser::reset()
{
    *this = PreviewParser();
}

} // namespace purgely
