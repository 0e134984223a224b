#!/usr/bin/env bash
# The preview and the keep list with the real program and the delivered 1.bat
# on a fake Chromium profile: the Menu key on the first item opens its
# preview; a right-click on "Microsoft Internet Explorer Cache" and P open
# that item's; Home and Space untick the first path listed, the cache's
# Cache_Data folder, which puts exactly that path on the keep list; Escape
# closes the window. Then 1.bat, run as the same user, marks the folder kept
# in its own preview, and a clean-up keeps it and all below it while the
# rest of the caches go.
#
# The scripts refuse to run as root, so when the test runs as root the
# program runs under a user id of its own, with the fake home as its $HOME.
#
#   preview_keep.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
PREVIEW_TITLE="Preview - Microsoft Internet Explorer Cache"
FIRST_TITLE="Preview - Netscape Navigator Cache"

sys_setup "$2"
chmod 755 "$SYS_TMP"
PROGRAM=$1
RUN_DIR=${PURGELY_RUN_DIR:-$(dirname "$PROGRAM")}
[ -f "$RUN_DIR/1.bat" ] || sys_fail "no 1.bat beside the program in $RUN_DIR"

# A Chromium profile where Debian 12's Chromium keeps it (a profile holds
# Preferences), with two caches.
HOME_DIR=$SYS_TMP/home
CONFIG=$SYS_TMP/config
PROFILE=$CONFIG/chromium/Default
KEPT=$PROFILE/Cache/Cache_Data
mkdir -p "$HOME_DIR" "$KEPT" "$PROFILE/Code Cache/js" "$SYS_TMP/runtime"
echo '{}' >"$PROFILE/Preferences"
echo '{"roots":{}}' >"$PROFILE/Bookmarks"
head -c 4096 /dev/zero >"$KEPT/f_000001"
head -c 100 /dev/zero >"$KEPT/index"
head -c 2048 /dev/zero >"$PROFILE/Code Cache/js/index"
sys_start_app_as_user "$PROGRAM" "$RUN_DIR" "$MAIN_TITLE"

# The first item's box has the focus: its menu by the Menu key.
keys_to "$MAIN_TITLE" key Menu
sys_poll 5000 choose_preview "$FIRST_TITLE" || sys_fail "the Menu key gave no preview of item 1"
keys_to "$FIRST_TITLE" key Escape
"$SYS_XWIN" wait-gone "$FIRST_TITLE" 5000 || sys_fail "Escape did not close the preview"

# Check2 "Microsoft Internet Explorer Cache", 260, 115 (21 high) on the main window.
read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")
xdotool mousemove $((MAIN_X + 300)) $((MAIN_Y + 125)) click 3 ||
  sys_fail "xdotool could not right-click"
sys_poll 5000 choose_preview "$PREVIEW_TITLE" || sys_fail "the right-click gave no preview"
sys_poll 20000 eval '! script_running' || sys_fail "the preview's script did not end"

keys_to "$PREVIEW_TITLE" key Home space
keep_file=$CONFIG/Kestrolan/Purgely.keep
kept_as_expected() {
  [ -f "$keep_file" ] && [ "$(cat "$keep_file")" = "$KEPT" ]
}
sys_poll 5000 kept_as_expected ||
  sys_fail "the keep list is not just '$KEPT': $(cat "$keep_file" 2>&1)"
keys_to "$PREVIEW_TITLE" key Escape
"$SYS_XWIN" wait-gone "$PREVIEW_TITLE" 5000 || sys_fail "Escape did not close the preview"

# The script itself honours the list: its preview marks the folder kept, and
# a clean-up keeps it with all below it.
as_user sh 1.bat --preview >"$SYS_TMP/preview.txt" 2>&1
grep -qF "$KEPT/ (kept)" "$SYS_TMP/preview.txt" ||
  sys_fail "1.bat --preview does not mark the kept folder: $(cat "$SYS_TMP/preview.txt")"
as_user sh 1.bat >"$SYS_TMP/run.txt" 2>&1 || sys_fail "1.bat failed: $(cat "$SYS_TMP/run.txt")"
[ -f "$KEPT/f_000001" ] && [ -f "$KEPT/index" ] || sys_fail "a kept file was removed"
[ ! -e "$PROFILE/Code Cache/js/index" ] || sys_fail "the cache that was not kept is still there"
[ -f "$PROFILE/Bookmarks" ] || sys_fail "the bookmarks are gone"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: Menu key and right-click previews; Space kept Cache_Data, which 1.bat then kept"
