#!/usr/bin/env bash
# A finder search in the real program, worked as a user does: choose the
# search-drives mode, Continue, Search a small tree, read the found entries
# back through the clipboard (Ctrl+C in the list) in their sorted order,
# delete one and see exactly that file gone, and find the date of the search
# stored in the finder's pattern. The program starts in the tree's folder,
# where its folder list starts too.
#
#   finder_search.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
FINDER_TITLE="Find Temporary Files "

# The found list's current entry, copied by Ctrl+C.
copied_entry() {
  xdotool key --clearmodifiers ctrl+c || sys_fail "xdotool could not press Ctrl+C"
  local text
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    text=$("$SYS_XWIN" selection CLIPBOARD 2000) && [ -n "$text" ] && break
    sleep 0.1
  done
  echo "$text"
}

sys_setup "$2"
TREE="$SYS_TMP/tree"
mkdir -p "$TREE/a" "$TREE/B" || sys_fail "cannot make the tree"
touch "$TREE/a/x.tmp" "$TREE/B/y.TMP" "$TREE/z.old" "$TREE/B/keep.txt" "$TREE/.hidden.tmp"

[ -x "$1" ] || sys_fail "no program at '$1'"
(
  cd "$TREE" && exec env XDG_CONFIG_HOME="$SYS_TMP/config" QT_QPA_PLATFORM=xcb "$1"
) >"$SYS_TMP/app.log" 2>&1 &
# shellcheck disable=SC2034 # lib.sh stops and waits for it
SYS_APP_PID=$!

read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")
# Option3 "Search Drives for Temporary Files", near its round button.
click_at "$MAIN_X" "$MAIN_Y" 55 174 16 41

opened=no
for _ in 1 2 3 4 5; do
  click_at "$MAIN_X" "$MAIN_Y" 62 5 50 44 # Continue
  if "$SYS_XWIN" wait-title "$FINDER_TITLE" 2000 >/dev/null; then
    opened=yes
    break
  fi
  "$SYS_XWIN" wait-title "Progress..." 0 >/dev/null 2>&1 &&
    sys_fail "Continue opened the progress dialog: the search-drives mode was not chosen"
done
[ "$opened" = yes ] || sys_fail "Continue did not open the finder"
FINDER_ID=$("$SYS_XWIN" wait-title "$FINDER_TITLE" 2000)
read -r FINDER_X FINDER_Y < <(window_origin "$FINDER_TITLE")

STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"
click_at "$FINDER_X" "$FINDER_Y" 24 202 81 22 # Search
sys_poll 20000 grep -q '^CleanDate=' "$STORE" 2>/dev/null ||
  sys_fail "the search did not finish with a date stored"

# The first row of the found list, then the rows below it by the keyboard.
xdotool windowfocus --sync "$FINDER_ID" 2>/dev/null
click_at "$FINDER_X" "$FINDER_Y" 12 34 100 10
ENTRIES=("$(copied_entry)")
for _ in 1 2 3; do
  xdotool key --clearmodifiers Down
  entry=$(copied_entry)
  [ "$entry" = "${ENTRIES[-1]}" ] && break
  ENTRIES+=("$entry")
done
EXPECTED=("$TREE/a/x.tmp" "$TREE/B/y.TMP" "$TREE/z.old")
[ "${ENTRIES[*]}" = "${EXPECTED[*]}" ] ||
  sys_fail "found '${ENTRIES[*]}', expected '${EXPECTED[*]}' in that order"

# Up to the middle entry, then Delete.
xdotool key --clearmodifiers Up
[ "$(copied_entry)" = "$TREE/B/y.TMP" ] || sys_fail "could not select the middle entry"
click_at "$FINDER_X" "$FINDER_Y" 24 250 81 21
sys_poll 5000 test ! -e "$TREE/B/y.TMP" || sys_fail "Delete did not remove $TREE/B/y.TMP"
for kept in "$TREE/a/x.tmp" "$TREE/z.old" "$TREE/B/keep.txt" "$TREE/.hidden.tmp"; do
  [ -e "$kept" ] || sys_fail "$kept went too"
done

# The store quotes the value, which holds commas; no comma after the year.
DATE=$(sed -n 's/^CleanDate="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$STORE")
WEEKDAY='(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday)'
MONTH='(January|February|March|April|May|June|July|August|September|October|November|December)'
PATTERN="^$WEEKDAY, $MONTH (0[1-9]|[12][0-9]|3[01]), [0-9]{4} ([1-9]|1[0-2]):[0-5][0-9] (am|pm)\$"
[[ "$DATE" =~ $PATTERN ]] || sys_fail "CleanDate '$DATE' is not in the finder's pattern"

# Closing the main window unloads the finder, which saves its criteria.
sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
grep -q '^SearchCriteria=' "$STORE" || sys_fail "the finder's criteria were not saved"
echo "PASS: found ${ENTRIES[*]} in order, deleted B/y.TMP alone, CleanDate '$DATE'"
