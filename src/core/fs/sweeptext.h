#pragma once

// The helper's messages in the user's language. They come from the clean-up
// scripts' own catalogues (the text domain purgely-scripts, the .mo files in
// locale/ beside the scripts and the helper), so that a script and its
// helper speak alike; English, the sources' language, when there is none.
// Only what a person reads goes through here: the machine listing, the
// totals and the exit statuses never change with the language.

#include <initializer_list>
#include <string>
#include <string_view>

namespace purgely::sweep {

// The scripts' text domain.
inline constexpr const char *kTextDomain = "purgely-scripts";

// Looks messages up in the catalogues below folder, in the language the user
// chose. A script runs the helper under LC_ALL=C with the user's own LC_ALL
// in PURGE_USER_LC_ALL (empty when the user set none: then LC_MESSAGES or
// LANG tells); run by hand, the usual variables tell. Only the messages
// category changes: names are matched and sorted in the C locale, whatever
// the language.
void useUserLanguage(const std::string &folder);

// The sentence english in the user's language, with %1, %2 ... replaced by
// the arguments in their order (a translation may put them elsewhere).
std::string sentence(const char *english, std::initializer_list<std::string_view> arguments = {});

// Marks a text that is kept in English for now and goes through sentence()
// where it is shown, so that the catalogues hold it.
constexpr const char *laterSentence(const char *english)
{
    return english;
}

} // namespace purgely::sweep
