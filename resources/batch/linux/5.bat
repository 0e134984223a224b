#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Recent Documents Menu": the desktop's lists of recently used
# documents, for the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Recent documents"
PURGE_HELP="Clears your recent-documents lists: GTK's recently-used.xbel (in
\$XDG_DATA_HOME, ~/.local/share by default, and in the snap applications'
copies, ~/snap/*/*/.local/share), used by GNOME and most desktops, is replaced
by an empty list (not deleted); GTK 2's ~/.recently-used.xbel and
~/.recently-used are removed, and so are KDE's RecentDocuments/*.desktop
entries (~/.local/share, ~/.kde/share/apps, ~/.kde4/share/apps). Your places
and bookmarks (user-places.xbel, the GTK bookmarks) are never touched; nor
are the documents themselves."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

EMPTY_XBEL='<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
></xbel>'

# The list in folder $1 is swapped for an empty one in a single rename, so a
# desktop program reading it sees either the old list or the empty one; the
# new file is the user's alone (mode 0600) and replaces a link, if one
# appeared, as a link. All of it happens in the checked folder.
empty_xbel() {
  # Only a list that holds an entry is emptied; the helper checks the file
  # itself (yours, no link, not kept) and replaces it whole.
  [ -f "$1/recently-used.xbel" ] || return 0
  grep -q '<bookmark[ >]' "$1/recently-used.xbel" 2>/dev/null || return 0
  purge_root "$1" || return 0
  purge_once "xbel:$PURGE_ROOT" || return 0
  # From a here-document, not a pipe: the totals are added in this shell.
  purge_sweep --replace recently-used.xbel <<EOF
$EMPTY_XBEL
EOF
}

snap_lists() {
  empty_xbel "$1/.local/share"
}

empty_xbel "$PURGE_DATA"
purge_each_snap snap_lists
purge_named "$HOME" .recently-used.xbel .recently-used
for folder in "$PURGE_DATA/RecentDocuments" "$HOME/.kde/share/apps/RecentDocuments" \
  "$HOME/.kde4/share/apps/RecentDocuments"; do
  purge_matching "$folder" '*.desktop'
done
purge_finish
