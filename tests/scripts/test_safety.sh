#!/usr/bin/env bash
# The rules that keep the scripts from harming anything: they refuse root and
# a home folder that is not the user's, use an XDG variable only when it is
# an absolute path, say what they clean under --help, refuse unknown options,
# find their library wherever they are run from, notify only in a desktop
# session, delete-all goes on past a failure and ends with the worst
# status, and no script holds a command that removes, renames or changes a
# mode (the helper does all that). The custom items' examples work once the
# user takes them in. (What a link or a hostile layout may not make them do:
# test_hostile.sh.)
#
#   test_safety.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"

world_setup "$1"
world_build
before=$(manifest)
C=$H/.cache-xdg

echo "# Refusals: nothing runs, nothing changes"
status=0
err=$(cd / && env -i HOME="$H" PATH=/usr/bin:/bin /bin/sh "$W/aux/scripts/8.bat" 2>&1) || status=$?
check "a script run as root ends with 77 (got $status)" test "$status" -eq 77
check "it says why: $err" grep -q 'refusing to run as root' <<<"$err"

refuse_home() { # WHY HOME-VALUE (or "unset")
  local why=$1
  if [ "$2" = unset ]; then
    RUN_STATUS=0
    RUN_ERR=$(cd / && as_user env -u HOME /bin/sh "$W/aux/scripts/8.bat" 2>&1) || RUN_STATUS=$?
  else
    HOME_SAVED=$H
    H=$2
    run_script 8.bat
    H=$HOME_SAVED
  fi
  check "a home that is $why ends with 77 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 77
  check "a home that is $why is refused: $RUN_ERR" grep -q 'refusing to run' <<<"$RUN_ERR"
}
refuse_home "not set" unset
refuse_home "a relative path" "world/home"
refuse_home "the root folder" "/"
refuse_home "a file" "$H/keep.txt"
refuse_home "missing" "$W/world/no-such-home"
refuse_home "a name with a line break" "$H"$'\n'"x"
refuse_home "another user's" "$W/world/tmp"
check "the refusals changed nothing" test "$(manifest)" = "$before"

echo "# --help and unknown options"
for script in 1.bat 2.bat 3.bat 4.bat 5.bat 6.bat 7.bat 8.bat 9.bat 10.bat; do
  run_script "$script" --help
  check "$script --help ends with 0" test "$RUN_STATUS" -eq 0
  check "$script --help shows its usage" grep -q "^Usage: sh $script \[--preview | --preview0 | --help\]" <<<"$RUN_OUT"
  check "$script --help says what it cleans" test "$(wc -l <<<"$RUN_OUT")" -ge 10
  run_script "$script" --force
  check "$script --force ends with 64 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 64
  check "$script --force names the option" grep -q "unknown option '--force'" <<<"$RUN_ERR"
done
run_script 3.bat --help
check "3.bat --help names the cookie files" grep -q 'cookies.sqlite' <<<"$RUN_OUT"
run_script 6.bat --help
check "6.bat --help names the trash" grep -q 'Trash' <<<"$RUN_OUT"
check "--help and bad options changed nothing" test "$(manifest)" = "$before"

echo "# A relative XDG variable is not used"
# Run from the world, where the relative path would reach the XDG cache the
# other tests use; the default ~/.cache is used instead.
world_stop_helpers
world_build
RUN_DIR=$W/world
with_env XDG_CACHE_HOME=home/.cache-xdg -- run_script 2.bat
RUN_DIR=
check "2.bat with a relative XDG_CACHE_HOME ends with 0 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 0
check "it cleans the default ~/.cache" \
  test ! -e "$H/.cache/mozilla/firefox/abcd1234.default-esr/cache2/entries/not-in-xdg-cache"
check "it leaves the folder the relative path named" \
  test -e "$C/mozilla/firefox/abcd1234.default-esr/startupCache/webext.sc.lz4"

echo "# An XDG base folder elsewhere is the user's choice"
# A starting point of the user's own: its link is followed and it is cleaned.
mkdir -p "$W/world/outside/chromium/Default/GPUCache"
echo "{}" >"$W/world/outside/chromium/Default/Preferences"
echo data >"$W/world/outside/chromium/Default/GPUCache/data_0"
chown -R "$U:$U" "$W/world/outside"
with_env XDG_CONFIG_HOME="$W/world/outside" -- run_script 1.bat
check "1.bat with XDG_CONFIG_HOME elsewhere ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "1.bat cleans the user-data folder there" test ! -e "$W/world/outside/chromium/Default/GPUCache/data_0"
check "1.bat keeps its profile" test -e "$W/world/outside/chromium/Default/Preferences"

