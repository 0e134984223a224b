#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Custom 1": yours to fill. As delivered it removes nothing.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Custom clean-up 1"
PURGE_HELP="Your own clean-up item. As delivered it removes nothing: open 9.bat (the
Options dialog's Edit button does) and name your folders and patterns below."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

# The second line tells Purgely that this script keeps its contract (it knows
# --preview0 and the rest through purgely-lib.sh), so that the Preview window
# runs it; keep it while the script is built on the library.
#
# Name what to clean with these two safe steps, one line each, and remove the
# leading '#'. Both keep the folder you name, remove only what is yours, never
# follow a link, never enter a disk mounted inside it, and show under
# --preview what they would remove. A folder must lie below your home folder
# or an XDG base folder (such as ~/.cache) through real folders of yours, not
# links, and may not be your home folder itself. Paths on the keep list stay.
#
# Empty a folder, keeping it (here: pip's download cache):
#   purge_contents "$HOME/.cache/pip"
#
# Remove the files directly in a folder whose names match patterns (without
# regard to case; nothing below it). Your home folder may be named here:
#   purge_matching "$HOME/Downloads" '*.part' '*.crdownload'

purge_finish
