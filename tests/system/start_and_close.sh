#!/usr/bin/env bash
# Starts the real program with an empty settings folder, waits for its main
# window, closes it as a window manager's close box does, and expects the
# program to end with status 0.
#
#   start_and_close.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

sys_setup "$2"
sys_start_app "$1"
sys_wait_title "Helvane Purgely™"
sys_close "Helvane Purgely™"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
# Nothing the user did asked for a setting to be written.
[ -z "$(ls -A "$SYS_TMP/config")" ] || sys_fail "settings were written: $(ls -R "$SYS_TMP/config")"
echo "PASS: started, showed its main window, closed with status 0"
