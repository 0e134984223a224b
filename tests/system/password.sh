#!/usr/bin/env bash
# Sets the start-up password through the real program as a user does: the
# Advanced button, "Password Protected", "&Change...", the password typed
# twice, the message, OK. Then the next start asks for it: a wrong password
# ends the program after its message, the right one opens the main window.
#
#   password.sh PROGRAM XWIN
set -u
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"

MAIN_TITLE="Helvane Purgely™"
OPTIONS_TITLE="Purgely Options"
PASSWORD_TITLE="Change/Add Password"
GATE_TITLE="Enter Your Password!"
PASSWORD="Sesame42"
WRONG="Sesame43"

# Answers the message box titled so with Enter, after checking it is there.
close_message() {
  keys_to "$1" key Return
  "$SYS_XWIN" wait-gone "$1" 10000 || sys_fail "the message '$1' did not close"
}

stored() {
  # The store quotes a value that holds commas, as a hash string does.
  sed -n 's/^'"$1"'="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$STORE"
}

sys_setup "$2"
STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"

# --- First run: set the password.
sys_start_app "$1"
read -r MAIN_X MAIN_Y < <(window_origin "$MAIN_TITLE")

# Advanced: the first movement uncovers its colour face, which takes the
# click. A click that still met the grey face does nothing, so try again.
opened=no
for attempt in 1 2 3 4 5; do
  click_at "$MAIN_X" "$MAIN_Y" 117 5 50 44
  if "$SYS_XWIN" wait-title "$OPTIONS_TITLE" 2000 >/dev/null; then
    opened=yes
    break
  fi
done
[ "$opened" = yes ] || sys_fail "the Advanced button did not open the options dialog"
read -r OPT_X OPT_Y < <(window_origin "$OPTIONS_TITLE")

# Inside Frame2 "Program Options": Check3, then "&Change...", which is
# enabled only once Check3 is ticked.
FRAME_X=$((OPT_X + 316)) FRAME_Y=$((OPT_Y + 4))
click_at "$FRAME_X" "$FRAME_Y" 15 159 125 20
click_at "$FRAME_X" "$FRAME_Y" 18 180 89 21
"$SYS_XWIN" wait-title "$PASSWORD_TITLE" 10000 >/dev/null ||
  sys_fail "'&Change...' did not open the password dialog (was 'Password Protected' ticked?)"
"$SYS_XWIN" wait-gone "$OPTIONS_TITLE" 5000 || sys_fail "the options dialog stayed open"

# Text1 holds the focus; Tab goes on to Text2; Enter presses "&Change".
keys_to "$PASSWORD_TITLE" type --delay 20 "$PASSWORD"
keys_to "$PASSWORD_TITLE" key Tab
keys_to "$PASSWORD_TITLE" type --delay 20 "$PASSWORD"
keys_to "$PASSWORD_TITLE" key Return
close_message "Message"
"$SYS_XWIN" wait-gone "$PASSWORD_TITLE" 5000 || sys_fail "the password dialog stayed open"

# The options dialog is back with the box ticked; its OK (Enter) stores it.
keys_to "$OPTIONS_TITLE" key Return
"$SYS_XWIN" wait-gone "$OPTIONS_TITLE" 10000 || sys_fail "OK did not close the options dialog"

[ -f "$STORE" ] || sys_fail "no settings were stored"
[ "$(stored PasswordProt)" = 1 ] || sys_fail "PasswordProt is not 1: $(cat "$STORE")"
HASH=$(stored Password)
[[ "$HASH" == '$argon2id$'* ]] || sys_fail "Password is not an Argon2id hash: '$HASH'"
grep -qF "$PASSWORD" "$STORE" && sys_fail "the password itself is in the store"

sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the first run ended with status $SYS_APP_STATUS"

# --- Second run: a wrong password is refused and ends the program.
sys_start_app "$1"
keys_to "$GATE_TITLE" type --delay 20 "$WRONG"
keys_to "$GATE_TITLE" key Return
"$SYS_XWIN" wait-title "Error!!!" 10000 >/dev/null || sys_fail "no error message for a wrong password"
"$SYS_XWIN" wait-gone "$MAIN_TITLE" 0 || sys_fail "the main window opened for a wrong password"
close_message "Error!!!"
sys_wait_exit 10000

# --- Third run: the right password lets the user in.
sys_start_app "$1"
keys_to "$GATE_TITLE" type --delay 20 "$PASSWORD"
keys_to "$GATE_TITLE" key Return
"$SYS_XWIN" wait-title "$MAIN_TITLE" 20000 >/dev/null || sys_fail "the right password did not open the main window"
"$SYS_XWIN" wait-gone "$GATE_TITLE" 10000 || sys_fail "the password prompt stayed open"
sys_close "$MAIN_TITLE"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the third run ended with status $SYS_APP_STATUS"
echo "PASS: set a password in the dialog; the next start refused another and let the right one in"
