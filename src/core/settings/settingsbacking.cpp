#include "core/settings/settingsbacking.h"

#include "core/fs/boundedfile.h"
#include "core/fs/wholefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QSet>
#include <QSettings>

#include <algorithm>

namespace purgely {

namespace {

std::unique_ptr<QSettings> openStore()
{
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QString::fromLatin1(SettingsIdentity::Organization),
                                             QString::fromLatin1(SettingsIdentity::Application));
    // One file is the store; an organization-wide or system-wide file would
    // change what is read without the store's file changing.
    store->setFallbacksEnabled(false);
    return store;
}

QString translated(const char *text)
{
    return QCoreApplication::translate("SettingsBacking", text);
}

Failure writeFailure(const QSettings &store)
{
    const QFileInfo file(store.fileName());
    const QFileInfo folder(file.absolutePath());
    QString reason;
    if (folder.exists() && !folder.isDir())
        reason = translated("%1 is not a folder").arg(folder.absoluteFilePath());
    else if (file.exists() && !file.isFile())
        reason = translated("%1 is not a file").arg(file.absoluteFilePath());
    else if (file.exists() && !file.isWritable())
        reason = translated("%1 is read-only").arg(file.absoluteFilePath());
    else if (folder.exists() && !folder.isWritable())
        reason = translated("the folder %1 is read-only").arg(folder.absoluteFilePath());
    else if (store.status() == QSettings::FormatError)
        reason = translated("%1 is damaged").arg(file.absoluteFilePath());
    else
        reason = translated("%1 could not be written (the disk may be full)")
                     .arg(file.absoluteFilePath());
    return Failure(reason);
}

// Qt's own copy of a parsed file is checked against the file's size and its
// time in milliseconds only. When both are unchanged Qt keeps what it read,
// whatever the rest of the stamp says.
bool qtRereads(const FileStamp &before, const FileStamp &now)
{
    constexpr qint64 kNsPerMs = 1000000;
    return !(before.exists() && now.exists() && before.size == now.size && now.size > 0 &&
             before.modifiedNs / kNsPerMs == now.modifiedNs / kNsPerMs);
}

// Neither a file to parse nor one that a write may go through or over.
bool neverOpened(const FileStamp &stamp)
{
    return stamp.kind == FileStamp::Kind::Other;
}

// Puts back what a store object held before writes that did not reach the
// disk: Qt keeps them in its process-wide copy of the file, where every later
// read would see them as stored and the next sync that succeeds would write
// them after all.
void putBack(QSettings &store, const QList<QPair<QString, QVariant>> &before)
{
    for (const auto &[key, value] : before) {
        if (value.isValid())
            store.setValue(key, value);
        else
            store.remove(key);
    }
}

// True when an INI file's bytes hold every key the store holds.
bool holdsEveryKey(const QByteArray &file, const QSettings &store)
{
    const QSet<QString> onDisk = iniKeys(file);
    const QStringList held = store.allKeys();
    return std::all_of(held.cbegin(), held.cend(),
                       [&onDisk](const QString &key) { return onDisk.contains(key); });
}

// Every key the store holds with its value, as this copy last read them.
QHash<QString, QVariant> valuesOf(const QSettings &store)
{
    QHash<QString, QVariant> values;
    const QStringList keys = store.allKeys();
    values.reserve(keys.size());
    for (const QString &key : keys)
        values.insert(key, store.value(key));
    return values;
}

} // namespace

SettingsBacking::SettingsBacking(SettingsFileCounts *counts)
    : m_path(storeLocation()), m_counts(counts)
{
    current();
}

SettingsBacking::~SettingsBacking()
{
    if (m_holding)
        release();
}

void SettingsBacking::countParse() const
{
    if (m_counts)
        ++m_counts->parses;
}

QSettings *SettingsBacking::current() const
{
    // Held writes live in the store object; the file is looked at again
    // once they are on disk.
    if (m_held)
        return m_parsed.get();
    const FileStamp now = stampOf(m_path);
    if (m_parsed && now == m_parsedStamp)
        return m_parsed.get();
    // A fresh store object: its status tells only of this parse. The old one
    // goes first, so that Qt does not keep a large file's copy alive for it.
    const bool reread = !m_parsed || qtRereads(m_parsedStamp, now);
    m_parsed.reset();
    m_parsedStamp = now;
    if (neverOpened(now)) {
        m_damaged = true;
        return nullptr;
    }
    m_parsed = openStore();
    // Stamped before the parse: should the file change in between, the next
    // look sees a new stamp and parses again.
    if (reread) {
        m_damaged.reset();
        countParse();
    }
    return m_parsed.get();
}

