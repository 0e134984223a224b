/*
 * Builds the summary text in one pass, from the platform down to the memory amounts. Numeric codes
 * are looked up in constant tables by one shared template, and a code without a row gives an empty
 * string, which the platform and processor parts treat differently. The locale passed in supplies
 * only the separator between digit groups.
 */
#include "core/systemsummary.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace purgely {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

template <class Row> QString nameFromTable(const Row *begin, const Row *end, quint32 key)
{
    const Row *found = std::find_if(begin, end, [key](const Row &row) { return row.key == key; });
    return found != end ? QString::fromLatin1(found->name) : QString();
}

struct NameRow
{
    quint32 key;
    const char *name;
};

// Each name ends in a space, so that the version follows it directly.
constexpr NameRow kPlatformNames[] = {{PlatformId::Win32s, "Windows 32s "},
                                      {PlatformId::Windows, "Windows 95 "},
                                      {PlatformId::WindowsNT, "Windows NT "},
                                      {PlatformId::Linux, "Linux "}};

constexpr NameRow kProcessorNames[] = {{386, "Intel 386"},
                                       {486, "Intel 486"},
                                       {586, "Intel Pentium"},
                                       {4000, "MIPS R4000"},
                                       {21064, "DEC Alpha 21064"}};

QString processorName(const ProcessorRecord &processor)
{
    QString known = nameFromTable(std::begin(kProcessorNames), std::end(kProcessorNames),
                                  processor.processorType);
    // The table wins over the model name. A type without a row, such as 8664 or 0, falls through
    // to the model name.
    if (!known.isEmpty())
        return known;
    return processor.modelName.isEmpty() ? QCoreApplication::translate("SystemSummary", "(unknown)")
                                         : processor.modelName;
}

// Whole kilobytes as "###,###,###" formats them: grouped in threes, no
// leading zeros, and no digits at all for nothing.
QString kilobytes(quint64 bytes, const QLocale &locale)
{
    // The division rounds down, so 1023 bytes count as nothing and the line shows a bare "K".
    const quint64 amount = bytes / 1024;
    if (amount == 0)
        return {};
    QString digits = QString::number(amount);
    const QString separator = locale.groupSeparator();
    // Working from the right keeps the positions still to come valid, whatever the separator's
    // length: 1234567 is split at 4, then at 1, giving 1,234,567. Stopping at 0 keeps 123 free of
    // a leading separator.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits;
}

} // namespace

QString systemSummary(const VersionRecord &version, const ProcessorRecord &processor,
                      const MemoryRecord &memory, const QLocale &locale)
{
    // An unlisted platform adds no name, and the text then starts with the version.
    QString text =
        nameFromTable(std::begin(kPlatformNames), std::end(kPlatformNames), version.platformId);
    text += QCoreApplication::translate("SystemSummary", "%1.%2 (Build %3)")
                .arg(version.majorVersion)
                .arg(version.minorVersion)
                .arg(version.buildNumber);
    text += kLineEnd + kLineEnd;
    text += QCoreApplication::translate("SystemSummary", "CPU: ") + processorName(processor) +
            kLineEnd + kLineEnd;

    // The labels are only marked for translation here; the loop below looks each one up, so both
    // must use the same context.
    const std::pair<const char *, quint64> amounts[] = {
        {QT_TRANSLATE_NOOP("SystemSummary", "Total Physical Memory: "), memory.totalPhysical},
        {QT_TRANSLATE_NOOP("SystemSummary", "Available Physical Memory: "),
         memory.availablePhysical},
        {QT_TRANSLATE_NOOP("SystemSummary", "Total Virtual Memory: "), memory.totalVirtual},
        {QT_TRANSLATE_NOOP("SystemSummary", "Available Virtual Memory: "), memory.availableVirtual},
    };
    for (const auto &[label, bytes] : amounts)
        text += QCoreApplication::translate("SystemSummary", label) + kilobytes(bytes, locale) +
                QStringLiteral("K") + kLineEnd;
    return text + kLineEnd;
}

} // namespace purgely
