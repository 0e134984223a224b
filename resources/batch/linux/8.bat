#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Root Directory Clutter": stray files directly in the user's home
# folder, for the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Home folder clutter"
PURGE_HELP="Removes stray files directly in your home folder (not below it) whose names
match the finder's default patterns *.old, *.tmp, *.bak, mscreate.dir and *.---
(without regard to case): regular files of yours only, never a folder."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

purge_matching "$HOME" '*.old' '*.tmp' '*.bak' 'mscreate.dir' '*.---'
purge_finish