bool SettingsBacking::isDamaged() const
{
    QSettings *store = current();
    if (!m_damaged) {
        // Qt parses a file's sections only as they are asked for; a damaged
        // line shows in the status once its section is parsed.
        store->allKeys();
        m_damaged = store->status() == QSettings::FormatError;
        if (*m_damaged && dropByteOrderMark()) {
            m_parsed.reset();
            store = current();
            store->allKeys();
            m_damaged = store->status() == QSettings::FormatError;
        }
    }
    return *m_damaged;
}

std::optional<QString> SettingsBacking::value(const QString &key) const
{
    QSettings *store = current();
    if (!store)
        return std::nullopt;
    const QVariant stored = store->value(key);
    if (!stored.isValid())
        return std::nullopt;
    if (stored.typeId() == QMetaType::QStringList) {
        // A line written by hand with unquoted commas reads as a list; the
        // text is what was written, commas, spaces and all.
        const BoundedRead file = readBoundedFile(m_path, std::max<qint64>(m_parsedStamp.size, 1));
        if (file.ok()) {
            if (std::optional<QString> raw = rawIniValue(file.bytes, key))
                return raw;
        }
        return stored.toStringList().join(QStringLiteral(", "));
    }
    return stored.toString();
}

bool SettingsBacking::dropByteOrderMark() const
{
    // An editor may start the file with UTF-8's byte-order mark, which Qt
    // takes for a damaged line: the mark goes, the rest stays byte-equal.
    static const QByteArray mark("\xEF\xBB\xBF");
    const BoundedRead file = readBoundedFile(m_path, std::max<qint64>(stampOf(m_path).size, 1));
    if (!file.ok() || file.cut || !file.bytes.startsWith(mark))
        return false;
    return !replaceWholeFile(m_path, file.bytes.mid(mark.size())).failed();
}

Failure SettingsBacking::moveAside(QString &movedTo)
{
    const QString base = m_path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    movedTo = base;
    for (int n = 2; QFileInfo::exists(movedTo) || QFileInfo(movedTo).isSymLink(); ++n)
        movedTo = base + QStringLiteral("-%1").arg(n);
    // A rename moves the entry itself: a pipe is not opened, a device or a
    // link is not written through.
    if (QFile::rename(m_path, movedTo))
        return {};
    movedTo.clear();
    return Failure(
        translated("%1 cannot be read and could not be moved aside, so it is left as it is")
            .arg(m_path));
}

void SettingsBacking::hold()
{
    m_holding = true;
}

SettingsWrite SettingsBacking::setValue(const QString &key, const QString &text)
{
    const bool heldByCaller = m_holding;
    SettingsWrite result;
    if (!m_held && isDamaged()) {
        result.failure = moveAside(result.movedAsideTo);
        if (result.failure.failed())
            return result;
        m_parsed.reset();
        current();
    }
    if (!m_held) {
        // A store object of its own, so that its status tells only of these
        // writes; it shares the parsed file with the reading one.
        m_held = openStore();
        m_heldBefore.clear();
    }
    const bool firstWrite = std::none_of(m_heldBefore.cbegin(), m_heldBefore.cend(),
                                         [&key](const auto &entry) { return entry.first == key; });
    if (firstWrite)
        m_heldBefore.append({key, m_held->value(key)});
    m_held->setValue(key, text);
    if (heldByCaller)
        return result;
    m_holding = true;
    SettingsWrite written = release();
    if (written.movedAsideTo.isEmpty())
        written.movedAsideTo = result.movedAsideTo;
    return written;
}

