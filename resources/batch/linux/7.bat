#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Delete All (Very Fast)": every other item's script in turn.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Delete all"
PURGE_HELP="Runs the scripts of items 1 to 9 in the order of the item list: 2.bat
(Mozilla caches), 1.bat (Chromium caches), 6.bat (trash), 5.bat (recent
documents), 4.bat (temporary files), 3.bat (cookies), 8.bat (home folder
clutter), 9.bat and 10.bat (your custom items). It goes on past a failure and
ends with the worst status of them (see below); --preview and --preview0 are
passed on."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

# Each script hands its "count bytes status" to this one on descriptor 3
# instead of notifying; the whole run notifies once. Its listing goes
# straight to the output (descriptor 4 here).
OPTION=
[ "$PURGE_MODE" = run ] || OPTION=--$PURGE_MODE
RESULTS=$(
  for script in 2.bat 1.bat 6.bat 5.bat 4.bat 3.bat 8.bat 9.bat 10.bat; do
    if [ ! -f "$PURGE_DIR/$script" ]; then
      purge_say "$(purge_t "\$script not found")"
      echo "- - 1"
      continue
    fi
    status=0
    # shellcheck disable=SC2086 # no option, or one
    /bin/sh "$PURGE_DIR/$script" $OPTION --totals 3>&1 1>&4 || status=$?
    echo "- - $status"
  done
)

while read -r count bytes status; do
  [ -n "$count" ] || continue
  [ "$count" = - ] || PURGE_COUNT=$((PURGE_COUNT + count))
  [ "$bytes" = - ] || PURGE_BYTES=$((PURGE_BYTES + bytes))
  purge_status "$status"
done <<EOF
$RESULTS
EOF

purge_finish
