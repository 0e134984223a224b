#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>

namespace purgely {

// A kept site: a line "site:NAME" of the keep list, whose cookies the cookies
// item keeps. The scripts read these lines themselves (purgely-lib.sh); this
// is the same rule for the program, which writes them, tested against the
// same table of cases (tests/resources/keptsites-table.txt). NAME is a host
// name in lower case ASCII, an IPv4 address or an IPv6 address (brackets
// allowed); a host name keeps itself, its subdomains and its cookies set
// with a leading dot, an address keeps itself alone.
class KeptSite
{
    Q_DECLARE_TR_FUNCTIONS(KeptSite)
public:
    static constexpr QByteArrayView kPrefix = "site:";

    // Why NAME cannot stand after "site:", as a whole sentence; nothing
    // failed when it can.
    static Failure whyNot(QByteArrayView name);
    static bool isValid(QByteArrayView name);
    // The keep list's line for a valid NAME.
    static QByteArray lineOf(QByteArrayView name)
    {
        return kPrefix.toByteArray() + name.toByteArray();
    }

    // Whether the site NAME (valid) keeps a cookie of HOST, as a browser
    // writes it: a leading dot for a domain's cookie, brackets around an
    // IPv6 address in the Chromium family.
    static bool keeps(QByteArrayView name, QByteArrayView host);
};

} // namespace purgely
