#include "core/fs/sweeptext.h"

#include <clocale>
#include <cstdlib>

#if __has_include(<libintl.h>)
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#define PURGELY_HAVE_GETTEXT 1
#endif

namespace purgely::sweep {

namespace {

const char *nonEmpty(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The locale the user's messages are in, as the scripts' purge_user_locale
// works it out; empty for the environment's own.
std::string userMessagesLocale()
{
    if (!std::getenv("PURGE_USER_LC_ALL"))
        return {};
    for (const char *name : {"PURGE_USER_LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char *value = nonEmpty(name))
            return value;
    }
    return "C";
}

} // namespace

void useUserLanguage(const std::string &folder)
{
#ifdef PURGELY_HAVE_GETTEXT
    const std::string name = userMessagesLocale();
    const char *set = std::setlocale(LC_MESSAGES, name.c_str());
    if (!set)
        return;
    ::bindtextdomain(kTextDomain, folder.c_str());
    // The characters stay C's for matching names, so gettext is told the
    // user's own character set, or it would turn every accent into '?'.
    if (locale_t user = ::newlocale(LC_CTYPE_MASK, set, nullptr)) {
        ::bind_textdomain_codeset(kTextDomain, ::nl_langinfo_l(CODESET, user));
        ::freelocale(user);
    }
#else
    (void)folder;
#endif
}

std::string sentence(const char *english, std::initializer_list<std::string_view> arguments)
{
#ifdef PURGELY_HAVE_GETTEXT
    const std::string_view text = ::dgettext(kTextDomain, english);
#else
    const std::string_view text = english;
#endif
    std::string out;
    out.reserve(text.size() + 64);
    for (size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const size_t index = static_cast<size_t>(next - '1');
        if (text[at] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            out += *(arguments.begin() + index);
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

} // namespace purgely::sweep
