#!/usr/bin/env bash
# Stops the real program with SIGTERM, SIGHUP and SIGINT in turn (logging out,
# kill, Ctrl+C in a terminal) while the finder is open: each must end it with
# status 0, as closing the main window does, and the finder's unload must have
# saved its criteria on the way.
#
#   stop_signals.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
MAIN_TITLE="Helvane Purgely™"
FINDER_TITLE="Find Temporary Files "
STORE_DIR=""

sys_setup "$2"
for signal in TERM HUP INT; do
  rm -rf "$SYS_TMP/config" && mkdir -p "$SYS_TMP/config"
  sys_store "StartUp Screen Disabled" 1
  STORE_DIR="$SYS_TMP/config/Kestrolan"
  sys_start_app "$1"
  sys_wait_title "$MAIN_TITLE"

  # The finder, by the search-drives mode and Continue.
  read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")
  click_at "$MAIN_X" "$MAIN_Y" 55 174 16 41
  opened=no
  for _ in 1 2 3 4 5; do
    click_at "$MAIN_X" "$MAIN_Y" 62 5 50 44
    if "$SYS_XWIN" wait-title "$FINDER_TITLE" 2000 >/dev/null; then
      opened=yes
      break
    fi
  done
  [ "$opened" = yes ] || sys_fail "Continue did not open the finder"
  grep -q '^SearchCriteria=' "$STORE_DIR/Purgely.conf" &&
    sys_fail "the criteria were stored before the finder closed"

  kill "-$signal" "$SYS_APP_PID" || sys_fail "could not send SIG$signal"
  sys_wait_exit 10000
  [ "$SYS_APP_STATUS" -eq 0 ] ||
    sys_fail "SIG$signal ended the program with status $SYS_APP_STATUS, not as closing does"
  grep -q '^SearchCriteria=' "$STORE_DIR/Purgely.conf" ||
    sys_fail "SIG$signal: the finder's criteria were not saved"
done
echo "PASS: SIGTERM, SIGHUP and SIGINT each closed the program as its main window does"
