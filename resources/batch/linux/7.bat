#!/bin/sh
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Delete All (Very Fast)": every other item's script in turn.
set -eu
LC_ALL=C
export LC_ALL

PURGE_TITLE="Delete all"
PURGE_HELP="Runs the scripts of items 1 to 9 in the order of the item list: 2.bat
(Mozilla caches), 1.bat (Chromium caches), 6.bat (trash), 5.bat (recent
documents), 4.bat (temporary files), 3.bat (cookies), 8.bat (home folder
clutter), 9.bat and 10.bat (your custom items). It goes on past a failure and
ends with the worst status of them (see below); --preview is passed on."

# shellcheck source=purgely-lib.sh
. "$(dirname -- "$0")/purgely-lib.sh"
purge_start "$@"

HERE=$(dirname -- "$0")
# Each script adds its "count bytes status" here instead of notifying; the
# whole run notifies once.
SUMMARY=$(mktemp)
trap 'rm -f -- "$SUMMARY"' EXIT
PURGELY_RUN_ALL=$SUMMARY
export PURGELY_RUN_ALL
# Held open for the whole run, so that 4.bat never takes it for an old
# temporary file.
exec 3>>"$SUMMARY"

for script in 2.bat 1.bat 6.bat 5.bat 4.bat 3.bat 8.bat 9.bat 10.bat; do
  if [ ! -f "$HERE/$script" ]; then
    purge_say "$script not found"
    purge_status 1
    continue
  fi
  status=0
  if [ "$PURGE_PREVIEW" = yes ]; then
    /bin/sh "$HERE/$script" --preview || status=$?
  else
    /bin/sh "$HERE/$script" || status=$?
  fi
  purge_status "$status"
done

unset PURGELY_RUN_ALL
while read -r count bytes _; do
  PURGE_COUNT=$((PURGE_COUNT + count))
  PURGE_BYTES=$((PURGE_BYTES + bytes))
done <"$SUMMARY"

purge_finish
