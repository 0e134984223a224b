/*
 * Judges whether a text can be a kept site and whether that site covers a cookie's host. isValid
 * sorts a name by its form (bracketed, with colons, digits and dots only, or anything else) and
 * hands it to the one checker for that form, so a failed address is never tried as a host name.
 * keeps lowers the case of the host but not of the site, so it counts on a name that isValid
 * accepts.
 */
#include "core/keptsite.h"

#include <algorithm>

namespace purgely {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f');
}

// Splits at every separator, keeping the empty parts.
QList<QByteArrayView> partsOf(QByteArrayView text, char separator)
{
    QList<QByteArrayView> parts;
    qsizetype start = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, start)) {
        parts.append(text.sliced(start, at - start));
        start = at + 1;
    }
    // The rest is a part even when empty, so "a." gives "a" and "", by which stray dots are
    // refused.
    parts.append(text.sliced(start));
    return parts;
}

// Four numbers from 0 to 255 without leading zeros.
bool isIpv4(QByteArrayView text)
{
    const QList<QByteArrayView> parts = partsOf(text, '.');
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), [](QByteArrayView part) {
               // At most three digits reach toInt, so it cannot overflow; "0" passes and "01" does
               // not.
               return !part.isEmpty() && part.size() <= 3 &&
                      std::all_of(part.begin(), part.end(), isDigit) &&
                      (part.size() == 1 || part[0] != '0') && part.toInt() <= 255;
           });
}

// Groups of up to four hex digits, at most one "::", the last two groups
// perhaps an IPv4 address.
bool isIpv6(QByteArrayView text)
{
    if (text.isEmpty() || text.contains(":::") || text.count("::") > 1 ||
        (text.startsWith(':') && !text.startsWith("::")) ||
        (text.endsWith(':') && !text.endsWith("::")))
        return false;
    const QList<QByteArrayView> groups = partsOf(text, ':');
    bool gap = false;
    int count = 0;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QByteArrayView group = groups[i];
        // Single colons at the ends were refused above, so an empty group comes from "::" alone;
        // "::1" splits into "", "" and "1".
        if (group.isEmpty()) {
            gap = true;
        } else if (group.contains('.')) {
            if (i + 1 != groups.size() || !isIpv4(group))
                return false;
            count += 2;
        } else if (group.size() <= 4 && std::all_of(group.begin(), group.end(), isHex)) {
            ++count;
        } else {
            return false;
        }
    }
    // A "::" stands for at least one group, which leaves at most seven to write out; without it
    // all eight must be there.
    return gap ? count <= 7 : count == 8;
}

// Labels of lower-case letters, digits and inner hyphens, 1 to 63 long, 253
// in all.
bool isHostName(QByteArrayView text)
{
    if (text.size() > 253)
        return false;
    const QList<QByteArrayView> labels = partsOf(text, '.');
    return std::all_of(labels.begin(), labels.end(), [](QByteArrayView label) {
        return !label.isEmpty() && label.size() <= 63 && !label.startsWith('-') &&
               !label.endsWith('-') && std::all_of(label.begin(), label.end(), [](char c) {
                   return isDigit(c) || (c >= 'a' && c <= 'z') || c == '-';
               });
    });
}

bool isAddressForm(QByteArrayView name)
{
    return name.contains(':') ||
           std::all_of(name.begin(), name.end(), [](char c) { return isDigit(c) || c == '.'; });
}

// The name as cookies are matched against it: an IPv6 address without its
// brackets.
QByteArrayView matchedOf(QByteArrayView name)
{
    if (name.size() >= 2 && name.startsWith('[') && name.endsWith(']'))
        return name.sliced(1, name.size() - 2);
    return name;
}

} // namespace

bool KeptSite::isValid(QByteArrayView name)
{
    const QByteArrayView matched = matchedOf(name);
    if (matched.size() != name.size())
        return isIpv6(matched);
    if (name.contains(':'))
        return name.count(':') >= 2 && isIpv6(name);
    // Digits and dots must make a whole IPv4 address: "1.2.3" is refused although its labels would
    // pass as a host name. An empty name lands here too and fails for want of four parts.
    if (isAddressForm(name))
        return isIpv4(name);
    return isHostName(name);
}

Failure KeptSite::whyNot(QByteArrayView name)
{
    if (isValid(name))
        return {};
    return Failure(tr("\"%1\" cannot be kept as a site: a kept site is a host name in lower case "
                      "ASCII, an IPv4 address or an IPv6 address, without a scheme, path or "
                      "port.")
                       .arg(QString::fromUtf8(name)));
}

bool KeptSite::keeps(QByteArrayView name, QByteArrayView host)
{
    const QByteArrayView site = matchedOf(name);
    QByteArray cookie = host.toByteArray().toLower();
    while (cookie.startsWith('.'))
        cookie.remove(0, 1);
    while (cookie.startsWith('[') || cookie.startsWith(']'))
        cookie.remove(0, 1);
    while (cookie.endsWith('[') || cookie.endsWith(']'))
        cookie.chop(1);
    if (cookie == site)
        return true;
    return !isAddressForm(site) && cookie.endsWith('.' + site.toByteArray());
}

} // namespace purgely
