#!/bin/sh
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Recent Documents Menu": the desktop's lists of recently used
# documents, for the user who runs it.
set -eu
LC_ALL=C
export LC_ALL

PURGE_TITLE="Recent documents"
PURGE_HELP="Clears your recent-documents lists: GTK's recently-used.xbel (in
\$XDG_DATA_HOME, ~/.local/share by default), used by GNOME and most desktops,
is replaced by an empty list (not deleted), and KDE's
~/.local/share/RecentDocuments/*.desktop entries are removed. Your places and
bookmarks (user-places.xbel, the GTK bookmarks) are never touched; nor are the
documents themselves."

# shellcheck source=purgely-lib.sh
. "$(dirname -- "$0")/purgely-lib.sh"
purge_start "$@"

EMPTY_XBEL='<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
></xbel>'

# The list is swapped for an empty one in a single rename, so a desktop
# program reading it sees either the old list or the empty one; the new file
# is the user's alone (mode 0600) and replaces a link, if one appeared, as a
# link.
empty_xbel() {
  purge_root "$PURGE_DATA" || return 0
  file=$PURGE_ROOT/recently-used.xbel
  if [ -L "$file" ]; then
    purge_say "skipped $file: it is a symbolic link"
    return 0
  fi
  [ -f "$file" ] || return 0
  if [ "$(stat -c %u -- "$file")" != "$PURGE_UID" ]; then
    purge_say "skipped $file: it is not owned by you"
    return 0
  fi
  grep -q '<bookmark[ >]' "$file" || return 0
  size=$(stat -c %s -- "$file")
  if [ "$PURGE_PREVIEW" = no ]; then
    new=$(mktemp -- "$PURGE_ROOT/.recently-used.xbel.XXXXXX")
    if printf '%s\n' "$EMPTY_XBEL" >"$new" && chmod 600 -- "$new" &&
      mv -f -T -- "$new" "$file"; then
      :
    else
      rm -f -- "$new"
      purge_say "could not empty $file"
      purge_status 1
      return 0
    fi
  fi
  printf '  %10s  %s (emptied)\n' "$(purge_human "$size")" "$file"
  PURGE_COUNT=$((PURGE_COUNT + 1))
  # What is freed is the old list less the empty one that takes its place.
  kept=$((${#EMPTY_XBEL} + 1))
  [ "$size" -le "$kept" ] || PURGE_BYTES=$((PURGE_BYTES + size - kept))
}

empty_xbel
purge_matching "$PURGE_DATA/RecentDocuments" '*.desktop'
purge_finish
