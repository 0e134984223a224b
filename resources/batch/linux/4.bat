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
open, then your own folders there that are empty and as old. Kept whatever
their age: X display locks (.X*-lock), xauth*, krb5cc_*, ssh-*, tmux-* and
systemd-private-* with everything below them, sockets, links, and every file
of another user. A folder that a file of yours leaves empty is removed by the
next run, a day later (its time changed now)."

# shellcheck source=purgely-lib.sh
. "$(dirname -- "$0")/purgely-lib.sh"
purge_start "$@"

NOW=${PURGELY_TEST_NOW:-$PURGE_NOW}
case $NOW in
  '' | *[!0-9]*)
    purge_say "PURGELY_TEST_NOW must be a number of seconds"
    exit 64
    ;;
esac
CUTOFF=$((NOW - 86400))
OLD="! -newermt @$CUTOFF ! -newerct @$CUTOFF"
KEEP="! -path '*/.X*-lock' ! -path '*/xauth*' ! -path '*/krb5cc_*' ! -path '*/ssh-*'"
KEEP="$KEEP ! -path '*/tmux-*' ! -path '*/systemd-private-*'"

# Device and inode of everything a process of ours holds open or works in.
# Other users' processes cannot be looked into, and hold none of our files
# that we could tell apart anyway.
OPEN=$({
  find -L /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -printf '%D %i\n'
  find -L /proc/[0-9]*/cwd -maxdepth 0 -printf '%D %i\n'
} 2>/dev/null | sort -u)

# A folder emptied by this run gets the present time; it counts as old only
# when the cut-off lies after it (a test's clock set ahead).
PURGE_DIR_EMPTY_NOW=yes
PURGE_EMPTIED_OLD=0
[ "$CUTOFF" -lt "$PURGE_NOW" ] || PURGE_EMPTIED_OLD=1

CLEANED=

clean_root() {
  purge_root "$1" temp || return 0
  # $TMPDIR inside /tmp: cleaned with /tmp already.
  if purge_inside "$PURGE_ROOT" self "$CLEANED"; then
    return 0
  fi
  CLEANED="$CLEANED$PURGE_ROOT$PURGE_NL"
  device=$(stat -c %d -- "$PURGE_ROOT")
  inodes=$(printf '%s\n' "$OPEN" | awk -v d="$device" '$1 == d { printf " -o -inum %s", $2 }')
  open="! \\( -false$inodes \\)"
  purge_find "" "-type f $OLD $KEEP $open" "$OLD $KEEP $open"
}

purge_each_line clean_root "$PURGE_TEMP_ROOTS"
case ${TMPDIR:-} in
  /*) clean_root "$TMPDIR" ;;
esac
purge_finish
