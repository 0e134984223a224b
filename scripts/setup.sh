#!/usr/bin/env bash
# Installs what building, running and testing Purgely needs on Debian 12, then
# configures and builds it into build/ (the program and its files land in
# build/run/). Only missing packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libsodium-dev libcanberra-dev libgl-dev libxcb1-dev libfontconfig-dev
  qt6-qpa-plugins fonts-liberation
  # the formatting and static checks of the test run
  clang-format clang-tidy
  # for the tests that drive the real program on a virtual X display
  xvfb xauth xdotool libx11-dev
  # for the test that works the program through the accessibility bus alone,
  # as a screen reader does
  dbus at-spi2-core python3-pyatspi
  # for the clean-up scripts and their tests: checked with shellcheck, run by
  # dash, find processes with pgrep, run as an unprivileged user with setpriv,
  # with a moved clock (faketime); python3 reads the XML lists and takes locks;
  # strace stops a script at the moment a race needs it; sqlite3 edits the
  # cookie databases when sites are kept
  shellcheck dash procps util-linux findutils faketime python3 strace sqlite3
  # for the desktop files and the Debian package
  appstream desktop-file-utils dpkg-dev file lintian
  # the translations: Qt's Linguist tools and Qt's own translations, GNU
  # gettext for the scripts, and the German and French locales the tests use
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext gettext-base locales
)

scripts/install-packages.sh "${packages[@]}"
scripts/install-locales.sh de_DE.UTF-8 fr_FR.UTF-8

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build build --parallel "$(nproc)"
