#!/usr/bin/env bash
# A real clean-up of browser cookies, worked with the pointer as a user does:
# tick "Internet Browser Cookies", Continue, Start, Done. The program launches
# the delivered 3.bat, which removes the cookies of a Firefox and a Chromium
# profile in a fake home folder and keeps their bookmarks byte for byte.
#
# The scripts refuse to run as root, so when the test runs as root the
# program runs under a user id of its own, with the fake home as its $HOME.
#
#   cookies_run.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
PROGRESS_TITLE="Progress..."

sys_setup "$2"
chmod 755 "$SYS_TMP"
PROGRAM=$1
RUN_DIR=${PURGELY_RUN_DIR:-$(dirname "$PROGRAM")}
[ -f "$RUN_DIR/3.bat" ] || sys_fail "no 3.bat beside the program in $RUN_DIR"

# The fake home: profiles where Debian 12's Firefox ESR and Chromium keep
# them, under the program's own $XDG_CONFIG_HOME.
HOME_DIR=$SYS_TMP/home
CONFIG=$SYS_TMP/config
FIREFOX=$CONFIG/mozilla/firefox/abcd1234.default-esr
CHROMIUM=$CONFIG/chromium/Default
mkdir -p "$HOME_DIR" "$FIREFOX" "$CHROMIUM/Network" "$SYS_TMP/runtime"
printf '[Profile0]\nName=default-esr\nIsRelative=1\nPath=abcd1234.default-esr\nDefault=1\n' \
  >"$CONFIG/mozilla/firefox/profiles.ini"
echo "the bookmarks and history" >"$FIREFOX/places.sqlite"
# What makes each folder a profile that the scripts will touch.
echo 'user_pref("browser.startup.page", 1);' >"$FIREFOX/prefs.js"
echo '{}' >"$CHROMIUM/Preferences"
echo "cookies" >"$FIREFOX/cookies.sqlite"
echo "cookies" >"$FIREFOX/cookies.sqlite-wal"
echo '{"roots":{"bookmark_bar":{"name":"kept"}}}' >"$CHROMIUM/Bookmarks"
echo "cookies" >"$CHROMIUM/Cookies"
echo "cookies" >"$CHROMIUM/Network/Cookies"
mkdir -p "$SYS_TMP/run"
cp -R "$RUN_DIR/." "$SYS_TMP/run/" || sys_fail "cannot copy the run folder $RUN_DIR"
BOOKMARKS=$(sha256sum "$FIREFOX/places.sqlite" "$CHROMIUM/Bookmarks")

RUN_AS=()
if [ "$(id -u)" -eq 0 ]; then
  RUN_AS_UID=${SYS_TEST_UID:-56100}
  chown -R "$RUN_AS_UID:$RUN_AS_UID" "$HOME_DIR" "$CONFIG" "$SYS_TMP/run" "$SYS_TMP/runtime"
  RUN_AS=(setpriv --reuid="$RUN_AS_UID" --regid="$RUN_AS_UID" --clear-groups)
fi
chmod 700 "$SYS_TMP/runtime"

# The program runs in its copy of the run folder, as sys_start_app does, but
# with the fake home.
(
  cd "$SYS_TMP/run" &&
    exec "${RUN_AS[@]}" env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$HOME_DIR" \
      XDG_CONFIG_HOME="$CONFIG" XDG_RUNTIME_DIR="$SYS_TMP/runtime" LANG="$LANG" LC_ALL="$LC_ALL" \
      QT_QPA_PLATFORM=xcb "$PROGRAM"
) >"$SYS_TMP/app.log" 2>&1 &
SYS_APP_PID=$!

read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")

# Check6 "Internet Browser Cookies".
click_at "$MAIN_X" "$MAIN_Y" 260 249 189 21

opened=no
for attempt in 1 2 3 4 5; do
  click_at "$MAIN_X" "$MAIN_Y" 62 5 50 44
  if "$SYS_XWIN" wait-title "$PROGRESS_TITLE" 2000 >/dev/null; then
    opened=yes
    break
  fi
  "$SYS_XWIN" wait-title "Error!!!" 0 >/dev/null 2>&1 &&
    sys_fail "Continue found no item ticked: the click on Check6 was lost"
done
[ "$opened" = yes ] || sys_fail "Continue did not open the progress dialog"
read -r PROGRESS_X PROGRESS_Y < <(window_origin "$PROGRESS_TITLE")

# Start: 3.bat runs on its own.
click_at "$PROGRESS_X" "$PROGRESS_Y" 18 67 77 21
cookies_gone() {
  [ ! -e "$FIREFOX/cookies.sqlite" ] && [ ! -e "$FIREFOX/cookies.sqlite-wal" ] &&
    [ ! -e "$CHROMIUM/Cookies" ] && [ ! -e "$CHROMIUM/Network/Cookies" ]
}
sys_poll 20000 cookies_gone ||
  sys_fail "the cookies are still there: $(ls "$FIREFOX" "$CHROMIUM" "$CHROMIUM/Network")"

click_at "$PROGRESS_X" "$PROGRESS_Y" 18 67 77 21
"$SYS_XWIN" wait-gone "$PROGRESS_TITLE" 10000 || sys_fail "Done did not close the progress dialog"

[ "$(sha256sum "$FIREFOX/places.sqlite" "$CHROMIUM/Bookmarks")" = "$BOOKMARKS" ] ||
  sys_fail "the bookmarks changed"
[ -f "$CONFIG/mozilla/firefox/profiles.ini" ] || sys_fail "profiles.ini is gone"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: ticked Internet Browser Cookies, Start ran 3.bat: cookies gone, bookmarks kept"
