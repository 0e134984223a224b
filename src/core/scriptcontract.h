#pragma once

// What a clean-up script that speaks Purgely's contract promises the program,
// by name, so that the program never matches a script's words or guesses
// from its text. docs/script-contract.md says the same for people who write
// scripts; the delivered scripts keep it through purgely-lib.sh.
//
// Plain C++ without Qt, so that purgely-sweep, which ends a refused run for
// the scripts, uses the same statuses and records.

#include <string_view>

namespace purgely::ScriptContract {

// A line of its own among the first kMarkerLines lines of a script says that
// it speaks this contract. Only a script that says so is run for a preview:
// any other would clean instead of listing.
inline constexpr std::string_view kMarker = "# purgely-script-contract: 1";
inline constexpr int kMarkerLines = 10;

// The options every such script knows. Without one it cleans.
inline constexpr std::string_view kPreviewOption = "--preview";
inline constexpr std::string_view kMachinePreviewOption = "--preview0";
inline constexpr std::string_view kHelpOption = "--help";

// How a script ends. Any other status (a shell's own 2 for a script it
// cannot read, a signal) is a failure whose messages say the rest.
enum Status : int
{
    Done = 0,
    SomethingStayed = 1, // something it should remove could not be read or removed
    Usage = 64,          // an option it does not know; nothing was done
    BrowserRunning = 75, // a running browser's files were left alone
    Refused = 77,        // it refused to run at all; nothing was done
};

// --preview0 writes records of three fields, each ended by a NUL byte: a
// type, a whole number in decimal digits, a text. A reader skips a record of
// a type it does not know.
namespace Record {
// What the run would remove: its size in bytes, its exact path.
inline constexpr std::string_view kRemove = "remove";
// What the run would remove but the keep list keeps: the same fields.
inline constexpr std::string_view kKeep = "keep";
// A browser runs, so its files were left alone (status 75): the id of one
// of its processes (0 when it runs on another host), the browser's name.
inline constexpr std::string_view kRunning = "running";
// The script refused to run (status 77): 0, one of the reasons below.
inline constexpr std::string_view kRefused = "refused";
// A site with cookies in one of the cookie databases the script would
// change: how many cookies it has there, its host as a "site:" line of the
// keep list names it (no leading dot, an IPv6 address without brackets). A
// site may come once for each database.
inline constexpr std::string_view kSite = "site";
// The same for a site the keep list keeps: its cookies stay.
inline constexpr std::string_view kSiteKept = "site-kept";
} // namespace Record

// Why a script refused, in the text of a "refused" record.
namespace Refusal {
inline constexpr std::string_view kRoot = "root";                    // run as root
inline constexpr std::string_view kHelperMissing = "helper-missing"; // no purgely-sweep
inline constexpr std::string_view kHome = "home";          // $HOME is no folder of the user's
inline constexpr std::string_view kKeepList = "keep-list"; // the keep list cannot be read
} // namespace Refusal

// True when the head of a script's text holds the marker on a line of its
// own (a carriage return before the line's end counts for nothing) within
// its first kMarkerLines lines.
bool declaresContract(std::string_view head);

} // namespace purgely::ScriptContract
