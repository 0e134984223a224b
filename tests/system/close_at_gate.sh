#!/usr/bin/env bash
# Starts the real program with password protection on, splash off, and closes
# the password prompt with the close box: the program must end with status 0
# and without a message (a message box would keep it running), and leave the
# settings as they were.
#
#   close_at_gate.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

sys_setup "$2"
sys_store "StartUp Screen Disabled" 1
sys_store PasswordProt 1
sys_store Password secret
cp "$SYS_TMP/config/Kestrolan/Purgely.conf" "$SYS_TMP/settings-before"

sys_start_app "$1"
sys_wait_title "Enter Your Password!"
"$SYS_XWIN" wait-gone "Helvane Purgely™" 0 || sys_fail "the main window is open at the gate"
sys_close "Enter Your Password!"
sys_wait_exit 5000
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
cmp -s "$SYS_TMP/settings-before" "$SYS_TMP/config/Kestrolan/Purgely.conf" ||
  sys_fail "the settings changed"
echo "PASS: the prompt's close box ended the program with status 0"
