#!/usr/bin/env bash
# A whole clean-up run of the real program with the keyboard alone: the main
# window gets the focus, Space ticks the first item, Ctrl+Return is the
# Continue button, Tab and Enter press Start, Enter presses Done. The stub
# batch file must have run and the date of the clean-up must be stored.
#
#   keyboard_cleanup.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"

MAIN_TITLE="Helvane Purgely™"
PROGRESS_TITLE="Progress..."

sys_setup "$2"
sys_start_app "$1"
RECORD="$SYS_TMP/run/launched.txt"
printf 'echo 2.bat >> launched.txt\n' >"$SYS_TMP/run/2.bat"

# There is no window manager to give the main window the focus; do what it
# would. The first item's box holds the focus inside the window.
MAIN_ID=$(window_id "$MAIN_TITLE")
xdotool windowfocus --sync "$MAIN_ID" || sys_fail "could not focus the main window"
keys_to "$MAIN_TITLE" key space
keys_to "$MAIN_TITLE" key ctrl+Return
"$SYS_XWIN" wait-title "Error!!!" 1000 >/dev/null 2>&1 &&
  sys_fail "Continue found no item ticked: Space did not tick Check1"
"$SYS_XWIN" wait-title "$PROGRESS_TITLE" 10000 >/dev/null ||
  sys_fail "Ctrl+Return did not open the progress dialog"

# Cancel holds the focus; Start is next in tab order.
keys_to "$PROGRESS_TITLE" key Tab
keys_to "$PROGRESS_TITLE" key Return
sys_poll 10000 test -s "$RECORD" || sys_fail "Start did not launch 2.bat"
[ "$(cat "$RECORD")" = "2.bat" ] || sys_fail "unexpected launches: $(cat "$RECORD")"

# Start is gone; Enter now presses Done.
keys_to "$PROGRESS_TITLE" key Return
"$SYS_XWIN" wait-gone "$PROGRESS_TITLE" 10000 || sys_fail "Enter did not press Done"

STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"
[ -f "$STORE" ] || sys_fail "no settings were stored"
DATE=$(sed -n 's/^CleanDate="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$STORE")
[ -n "$DATE" ] || sys_fail "Done stored no CleanDate: $(cat "$STORE")"
[ "$(wc -l <"$RECORD")" -eq 1 ] || sys_fail "2.bat ran more than once: $(cat "$RECORD")"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: Space, Ctrl+Return, Tab, Enter, Enter: 2.bat ran and CleanDate is '$DATE'"
