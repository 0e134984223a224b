#!/bin/sh
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "'Temp' Directory Items": the user's own old files in the temporary
# folders, for the user who runs it.
set -eu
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

# Untouched for a day: find measures from its own clock.
OLD="-mmin +1440 -cmin +1440"
KEEP="! -path '*/.X*-lock' ! -path '*/xauth*' ! -path '*/krb5cc_*' ! -path '*/ssh-*'"
KEEP="$KEEP ! -path '*/tmux-*' ! -path '*/systemd-private-*'"

# The inodes of everything a process of ours holds open or works in, as find
# tests, read when a temporary folder first holds anything. Other users'
# processes cannot be looked into, and hold none of our files that we could
# tell apart anyway. An inode number alone may match a file on another disk
# too, which then merely stays.
OPEN=
read_open() {
  [ -z "$OPEN" ] || return 0
  OPEN=$(find -L /proc/[0-9]*/fd /proc/[0-9]*/cwd -maxdepth 1 \
    \( -path '/proc/*/cwd' -prune -printf '%i\n' \) -o \
    \( -path '/proc/*/fd/*' -printf '%i\n' \) 2>/dev/null |
    awk '!seen[$0]++ { printf " -o -inum %s", $0 }' || true)
  OPEN="! \\( -false$OPEN \\)"
}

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
  purge_has_entries || return 0
  read_open
  PURGE_EXCLUDE=$TEMPS
  purge_find "" "-type f $OLD $KEEP $OPEN" "$OLD $KEEP $OPEN"
  PURGE_EXCLUDE=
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
