#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Recycle Bin Items": the trash of the user who runs it, laid out as
# freedesktop.org desktops keep it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Trash"
PURGE_HELP="Empties your trash, where freedesktop.org desktops keep it:
\$XDG_DATA_HOME/Trash (~/.local/share/Trash by default), the snap applications'
~/snap/*/*/.local/share/Trash and, on every other mounted file system,
\$top/.Trash/\$uid (only when \$top/.Trash is a real folder with the sticky bit,
not a link) and \$top/.Trash-\$uid (only when it is yours and not a link). In
each, the files and expunged folders are emptied (your read-only folders in
them are made writable first), an info/*.trashinfo goes once the entry it
describes is gone, and the directorysizes cache is removed."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

# The helper empties files and expunged, then removes each description in
# info whose entry is gone: an entry left in the trash can still be restored.
empty_trash() {
  if purge_root "$1" && purge_once "trash:$PURGE_ROOT"; then
    purge_sweep --trash
  fi
  purge_named "$1" directorysizes
}

# A trash folder on another file system is a starting point of its own.
other_trash() {
  [ -d "$1" ] || [ -L "$1" ] || return 0
  purge_add_base "$1" exact
  purge_resolve_base "$PURGE_BN" || return 0
  empty_trash "$1"
}

top_trashes() {
  case $1 in
    r/*) top=${1#r} ;;
    *) return 0 ;;
  esac
  [ "$top" != / ] || top=
  shared=$top/.Trash
  if [ -d "$shared" ] && [ ! -L "$shared" ]; then
    if [ -k "$shared" ]; then
      other_trash "$shared/$PURGE_UID"
    else
      purge_say "$(purge_t "skipped \$shared: it lacks the sticky bit")"
    fi
  elif [ -L "$shared" ]; then
    purge_say "$(purge_t "skipped \$shared: it is a symbolic link")"
  fi
  other_trash "$top/.Trash-$PURGE_UID"
}

snap_trash() {
  empty_trash "$1/.local/share/Trash"
}

empty_trash "$PURGE_DATA/Trash"
purge_each_snap snap_trash
purge_read_mounts
purge_each_line top_trashes "$PURGE_MOUNTS"
purge_finish
