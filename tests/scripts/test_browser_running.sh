#!/usr/bin/env bash
# A browser that runs keeps its caches and cookies: it is known by a live
# process of its name (a copy of sleep called firefox), by the POSIX lock
# Firefox holds on its profile's .parentlock, or by Chromium's SingletonLock
# naming a live process. The scripts clean everything else, say so once for
# each browser and end with status 75. A "lock" link that Firefox leaves
# behind, naming a process id that now belongs to something else, and a
# zombie called firefox do not count, though a live one beside it does.
#
#   test_browser_running.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"

world_setup "$1"
cp "$(command -v sleep)" "$W/aux/bin/firefox"

C=$H/.cache-xdg
FFP=$H/.config/mozilla/firefox/abcd1234.default-esr
FFC=$C/mozilla/firefox/abcd1234.default-esr
ELSE=$H/Profiles/elsewhere.default
CR=$H/.config/chromium

# Points a lock link at a live process of the user's.
lock() {
  ln -sfn "$2" "$1"
  chown -h "$U:$U" "$1"
}

present() { [ -e "$1" ] || [ -L "$1" ]; }
absent() { ! present "$1"; }

# Nothing under a folder was listed or removed.
untouched_listing() {
  ! listing "$RUN_OUT" | grep -qF "$1"
}

echo "# Firefox known by its process name; its profile lock is stale"
world_build
start_as_user 'exec "$1" 600' "$W/aux/bin/firefox"
before=$(manifest)
run_script 2.bat
check "2.bat ends with 75 while Firefox runs (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "2.bat says Firefox is running: $RUN_ERR" grep -q "Firefox is running (process $STARTED_PID)" <<<"$RUN_ERR"
check "2.bat leaves every Firefox cache alone" test "$(manifest)" = "$before"
check "2.bat says so once, for the one browser: $RUN_ERR" \
  test "$(grep -c 'Firefox is running' <<<"$RUN_ERR")" -eq 1
run_script 3.bat
check "3.bat ends with 75 while Firefox runs (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "3.bat keeps Firefox's cookies" present "$FFP/cookies.sqlite"
check "3.bat keeps the cookies of every Firefox profile" present "$ELSE/cookies.sqlite"
check "3.bat removes Chromium's cookies all the same" absent "$CR/Default/Cookies"
check "3.bat removes Chrome's cookies all the same" absent "$H/.config/google-chrome/Default/Cookies"
check "3.bat lists no Firefox file" untouched_listing mozilla/firefox
run_script 1.bat
check "1.bat is not held up by Firefox (got $RUN_STATUS)" test "$RUN_STATUS" -eq 0

echo "# Browsers known by their profile locks only"
world_stop_helpers
world_build
# Firefox's own lock: a POSIX lock on .parentlock, held by a process of the
# user's.
: >"$FFP/.parentlock"
chown "$U:$U" "$FFP/.parentlock"
start_as_user 'exec python3 -c "import fcntl, sys, time
f = open(sys.argv[1], \"r+\")
fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
time.sleep(600)" "$1"' "$FFP/.parentlock"
poll grep -q POSIX /proc/locks || { echo "the lock was not taken"; exit 1; }
lock "$CR/SingletonLock" "$(uname -n)-$STARTED_PID"
before=$(manifest)
run_script 2.bat
check "2.bat ends with 75 while a profile is locked (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "2.bat names the locked profile: $RUN_ERR" grep -q "Firefox is running (process $STARTED_PID): the caches of profile $FFP" <<<"$RUN_ERR"
check "2.bat keeps the locked profile's cache" present "$FFC/cache2/entries/98AED27BFC19FE761C3316CDFC85365C691E7841"
check "2.bat keeps the locked profile's startup cache" present "$FFC/startupCache/webext.sc.lz4"
check "2.bat cleans the profile that is not locked" absent "$ELSE/cache2/entries/E1"
check "2.bat cleans the snap profile" absent "$H/snap/firefox/common/.cache/mozilla/firefox/snap0001.default/cache2/entries/S1"
check "2.bat lists nothing of the locked profile" untouched_listing abcd1234
run_script 1.bat
check "1.bat ends with 75 while Chromium's lock is held (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "1.bat says Chromium is running: $RUN_ERR" grep -q "Chromium is running (process $STARTED_PID)" <<<"$RUN_ERR"
check "1.bat keeps Chromium's caches" present "$CR/Default/GPUCache/data_0"
check "1.bat keeps Chromium's caches under XDG_CACHE_HOME" present "$C/chromium/Default/Cache/Cache_Data/index"
check "1.bat cleans Chrome's cache all the same" absent "$C/google-chrome/Default/Cache/Cache_Data/f_000003"
run_script 3.bat
check "3.bat ends with 75 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "3.bat keeps the locked Firefox profile's cookies" present "$FFP/cookies.sqlite-wal"
check "3.bat removes another Firefox profile's cookies" absent "$ELSE/cookies.sqlite"
check "3.bat keeps Chromium's cookies" present "$CR/Default/Network/Cookies"
check "3.bat removes Chrome's cookies" absent "$H/.config/google-chrome/Default/Cookies"

echo "# Delete-all with a locked browser: the rest is cleaned, the status is 75"
run_script 7.bat
check "7.bat ends with 75 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "7.bat empties the trash all the same" absent "$H/.local/share/Trash/files/report.odt"
check "7.bat cleans the temporary folders all the same" absent "$W/world/tmp/old.txt"
check "7.bat keeps the locked browsers' files" present "$CR/Default/Cookies"
check "7.bat shows one notification" test "$(grep -c 'Purgely: Delete all' "$W/aux/notify.log")" -eq 1

echo "# A stale lock naming another live process, and a zombie firefox, are not Firefox"
world_stop_helpers
world_build
start_as_user 'exec sleep 600'
lock "$FFP/lock" "127.0.0.1:+$STARTED_PID"
cp /bin/true "$W/aux/bin/firefox"
start_as_user 'exec python3 -c "import os, time
if os.fork() == 0:
    os.execv(\"$1\", [\"firefox\"])
time.sleep(600)" "$1"' "$W/aux/bin/firefox"
zombie() { grep -qs '(firefox) Z' /proc/[0-9]*/stat; }
poll zombie || { echo "no zombie firefox appeared"; exit 1; }
run_script 2.bat
check "2.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "2.bat cleans the profile whose lock link is stale" absent "$FFC/cache2/entries/98AED27BFC19FE761C3316CDFC85365C691E7841"
run_script 3.bat
check "3.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "3.bat removes that profile's cookies" absent "$FFP/cookies.sqlite"
# Started after the zombie, so listed after it: the look must go on past it.
mkdir -p "$W/aux/live"
cp "$(command -v sleep)" "$W/aux/live/firefox"
start_as_user 'exec "$1" 600' "$W/aux/live/firefox"
run_script 2.bat
check "2.bat finds the live firefox beside the zombie (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75

echo "# A lock taken on another host cannot be checked and counts as held"
world_stop_helpers
world_build
lock "$CR/SingletonLock" "some-other-host-4242"
run_script 3.bat
check "3.bat ends with 75 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "3.bat keeps Chromium's cookies" present "$CR/Default/Cookies"
check "3.bat names the other host: $RUN_ERR" grep -q "process 4242 on some-other-host" <<<"$RUN_ERR"

finish