echo "# A script finds its library from any folder"
world_stop_helpers
world_build
RUN_STATUS=0
(cd "$W/aux/scripts" && as_user /bin/sh 8.bat) >"$W/aux/out" 2>&1 || RUN_STATUS=$?
check "sh 8.bat in its folder works (got $RUN_STATUS: $(cat "$W/aux/out"))" test "$RUN_STATUS" -eq 0
check "and cleans" test ! -e "$H/notes.old"
RUN_STATUS=0
(cd "$H" && as_user /bin/sh "../../aux/scripts/8.bat" --preview) >"$W/aux/out" 2>&1 || RUN_STATUS=$?
check "sh with a relative path from elsewhere works (got $RUN_STATUS)" test "$RUN_STATUS" -eq 0

echo "# Notifications only in a desktop session, and only after a real run"
: >"$W/aux/notify.log"
with_env DISPLAY= WAYLAND_DISPLAY= -- run_script 8.bat
check "no notification without a display" test ! -s "$W/aux/notify.log"
with_env DBUS_SESSION_BUS_ADDRESS= XDG_RUNTIME_DIR=/nonexistent -- run_script 8.bat
check "no notification without a session bus" test ! -s "$W/aux/notify.log"
with_env DISPLAY= WAYLAND_DISPLAY=wayland-0 -- run_script 8.bat
check "a notification on Wayland" test "$(grep -c . "$W/aux/notify.log")" -eq 1
check "the notification names the item" grep -q '|Purgely: Home folder clutter|' "$W/aux/notify.log"

echo "# Delete-all goes on past failures and ends with the worst status"
world_stop_helpers
world_build
# The delivered custom items, kept aside: the run folder may lie below the
# /tmp that this namespace hides.
cp "$W/aux/scripts/9.bat" "$W/aux/scripts/10.bat" "$W/aux/"
printf 'exit 1\n' >"$W/aux/scripts/9.bat"
printf 'exit 75\n' >"$W/aux/scripts/10.bat"
mv "$W/aux/scripts/5.bat" "$W/aux/scripts/5.bat.away"
run_script 7.bat
check "7.bat ends with the worst status, 1 over 75 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 1
check "7.bat names the missing script" grep -q '5.bat not found' <<<"$RUN_ERR"
check "7.bat still runs the scripts after it" test ! -e "$H/notes.old"
printf 'exit 0\n' >"$W/aux/scripts/9.bat"
mv "$W/aux/scripts/5.bat.away" "$W/aux/scripts/5.bat"
run_script 7.bat
check "7.bat ends with 75 when that is the worst (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
cp "$W/aux/9.bat" "$W/aux/10.bat" "$W/aux/scripts/"

echo "# The custom items remove nothing until the user takes in an example"
world_stop_helpers
world_build
mkdir -p "$H/.cache/pip/http" "$H/Downloads"
echo whl >"$H/.cache/pip/http/a.whl"
echo part >"$H/Downloads/film.PART"
echo keep >"$H/Downloads/film.mkv"
chown -R "$U:$U" "$H/.cache" "$H/Downloads"
before=$(manifest)
run_script 9.bat
check "9.bat as delivered ends with 0" test "$RUN_STATUS" -eq 0
check "9.bat as delivered removes nothing" test "$(manifest)" = "$before"
sed -i 's/^#   purge_/purge_/' "$W/aux/scripts/10.bat"
run_script 10.bat --preview
check "the examples preview what they would remove" test "$(listed_paths "$RUN_OUT")" = \
  "$(printf '%s\n' "$H/.cache/pip/http/" "$H/.cache/pip/http/a.whl" "$H/Downloads/film.PART" | LC_ALL=C sort)"
run_script 10.bat
check "the examples clean pip's cache, keeping the folder" \
  test -d "$H/.cache/pip" -a ! -e "$H/.cache/pip/http"
check "the examples remove the matching downloads only" \
  test ! -e "$H/Downloads/film.PART" -a -e "$H/Downloads/film.mkv"

echo "# The scripts hold no deleting command of their own: the helper removes"
# A command word anywhere on a line that is not a comment: the cookies'
# edit once renamed and removed its copies with these by path.
deleting=$(grep -nE '^[^#]*(^|[^[:alnum:]_.-])(rm|rmdir|mv|chmod|unlink|shred|truncate)([[:space:]]|$)|-delete\b' \
  "$W/aux/scripts/"*.bat "$W/aux/scripts/"*.sh)
check "no rm, mv, chmod or the like in a script or the library: $deleting" test -z "$deleting"

finish