SettingsWrite SettingsBacking::release(QStringList *keys)
{
    m_holding = false;
    SettingsWrite result;
    if (!m_held)
        return result;
    const std::unique_ptr<QSettings> store = std::move(m_held);
    const QList<QPair<QString, QVariant>> before = std::exchange(m_heldBefore, {});
    if (keys) {
        for (const auto &entry : before)
            keys->append(entry.first);
    }
    // Put there while the writes waited: moved aside like any file that is
    // no settings file, never opened by the sync below.
    if (neverOpened(stampOf(m_path)))
        result.failure = moveAside(result.movedAsideTo);
    if (!result.failure.failed()) {
        const FileStamp beforeStamp = stampOf(m_path);
        const BoundedRead old = readBoundedFile(m_path, std::max<qint64>(beforeStamp.size, 1));
        const QHash<QString, QVariant> believed =
            old.ok() && !old.cut && hasLinesNotOwned(old.bytes) ? valuesOf(*store)
                                                                : QHash<QString, QVariant>();
        observe(SaveStage::BeforeQtSave);
        store->sync();
        const BoundedRead now = readBoundedFile(m_path, std::max<qint64>(stampOf(m_path).size, 1));
        const bool whole = now.ok() && !now.cut && holdsEveryKey(now.bytes, *store);
        if (store->status() == QSettings::NoError && whole) {
            observe(SaveStage::BetweenTheTwoWrites);
            keepLinesNotOwned(old, now.bytes, before, believed, *store);
            // What is on disk now is what we hold: no parse needed for it.
            m_parsedStamp = stampOf(m_path);
            m_damaged = false;
            if (m_counts)
                ++m_counts->rewrites;
            return result;
        }
        // Qt's save can rename a short or empty file over the old one when
        // the write that fails is the one made as it closes (a disk nearly
        // full). What it holds goes back, and is synced at once, so that
        // nothing is left for it to write again when it goes; then the old
        // bytes go back.
        if (store->status() == QSettings::NoError)
            result.failure =
                Failure(translated("%1 could not be written (the disk may be full)").arg(m_path));
        else
            result.failure = writeFailure(*store);
        putBack(*store, before);
        store->sync();
        const BoundedRead after =
            readBoundedFile(m_path, std::max<qint64>(stampOf(m_path).size, 1));
        if (old.ok() && !old.cut && after.ok() && after.bytes != old.bytes)
            replaceWholeFile(m_path, old.bytes);
        return result;
    }
    putBack(*store, before);
    return result;
}

void SettingsBacking::keepLinesNotOwned(const BoundedRead &old, const QByteArray &written,
                                        const QList<QPair<QString, QVariant>> &changed,
                                        const QHash<QString, QVariant> &believed,
                                        const QSettings &store) const
{
    if (!old.ok() || old.cut)
        return;
    QSet<QString> keys;
    for (const auto &entry : changed)
        keys.insert(entry.first);
    // What another copy saved after the old file was read reached the disk
    // through Qt's merge; the line read before it would undo that.
    for (auto it = believed.cbegin(); it != believed.cend(); ++it) {
        if (store.value(it.key()) != it.value())
            keys.insert(it.key());
    }
    const QByteArray kept = withLinesKept(old.bytes, written, keys);
    // Qt's file is whole and holds every value: should this rewrite fail,
    // only the comments are lost, never a setting.
    if (kept.isEmpty() || kept == written || !holdsEveryKey(kept, store))
        return;
    // Under the lock Qt's saves take, so that no copy saves in between, and
    // only over the file Qt wrote: a copy that saved since has the last word.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    constexpr int kLockWaitMs = 5000;
    if (!lock.tryLock(kLockWaitMs))
        return;
    const BoundedRead current = readBoundedFile(m_path, std::max<qint64>(stampOf(m_path).size, 1));
    if (current.ok() && !current.cut && current.bytes == written)
        replaceWholeFile(m_path, kept);
}

QString SettingsBacking::location() const
{
    return m_path;
}

namespace {

QString unescapedIniKey(const QByteArray &text)
{
    QString key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool ok = true;
        if (c == '\\') {
            key += QLatin1Char('/');
        } else if (c == '%' && i + 5 < text.size() && text[i + 1] == 'U') {
            key += QChar(char16_t(text.mid(i + 2, 4).toUInt(&ok, 16)));
            i += 5;
        } else if (c == '%' && i + 2 < text.size()) {
            key += QChar(char16_t(text.mid(i + 1, 2).toUInt(&ok, 16)));
            i += 2;
        } else {
            key += QLatin1Char(c);
        }
        if (!ok)
            return {};
    }
    return key;
}

// The value part of a line up to a comment that is not inside quotes.
QByteArray withoutComment(const QByteArray &text)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ';' && !quoted)
            return text.left(i);
    }
    return text;
}

} // namespace

QSet<QString> iniKeys(const QByteArray &file)
{
    QSet<QString> keys;
    QString section; // empty for the general section
    for (const QByteArray &rawLine : file.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = line.mid(1, (close < 0 ? line.size() : close) - 1);
            section = name.compare("general", Qt::CaseInsensitive) == 0
                          ? QString()
                          : unescapedIniKey(name) + QLatin1Char('/');
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.startsWith(';'))
            continue;
        keys.insert(section + unescapedIniKey(line.left(equals).trimmed()));
    }
    return keys;
}

std::optional<QString> rawIniValue(const QByteArray &file, const QString &key)
{
    std::optional<QString> found;
    bool general = true; // lines before the first section belong to it
    for (const QByteArray &rawLine : file.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name = line.mid(1, (close < 0 ? line.size() : close) - 1);
            general = name.compare("general", Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!general || equals <= 0 || line.startsWith(';'))
            continue;
        if (unescapedIniKey(line.left(equals).trimmed()) != key)
            continue;
        // The last line with the key is the one that counts, as for Qt.
        found = QString::fromUtf8(withoutComment(line.mid(equals + 1)).trimmed());
    }
    return found;
}

