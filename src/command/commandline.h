#pragma once

namespace purgely {

// The program started with a command word (or --help, --version) works in
// the terminal and opens no window. Deciding so reads only the arguments, so
// that it costs the windows nothing.
bool isCommandLine(int argc, char *argv[]);

// Runs the command line to its end and gives the exit status. Makes the
// program's QCoreApplication itself.
int runCommandLine(int argc, char *argv[]);

// The exit statuses, as --help and the manual page give them.
namespace CommandStatus {
constexpr int Done = 0;
constexpr int Failed = 1;   // something could not be removed, a script failed, a bad input
constexpr int Usage = 2;    // a usage error
constexpr int Browser = 75; // a running browser kept an item back
constexpr int Refused = 77; // run as root, or the password was not given
} // namespace CommandStatus

} // namespace purgely
