/*
 * Stores only the first few entries but counts every add, so the message stays short however many
 * folders fail.
 */
#include "finder/skippedfolders.h"

#include "core/fs/nativepath.h"

namespace purgely {

void SkippedFolders::add(const QByteArray &path, const Failure &failure)
{
    if (m_named.size() < kNamed)
        m_named.append({path, failure.reason()});
    ++m_count;
}

void SkippedFolders::clear()
{
    m_named.clear();
    m_count = 0;
}

QString SkippedFolders::message() const
{
    QStringList lines{m_count == 1 ? tr("This folder could not be searched:")
                                   : tr("These folders could not be searched:")};
    for (const Skipped &skipped : m_named)
        lines.append(tr("\"%1\": %2.").arg(displayPath(skipped.path), skipped.reason));
    // Seven folders added leave five named, so %n becomes 7 - 5 = 2; up to five, this line is left
    // out.
    if (m_count > m_named.size())
        lines.append(tr("and %n more.", nullptr, m_count - int(m_named.size())));
    return lines.join(QLatin1Char('\n'));
}

} // namespace purgely