namespace {

struct IniLine
{
    enum class Kind
    {
        Section,
        Key,
        Other // a comment, a blank line, or one no INI reader takes
    };
    Kind kind = Kind::Other;
    QString section; // of a key line, or the one a section line opens
    QString key;     // "section/key", or the key alone in the general section
    QByteArray text; // as it stands, without its line break
};

std::vector<IniLine> iniLines(const QByteArray &file)
{
    std::vector<IniLine> lines;
    QString section;
    QList<QByteArray> pieces = file.split('\n');
    // A last line break ends the last line; it opens none.
    if (!pieces.isEmpty() && pieces.constLast().isEmpty())
        pieces.removeLast();
    for (const QByteArray &piece : std::as_const(pieces)) {
        IniLine line;
        line.text = piece;
        const QByteArray trimmed = piece.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        if (trimmed.startsWith('[')) {
            const qsizetype close = trimmed.indexOf(']');
            const QByteArray name = trimmed.mid(1, (close < 0 ? trimmed.size() : close) - 1);
            section = name.compare("general", Qt::CaseInsensitive) == 0 ? QString()
                                                                        : unescapedIniKey(name);
            line.kind = IniLine::Kind::Section;
        } else if (equals > 0 && !trimmed.startsWith(';')) {
            line.kind = IniLine::Kind::Key;
            const QString key = unescapedIniKey(trimmed.left(equals).trimmed());
            line.key = section.isEmpty() ? key : section + QLatin1Char('/') + key;
        }
        line.section = section;
        lines.push_back(line);
    }
    return lines;
}

} // namespace

namespace {

bool anyLineNotOwned(const std::vector<IniLine> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const IniLine &line) { return line.kind == IniLine::Kind::Other; });
}

} // namespace

bool hasLinesNotOwned(const QByteArray &file)
{
    return anyLineNotOwned(iniLines(file));
}

QByteArray withLinesKept(const QByteArray &before, const QByteArray &written,
                         const QSet<QString> &changed)
{
    const std::vector<IniLine> old = iniLines(before);
    if (!anyLineNotOwned(old))
        return {};
    // Qt's lines: each key's, and each section's heading, for what is new.
    QHash<QString, QByteArray> writtenLine;
    QHash<QString, QByteArray> heading;
    std::vector<IniLine> fresh;
    for (const IniLine &line : iniLines(written)) {
        if (line.kind == IniLine::Kind::Key) {
            writtenLine.insert(line.key, line.text);
            fresh.push_back(line);
        } else if (line.kind == IniLine::Kind::Section) {
            heading.insert(line.section, line.text);
        }
    }
    const QByteArray lineEnd = before.contains("\r\n") ? "\r\n" : "\n";
    QList<QByteArray> out;
    QHash<QString, qsizetype> sectionEnd; // the index of its last line in out
    QSet<QString> placed;
    for (const IniLine &line : old) {
        if (line.kind == IniLine::Kind::Key) {
            const auto at = writtenLine.constFind(line.key);
            // A key Qt no longer writes is gone from the store.
            if (at == writtenLine.cend())
                continue;
            out.append(changed.contains(line.key) ? *at + lineEnd.chopped(1) : line.text);
            placed.insert(line.key);
        } else {
            out.append(line.text);
        }
        if (line.kind != IniLine::Kind::Other)
            sectionEnd.insert(line.section, out.size() - 1);
    }
    // New keys go after the last line of their section, or in a section of
    // their own at the end, in Qt's order.
    QHash<qsizetype, QList<QByteArray>> insertedAfter;
    QList<QByteArray> atEnd;
    QString endSection;
    bool endSectionOpen = false;
    for (const IniLine &line : fresh) {
        if (placed.contains(line.key))
            continue;
        const QByteArray text = line.text + lineEnd.chopped(1);
        if (const auto at = sectionEnd.constFind(line.section); at != sectionEnd.cend()) {
            insertedAfter[*at].append(text);
            continue;
        }
        if (!endSectionOpen || endSection != line.section) {
            atEnd.append(heading.value(line.section, "[General]") + lineEnd.chopped(1));
            endSection = line.section;
            endSectionOpen = true;
        }
        atEnd.append(text);
    }
    QByteArray result;
    for (qsizetype i = 0; i < out.size(); ++i) {
        result += out[i] + '\n';
        for (const QByteArray &text : insertedAfter.value(i))
            result += text + '\n';
    }
    for (const QByteArray &text : std::as_const(atEnd))
        result += text + '\n';
    return result;
}

} // namespace purgely
