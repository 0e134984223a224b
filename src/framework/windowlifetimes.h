#pragma once

#include "framework/windownames.h"

#include <QStringList>

namespace purgely {

class WindowRegistry;

// How each window's life ends, in one table: its step when the main window
// closes, which unloads every other window in a fixed order, and its step
// in the password prompt's end of life, which unloads what is left before it
// ends the program; 0 where the order does not name it. A new window joins by
// a row of its own.
struct WindowLifetime
{
    const char *name;
    int closeStep;
    int endOfLifeStep;
};

// The two orders differ on purpose: closing names Main among the others
// (closing it again does nothing) and Help last; the end of life names Main
// last and leaves Help out.
inline constexpr WindowLifetime kWindowLifetimes[] = {
    // {window, its step in closing, its step in the end of life}
    {WindowName::About, 1, 1},
    {WindowName::Options, 2, 2},
    {WindowName::Progress, 3, 3},
    {WindowName::TempFinder, 4, 4},
    {WindowName::StartUp, 5, 5},
    {WindowName::Main, 6, 8},
    {WindowName::Password, 7, 6},
    {WindowName::EnterPassword, 8, 7},
    {WindowName::Help, 9, 0},
    // A preview belongs to the main window's items and closes with it.
    {WindowName::Preview, 10, 0},
    {WindowName::History, 11, 0},
};

// The names in the order of closing the main window, and of the end of life.
QStringList closeOrder();
QStringList endOfLifeOrder();

// Unloads the windows in that order.
void closeEveryWindow(WindowRegistry &windows);
void unloadForEndOfLife(WindowRegistry &windows);

} // namespace purgely
