#!/usr/bin/env bash
# A clean-up run of the real program, worked with the pointer as a user does:
# tick the first item, Continue, Start, see its batch file run, Done, and find
# the date of the clean-up stored in the run's pattern. Then close the main
# window and expect the program to end with status 0.
#
#   cleanup_run.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
# Day and month names in English, for the pattern below.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
PROGRESS_TITLE="Progress..."

sys_setup "$2"
sys_start_app "$1"
read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")

# Item 1's batch file, replaced by one that only records that it ran.
RECORD="$SYS_TMP/run/launched.txt"
printf 'echo 2.bat >> launched.txt\n' >"$SYS_TMP/run/2.bat"

# Check1 "Netscape Navigator Cache".
click_at "$MAIN_X" "$MAIN_Y" 260 83 191 21

# Continue: the first movement uncovers its colour face, which takes the
# click. A click that still met the grey face does nothing, so try again.
opened=no
for attempt in 1 2 3 4 5; do
  click_at "$MAIN_X" "$MAIN_Y" 62 5 50 44
  if "$SYS_XWIN" wait-title "$PROGRESS_TITLE" 2000 >/dev/null; then
    opened=yes
    break
  fi
  "$SYS_XWIN" wait-title "Error!!!" 0 >/dev/null 2>&1 &&
    sys_fail "Continue found no item ticked: the click on Check1 was lost"
done
[ "$opened" = yes ] || sys_fail "Continue did not open the progress dialog"
read -r PROGRESS_X PROGRESS_Y < <(window_origin "$PROGRESS_TITLE")

# Start, then its batch file runs on its own.
click_at "$PROGRESS_X" "$PROGRESS_Y" 18 67 77 21
sys_poll 10000 test -s "$RECORD" || sys_fail "Start did not launch 2.bat"
[ "$(cat "$RECORD")" = "2.bat" ] || sys_fail "unexpected launches: $(cat "$RECORD")"

# Done sits where Start was.
click_at "$PROGRESS_X" "$PROGRESS_Y" 18 67 77 21
"$SYS_XWIN" wait-gone "$PROGRESS_TITLE" 10000 || sys_fail "Done did not close the progress dialog"

STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"
[ -f "$STORE" ] || sys_fail "no settings were stored"
# The store quotes the value, which holds commas.
DATE=$(sed -n 's/^CleanDate="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$STORE")
WEEKDAY='(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)'
MONTH='(January|February|March|April|May|June|July|August|September|October|November|December)'
PATTERN="^$WEEKDAY, $MONTH (0[1-9]|[12][0-9]|3[01]), [0-9]{4}, ([1-9]|1[0-2]):[0-5][0-9] (am|pm)\$"
[[ "$DATE" =~ $PATTERN ]] || sys_fail "CleanDate '$DATE' is not in the run's pattern: $(cat "$STORE")"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: ticked item 1, Continue, Start launched 2.bat, Done stored CleanDate '$DATE'"
