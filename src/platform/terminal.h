#pragma once

#include <QString>

#include <optional>

namespace purgely {

// Reads a line the user types on the terminal without showing it, after
// writing the prompt to standard error. Nothing when there is no terminal to
// ask on, or when the input ends first.
std::optional<QString> readHiddenLine(const QString &prompt);

// A line from standard input, without its line end; nothing when the input
// ends before any character.
std::optional<QString> readInputLine();

} // namespace purgely
