#!/usr/bin/env bash
# The About and Help windows of the real program, opened from the toolbar as a
# user does. About shows this machine's memory in its summary; Help shows the
# delivered guide from its first heading on. The texts are read the way a
# user copies them: the summary selected with the mouse, the guide selected
# and copied with the keyboard.
#
#   info_windows.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
# Thousands grouped with commas, for the figure below.
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
ABOUT_TITLE="About Purgely"
HELP_TITLE="Help Files for Purgely"

# The top-left corner of a window's client area on the screen, and its
# width. There is no window manager, so it is where the program placed it.
window_place() {
  local id
  id=$("$SYS_XWIN" wait-title "$1" 20000) || sys_fail "no window titled '$1'"
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y $WIDTH"
}

# Points at a toolbar button (left, top, width, height in pixels of the main
# window) so that its colour face is uncovered, clicks it, and waits for the
# window it opens. A click that still met the grey face does nothing, so it
# tries again.
press_toolbar_button() {
  local x=$((MAIN_X + $1 + $3 / 2)) y=$((MAIN_Y + $2 + $4 / 2)) title=$5 attempt
  for attempt in 1 2 3 4 5; do
    xdotool mousemove "$x" "$y" mousemove_relative 1 1 mousemove "$x" "$y" click 1 ||
      sys_fail "xdotool could not click at $x,$y"
    "$SYS_XWIN" wait-title "$title" 2000 >/dev/null && return 0
  done
  sys_fail "the toolbar button at $1,$2 did not open '$title'"
}

# The machine's memory as the summary writes it: kilobytes grouped in threes.
grouped() {
  local digits=$1 out=""
  while ((${#digits} > 3)); do
    out=",${digits: -3}$out"
    digits=${digits:0:${#digits}-3}
  done
  echo "$digits$out"
}

sys_setup "$2"
sys_start_app "$1"
read -r MAIN_X MAIN_Y _ < <(window_place "$MAIN_TITLE")

# About: imgAbout at 2550, 75 twips, 750 x 660.
press_toolbar_button 170 5 50 44 "$ABOUT_TITLE"
read -r ABOUT_X ABOUT_Y ABOUT_WIDTH < <(window_place "$ABOUT_TITLE")
[ "$ABOUT_WIDTH" -eq 287 ] || sys_fail "About is $ABOUT_WIDTH pixels wide, not 4300 twips"

# Label6, the summary, at 675, 2265 twips, 3330 x 2070: drag across all of it.
xdotool mousemove $((ABOUT_X + 46)) $((ABOUT_Y + 152)) mousedown 1 \
  mousemove $((ABOUT_X + 150)) $((ABOUT_Y + 220)) \
  mousemove $((ABOUT_X + 266)) $((ABOUT_Y + 288)) mouseup 1 ||
  sys_fail "xdotool could not select the summary"
SUMMARY=$("$SYS_XWIN" selection PRIMARY 5000) || sys_fail "no summary text was selected"

MEMORY_KB=$(awk '/^MemTotal:/ {print $2}' /proc/meminfo)
EXPECTED="Total Physical Memory: $(grouped "$MEMORY_KB")K"
grep -qxF "$EXPECTED" <<<"${SUMMARY//$'\r'/}" ||
  sys_fail "the summary has no line '$EXPECTED': $SUMMARY"
grep -qx "Linux [0-9]*\.[0-9]* (Build [0-9]*)" <<<"${SUMMARY//$'\r'/}" ||
  sys_fail "the summary does not begin with the kernel's version: $SUMMARY"

# Help: imgHelp at 3315, 75 twips, 750 x 660. Its document box has the focus.
press_toolbar_button 221 5 50 44 "$HELP_TITLE"
HELP_ID=$("$SYS_XWIN" wait-title "$HELP_TITLE" 5000)
# The guide is built apart and shown once complete, a moment after the
# window: until then there is nothing to copy, so ask again until there is.
GUIDE=
for _ in $(seq 20); do
  xdotool windowfocus --sync "$HELP_ID" key --clearmodifiers ctrl+a ctrl+c ||
    sys_fail "xdotool could not copy the guide"
  GUIDE=$("$SYS_XWIN" selection CLIPBOARD 1000) && [ -n "$GUIDE" ] && break
done
[ -n "$GUIDE" ] || sys_fail "nothing was copied from Help"
FIRST_LINE=$(head -n1 <<<"$GUIDE")
[ "$FIRST_LINE" = "Purgely User's Guide" ] ||
  sys_fail "Help does not begin with the guide's first heading: '$FIRST_LINE'"
grep -q "^Reporting a problem$" <<<"$GUIDE" || sys_fail "Help does not hold the whole guide"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: About showed '$EXPECTED'; Help showed '$FIRST_LINE'"
