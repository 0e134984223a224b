#!/usr/bin/env bash
# The real program started by a German user (LANG=de_DE.UTF-8): its windows
# come with German captions, read back from the window titles.
#
#   german_captions.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
locale -a | grep -qix 'de_DE.utf8' || sys_fail "the de_DE.UTF-8 locale is missing (scripts/setup.sh makes it)"
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=de_DE.UTF-8

sys_setup "$2"
sys_start_app "$1"
MAIN="Helvane Purgely™"
sys_wait_title "$MAIN"
keys_to "$MAIN" key ctrl+i
sys_wait_title "Über Purgely"
sys_close "Über Purgely"
keys_to "$MAIN" key F1
sys_wait_title "Hilfe zu Purgely"
sys_close "Hilfe zu Purgely"
sys_close "$MAIN"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: the About and Help windows came with German captions"
