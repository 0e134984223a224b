#!/usr/bin/env bash
# A whole clean-up worked through the accessibility bus alone, as with a
# screen reader (atspi_cleanup.py does the work): the program and the driver
# share a private session bus with its own accessibility bus, on a virtual X
# display. The first item's batch file must have run, once, and the date of
# the clean-up must be stored; the run, followed to its end, must be read
# from the History window.
#
#   screenreader_cleanup.sh PROGRAM XWIN
set -u
if [ -z "${PURGELY_PRIVATE_BUS:-}" ]; then
  command -v dbus-run-session >/dev/null || { echo "FAIL: dbus-run-session is not installed" >&2; exit 1; }
  exec env PURGELY_PRIVATE_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

command -v xdotool >/dev/null || sys_fail "xdotool is not installed"
# The system's own Python, which python3-pyatspi installs into, even where
# another python3 comes first on the path.
PYTHON=/usr/bin/python3
[ -x "$PYTHON" ] || PYTHON=python3
"$PYTHON" -c 'import pyatspi' 2>/dev/null || sys_fail "python3-pyatspi is not installed"

sys_setup "$2"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
sys_start_app "$1"
RECORD="$SYS_TMP/run/launched.txt"
printf 'echo 2.bat >> launched.txt\n' >"$SYS_TMP/run/2.bat"

# There is no window manager to give the main window the focus at start; do
# what it would. From here on only the accessibility bus is used (and
# xdotool to read where the keyboard focus is).
xdotool windowfocus --sync "$(window_id "Helvane Purgely™")" || sys_fail "could not focus the main window"

"$PYTHON" "$(dirname "$0")/atspi_cleanup.py" "$SYS_TMP/run" "$SYS_TMP/state" || sys_fail "the clean-up through AT-SPI failed"
[ "$(cat "$RECORD")" = "2.bat" ] || sys_fail "unexpected launches: $(cat "$RECORD")"

STORE="$SYS_TMP/config/Kestrolan/Purgely.conf"
DATE=$(sed -n 's/^CleanDate="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$STORE" 2>/dev/null)
[ -n "$DATE" ] || sys_fail "Done stored no CleanDate"

sys_close "Helvane Purgely™"
sys_wait_exit
[ "$SYS_APP_STATUS" -eq 0 ] || sys_fail "the program ended with status $SYS_APP_STATUS"
echo "PASS: through AT-SPI alone, 2.bat ran and CleanDate is '$DATE'"
