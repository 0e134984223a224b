#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "'Temp' Directory Items": the user's own old files in the temporary
# folders, for the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Temporary files"
PURGE_HELP="Removes your own regular files in /tmp, /var/tmp and \$TMPDIR that nobody has
modified or changed for more than 24 hours and that no process of yours holds
open, then your own folders there that were that old and are left empty. Kept
whatever their age: X display locks (.X*-lock), xauth*, krb5cc_*, ssh-*,
tmux-* and systemd-private-* with everything below them, sockets, links, and
every file of another user. Empties the desktop's thumbnail cache
(\$XDG_CACHE_HOME/thumbnails, ~/.thumbnails) as well."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

# The temporary folders are starting points of their own; one that lies in
# another (TMPDIR=/tmp/user/1000 below a /tmp/user that only root may read)
# is cleaned as itself and left out of the other's walk.
TEMPS=
GIVEN=
add_temp() {
  purge_add_base "$1" own
  purge_resolve_base "$PURGE_BN" || return 0
  phys='' given=''
  eval "phys=\$PURGE_BP_$PURGE_BN given=\$PURGE_BG_$PURGE_BN"
  case $PURGE_NL$TEMPS in
    *"$PURGE_NL$phys$PURGE_NL"*) return 0 ;;
  esac
  TEMPS="$TEMPS$phys$PURGE_NL"
  GIVEN="$GIVEN$given$PURGE_NL"
}

clean_temp() {
  purge_root "$1" || return 0
  purge_has_entries "$1" || return 0
  # The other temporary folders stay out of this one's walk.
  set --
  while IFS= read -r temp; do
    [ -z "$temp" ] || set -- "$@" --exclude "$temp"
  done <<EOF
$TEMPS
EOF
  # Untouched for a day (modified and changed more than 24 hours ago), held
  # open by no process of yours, and not one of the names that stay with
  # everything below them.
  purge_sweep --contents --regular --older-than 86400 --skip-open --folders selected \
    --skip '.X*-lock' --skip 'xauth*' --skip 'krb5cc_*' --skip 'ssh-*' --skip 'tmux-*' \
    --skip 'systemd-private-*' "$@"
}

add_temp /tmp
add_temp /var/tmp
case ${TMPDIR:-} in
  /*) add_temp "$TMPDIR" ;;
esac
purge_each_line clean_temp "$GIVEN"
purge_contents "$PURGE_CACHE/thumbnails"
purge_contents "$HOME/.thumbnails"
purge_finish
