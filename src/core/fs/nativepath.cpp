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

// One byte of each path: the sign of their difference as letters without
// regard to case, or 0 with the first difference of bytes noted in *exact.
int compareByte(uchar a, uchar b, int *exact)
{
    if (a == b)
        return 0;
    const uchar fa = foldAscii(a);
    const uchar fb = foldAscii(b);
    if (fa != fb)
        return fa < fb ? -1 : 1;
    if (*exact == 0)
        *exact = a < b ? -1 : 1;
    return 0;
}

// Compares the first `common` bytes of two byte runs as compareNames() does:
// the sign of the first difference of letters without regard to case, or 0
// with *exact set to that of the first difference of bytes, if none.
int compareFolded(const uchar *pa, const uchar *pb, qsizetype common, int *exact)
{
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
    for (; i < common; ++i) {
        if (const int byte = compareByte(pa[i], pb[i], exact))
            return byte;
    }
    return 0;
}

// The bytes of a path in pieces, one after another.
class PieceBytes
{
public:
    explicit PieceBytes(const PathPieces &path)
        : m_pieces{path.folder, path.separator, path.name},
          m_size(path.folder.size() + path.separator.size() + path.name.size())
    {
    }
    qsizetype size() const { return m_size; }
    uchar at(qsizetype i) const
    {
        for (const QByteArrayView &piece : m_pieces) {
            if (i < piece.size())
                return uchar(piece[i]);
            i -= piece.size();
        }
        return 0;
    }

private:
    QByteArrayView m_pieces[3];
    qsizetype m_size;
};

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
    int exact = 0;
    if (const int folded = compareFolded(reinterpret_cast<const uchar *>(a.data()),
                                         reinterpret_cast<const uchar *>(b.data()),
                                         std::min(a.size(), b.size()), &exact))
        return folded;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return exact;
}

int compareNames(const PathPieces &a, const PathPieces &b)
{
    // Files of one folder: the folder's bytes are the same on both sides
    // and count for nothing either way.
    if (a.folder.data() == b.folder.data() && a.folder.size() == b.folder.size() &&
        a.separator == b.separator)
        return compareNames(a.name, b.name);
    // Most pairs differ within their folders' paths: those bytes are read
    // straight, the rest piece by piece.
    const qsizetype folders = std::min(a.folder.size(), b.folder.size());
    int exact = 0;
    if (const int folded =
            compareFolded(reinterpret_cast<const uchar *>(a.folder.data()),
                          reinterpret_cast<const uchar *>(b.folder.data()), folders, &exact))
        return folded;
    const PieceBytes pa(a);
    const PieceBytes pb(b);
    const qsizetype common = std::min(pa.size(), pb.size());
    for (qsizetype i = folders; i < common; ++i) {
        if (const int byte = compareByte(pa.at(i), pb.at(i), &exact))
            return byte;
    }
    if (pa.size() != pb.size())
        return pa.size() < pb.size() ? -1 : 1;
    return exact;
}

} // namespace purgely
