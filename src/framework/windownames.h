/*
 * Holds the window names in one place, so that the roles, the lifetime table and the registry's
 * callers share one spelling for each window.
 */
#pragma once

namespace purgely::WindowName {
constexpr const char *StartUp = "StartUp";
constexpr const char *EnterPassword = "EnterPassword";
constexpr const char *Main = "Main";
constexpr const char *Options = "Options";
constexpr const char *Password = "Password";
constexpr const char *Progress = "Progress";
constexpr const char *TempFinder = "TempFinder";
constexpr const char *About = "About";
constexpr const char *Help = "Help";
constexpr const char *Preview = "Preview";
constexpr const char *History = "History";
} // namespace purgely::WindowName
