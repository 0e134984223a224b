#!/usr/bin/env bash
# The finder finds what was made after it opened: open it on a folder, make
# new.tmp and sub/deeper.bak there, Search, and read the found entries back
# through the clipboard (Ctrl+C in the list). Then Reset, make later.tmp,
# Search again and find it as well.
#
#   finder_fresh.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

MAIN_TITLE="Helvane Purgely™"
FINDER_TITLE="Find Temporary Files "

copied_entry() {
  xdotool key --clearmodifiers ctrl+c || sys_fail "xdotool could not press Ctrl+C"
  local text
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    text=$("$SYS_XWIN" selection CLIPBOARD 2000) && [ -n "$text" ] && break
    sleep 0.1
  done
  echo "$text"
}

# Every entry of the found list, top to bottom, by the keyboard.
found_entries() {
  xdotool windowfocus --sync "$FINDER_ID" 2>/dev/null
  click_at "$FINDER_X" "$FINDER_Y" 12 34 100 10
  local entries=("$(copied_entry)") entry
  for _ in 1 2 3 4 5; do
    xdotool key --clearmodifiers Down
    entry=$(copied_entry)
    [ "$entry" = "${entries[-1]}" ] && break
    entries+=("$entry")
  done
  echo "${entries[*]}"
}

search_and_wait() {
  click_at "$FINDER_X" "$FINDER_Y" 24 202 81 22 # Search
  # The date of the search is stored once it is over.
  sys_poll 20000 grep -q '^CleanDate=' "$STORE" 2>/dev/null ||
    sys_fail "the search did not finish with a date stored"
}

sys_setup "$2"
TREE="$SYS_TMP/tree"
mkdir -p "$TREE" || sys_fail "cannot make the tree"
touch "$TREE/old.tmp"

[ -x "$1" ] || sys_fail "no program at '$1'"
(
  cd "$TREE" && exec env XDG_CONFIG_HOME="$SYS_TMP/config" QT_QPA_PLATFORM=xcb "$1"
) >"$SYS_TMP/app.log" 2>&1 &
# shellcheck disable=SC2034 # lib.sh stops and waits for it
SYS_APP_PID=$!

read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")
click_at "$MAIN_X" "$MAIN_Y" 55 174 16 41 # Option3, search drives
opened=no
for _ in 1 2 3 4 5; do
  click_at "$MAIN_X" "$MAIN_Y" 62 5 50 44 # Continue
  if "$SYS_XWIN" wait-title "$FINDER_TITLE" 2000 >/dev/null; then
    opened=yes
    break
  fi
done
[ "$opened" = yes ] || sys_fail "Continue did not open the finder"
FINDER_ID=$("$SYS_XWIN" wait-title "$FINDER_TITLE" 2000)
read -r FINDER_X FINDER_Y < <(window_origin "$FINDER_TITLE")
STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"

# Made while the finder is open on the folder.
mkdir -p "$TREE/sub" && touch "$TREE/new.tmp" "$TREE/sub/deeper.bak" ||
  sys_fail "cannot add to the tree"
search_and_wait
FOUND=$(found_entries)
EXPECTED="$TREE/new.tmp $TREE/old.tmp $TREE/sub/deeper.bak"
[ "$FOUND" = "$EXPECTED" ] || sys_fail "found '$FOUND', expected '$EXPECTED'"

# Reset, one more file, Search again.
sed -i '/^CleanDate=/d' "$STORE"
click_at "$FINDER_X" "$FINDER_Y" 24 202 81 22 # Reset
touch "$TREE/later.tmp"
search_and_wait
FOUND=$(found_entries)
EXPECTED="$TREE/later.tmp $TREE/new.tmp $TREE/old.tmp $TREE/sub/deeper.bak"
[ "$FOUND" = "$EXPECTED" ] || sys_fail "after Reset found '$FOUND', expected '$EXPECTED'"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: found what was made after the finder opened: $FOUND"
