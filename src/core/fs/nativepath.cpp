/*
 * Handles paths as raw bytes: makes printable text of them, joins and splits them at separators,
 * and orders them for sorting. displayPath() checks each multi-byte sequence with
 * utf8SequenceLength() first, so that Qt is not handed malformed input to decode. compareNames()
 * works on the bytes themselves and folds case for ASCII letters alone.
 */
#include "core/fs/nativepath.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace purgely {

namespace {

// The length of the valid UTF-8 sequence that starts at bytes[0], or 0 when
// it is not one (overlong forms, surrogates and values past U+10FFFF are not).
qsizetype utf8SequenceLength(const uchar *bytes, qsizetype available)
{
    const uchar lead = bytes[0];
    qsizetype length = 0;
    uint32_t value = 0;
    // C0 and C1 could only begin overlong two-byte forms, and F5 upwards only values past
    // U+10FFFF, so they are refused here. That is why the overlong test below covers lengths 3 and
    // 4 alone.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end on a cut-off sequence.
    if (length > available)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 and then to 0x20AC.
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF)
        return 0;
    return length;
}

bool isControl(uchar byte)
{
    return byte < 0x20 || byte == 0x7F;
}

uchar foldAscii(uchar byte)
{
    return byte >= 'A' && byte <= 'Z' ? uchar(byte + ('a' - 'A')) : byte;
}

} // namespace

QString displayPath(QByteArrayView path)
{
    const auto *bytes = reinterpret_cast<const uchar *>(path.data());
    const qsizetype size = path.size();
    QString text;
    text.reserve(size);
    qsizetype runStart = 0;
    auto flushRun = [&](qsizetype end) {
        if (end > runStart)
            text += QString::fromUtf8(path.data() + runStart, end - runStart);
    };
    qsizetype i = 0;
    while (i < size) {
        const uchar byte = bytes[i];
        if (byte < 0x80 && !isControl(byte)) {
            ++i;
            continue;
        }
        const qsizetype length = byte < 0x80 ? 0 : utf8SequenceLength(bytes + i, size - i);
        if (length > 0) {
            i += length;
            continue;
        }
        flushRun(i);
        static constexpr char kHex[] = "0123456789ABCDEF";
        text += QLatin1String("\\x");
        text += QLatin1Char(kHex[byte >> 4]);
        text += QLatin1Char(kHex[byte & 0xF]);
        // Only this one byte is escaped and the scan resumes at the next, so the bytes E2 82 41
        // become \xE2\x82A.
        runStart = ++i;
    }
    flushRun(size);
    return text;
}

QByteArray childPath(QByteArrayView folder, QByteArrayView name)
{
    QByteArray path;
    const bool endsWithSeparator = !folder.isEmpty() && folder.back() == '/';
    path.reserve(folder.size() + (endsWithSeparator ? 0 : 1) + name.size());
    path.append(folder);
    if (!endsWithSeparator)
        path.append('/');
    path.append(name);
    return path;
}

QByteArray pathFromText(const QString &text)
{
    return QFile::encodeName(text);
}

// For "/a/b//" the end moves back to 4, the last separator before it is at 2, and the result is
// "/a". A path without any separator gives an empty result, as the root does.
QByteArray parentPath(QByteArrayView path)
{
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == '/')
        --end; // a trailing separator names the same folder
    const qsizetype slash = path.first(end).lastIndexOf('/');
    if (slash < 0 || end <= 1)
        return {};
    return slash == 0 ? QByteArray("/") : path.first(slash).toByteArray();
}

int compareNames(QByteArrayView a, QByteArrayView b)
{
    const auto *pa = reinterpret_cast<const uchar *>(a.data());
    const auto *pb = reinterpret_cast<const uchar *>(b.data());
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    // Paths in one list share long prefixes; identical bytes compare equal
    // either way, so they are passed a word at a time.
    for (; i + 8 <= common; i += 8) {
        uint64_t wa = 0;
        uint64_t wb = 0;
        std::memcpy(&wa, pa + i, 8);
        std::memcpy(&wb, pb + i, 8);
        if (wa != wb)
            break;
    }
    // Remembers the first difference in case alone, which decides only when the folded bytes and
    // the lengths are equal. So "file" sorts before "File2": f against F sets 1 here, but the
    // shorter length returns -1 first.
    int exact = 0;
    for (; i < common; ++i) {
        if (pa[i] == pb[i])
            continue;
        const uchar fa = foldAscii(pa[i]);
        const uchar fb = foldAscii(pb[i]);
        if (fa != fb)
            return fa < fb ? -1 : 1;
        if (exact == 0)
            exact = pa[i] < pb[i] ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return exact;
}

} // namespace purgely
