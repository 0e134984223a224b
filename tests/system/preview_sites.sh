#!/usr/bin/env bash
# Kept sites through the preview window, with the real program and the
# delivered 3.bat on a fake Chromium profile whose Cookies database holds
# the cookies of three sites: a right-click on "Internet Browser Cookies"
# and P open its preview, which lists the sites; Tab, Home and Space untick
# the first, example.org, which puts exactly "site:example.org" on the keep
# list; Escape closes the window. Then 3.bat, run as the same user, keeps
# example.org's cookies (its own and its subdomains') and deletes the others'
# from the database, which stays whole.
#
#   preview_sites.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
command -v sqlite3 >/dev/null || sys_fail "sqlite3 is not installed (scripts/setup.sh installs it)"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
PREVIEW_TITLE="Preview - Internet Browser Cookies"
COOKIEDB=$(cd "$(dirname "$0")/../scripts" && pwd)/cookiedb.py

sys_setup "$2"
chmod 755 "$SYS_TMP"
PROGRAM=$1
RUN_DIR=${PURGELY_RUN_DIR:-$(dirname "$PROGRAM")}
[ -f "$RUN_DIR/3.bat" ] || sys_fail "no 3.bat beside the program in $RUN_DIR"

HOME_DIR=$SYS_TMP/home
CONFIG=$SYS_TMP/config
PROFILE=$CONFIG/chromium/Default
mkdir -p "$HOME_DIR" "$PROFILE" "$SYS_TMP/runtime" "$SYS_TMP/run"
echo '{}' >"$PROFILE/Preferences"
python3 "$COOKIEDB" make chromium "$PROFILE/Cookies" example.org .example.org www.example.org \
  other.net .tracker.example || sys_fail "cannot build the cookie database"
sys_start_app_as_user "$PROGRAM" "$RUN_DIR" "$MAIN_TITLE"

# Check6 "Internet Browser Cookies", 260, 249 (189 by 21) on the main window.
read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")
xdotool mousemove $((MAIN_X + 350)) $((MAIN_Y + 259)) click 3 ||
  sys_fail "xdotool could not right-click"
sys_poll 5000 choose_preview "$PREVIEW_TITLE" || sys_fail "the right-click gave no preview"
sys_poll 20000 eval '! script_running' || sys_fail "the preview's script did not end"

# From the paths to the sites, the first of them unticked.
keys_to "$PREVIEW_TITLE" key Tab Home space
keep_file=$CONFIG/Kestrolan/Purgely.keep
kept_as_expected() {
  [ -f "$keep_file" ] && [ "$(cat "$keep_file")" = "site:example.org" ]
}
sys_poll 5000 kept_as_expected ||
  sys_fail "the keep list is not just 'site:example.org': $(cat "$keep_file" 2>&1)"
keys_to "$PREVIEW_TITLE" key Escape
"$SYS_XWIN" wait-gone "$PREVIEW_TITLE" 5000 || sys_fail "Escape did not close the preview"

as_user sh 3.bat >"$SYS_TMP/run.txt" 2>&1 || sys_fail "3.bat failed: $(cat "$SYS_TMP/run.txt")"
left=$(python3 "$COOKIEDB" hosts chromium "$PROFILE/Cookies" | sort -u | tr '\n' ' ')
[ "$left" = ".example.org example.org www.example.org " ] ||
  sys_fail "the database does not hold exactly example.org's cookies: $left"
[ "$(python3 "$COOKIEDB" check "$PROFILE/Cookies")" = ok ] || sys_fail "the database is damaged"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: the cookies preview listed the sites; Space kept example.org, which 3.bat then kept"
