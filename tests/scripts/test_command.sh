#!/usr/bin/env bash
# The purgely command, driven as a user would from a terminal without a
# display, in a fake user's world: each command word, its exit statuses, the
# start-up password given right and wrong, the record of a run, and schedule
# where no systemd user instance runs.
#
#   test_command.sh RUN_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"

# Read now: a source folder below /tmp is hidden once the world is built.
VERSION=$(sed -n 's/^project(Purgely VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
world_setup "$1"
# A copy beside the world, made before the world's own /tmp hides a build
# folder that lies below /tmp.
[ -x "$1/purgely" ] || { echo "no program at $1/purgely"; exit 1; }
mkdir -p "$W/aux/program"
cp "$1/purgely" "$W/aux/program/"
[ ! -d "$1/translations" ] || cp -r "$1/translations" "$W/aux/program/"
PURGELY=$W/aux/program/purgely
world_build
TRASH=home/.local/share/Trash
CONF=$H/.config/Kestrolan/Purgely.conf
STATE=$H/.local/state/Purgely

# Runs the command as the user in the scripts' folder, as the launcher would:
# OUT, ERR and STATUS as run_script gives them. No display: none is needed.
command_run() {
  STATUS=0
  (cd "$W/aux/scripts" && as_user env -u DISPLAY faketime -f +2d "$PURGELY" "$@") \
    <"${COMMAND_INPUT:-/dev/null}" >"$W/aux/out" 2>"$W/aux/err" || STATUS=$?
  OUT=$(tr -d "\\000" <"$W/aux/out")
  ERR=$(cat "$W/aux/err")
}

# --- what any user may run -------------------------------------------------
command_run --version
check "--version answers without a window (status $STATUS): $OUT" \
  test "$STATUS" -eq 0 -a -n "$VERSION" -a "$OUT" = "purgely $VERSION"
command_run --help
check "--help gives the exit statuses and the items" \
  bash -c 'grep -q "^  75 " <<<"$1" && grep -q "cookies" <<<"$1"' _ "$OUT"

with_env LANG=de_DE.UTF-8 LANGUAGE=de -- command_run --help
check "--help speaks the user's language: $(head -n1 <<<"$OUT")" grep -q '^Aufruf: purgely' <<<"$OUT"
with_env LANG=fr_FR.UTF-8 LANGUAGE=fr -- command_run clean zz
check "so do its messages: $ERR" grep -qF 'élément inconnu « zz »' <<<"$ERR"

mkdir -p "$(dirname "$CONF")" && chown -R "$U:$U" "$H/.config/Kestrolan"
printf '[General]\nItem3=My trash\nSaveSetting3=1\nSaveSetting6=1\n' >"$CONF"
chown "$U:$U" "$CONF"
command_run list
check "list shows ten items (status $STATUS)" test "$STATUS" -eq 0 -a "$(wc -l <<<"$OUT")" -eq 10
check "list shows the stored name and the saved ticks: $OUT" \
  grep -qE '^ 3  trash     yes  6\.bat   My trash$' <<<"$OUT"
check "list shows an unticked item as such" grep -qE '^ 4  recent    no ' <<<"$OUT"

# --- usage errors name what is wrong -----------------------------------------
usage() { # WHAT EXPECTED-MESSAGE ARGUMENTS...
  local what=$1 message=$2
  shift 2
  command_run "$@"
  check "$what: status 2 (got $STATUS)" test "$STATUS" -eq 2
  check "$what: says \"$message\": $ERR" grep -qF "$message" <<<"$ERR"
}
usage "an unknown command" 'unknown command "sweep"' sweep
usage "an unknown item" 'unknown item "firefx"' clean firefx
usage "an item given twice" 'given twice' clean 3 trash
usage "--all with items" 'only one of them' clean --all 3
usage "clean without items" 'give the items' clean
usage "an option of another command" 'does not take' list --null

# --- preview changes nothing ---------------------------------------------------
before=$(manifest)
command_run preview trash
check "preview trash: status 0 (got $STATUS; $ERR)" test "$STATUS" -eq 0
check "preview trash lists the trash: $OUT" grep -qF "$TRASH/files/report.odt" <<<"$OUT"
check "preview trash ends with one total: $OUT" \
  bash -c '[ "$(grep -c "^Total: " <<<"$1")" -eq 1 ] && tail -n1 <<<"$1" | grep -q "^Total: [1-9]"' _ "$OUT"
command_run preview --null trash
RUN_DIR=$W/aux/scripts run_script 6.bat --preview0
check "preview --null gives the script's own records unchanged" \
  cmp -s "$W/aux/out" <(cd "$W/aux/scripts" && as_user env -u DISPLAY faketime -f +2d "$PURGELY" preview --null trash 2>/dev/null)
check "preview removed nothing" test "$(manifest)" = "$before"

# --- root and the password -------------------------------------------------------
STATUS=0
(cd "$W/aux/scripts" && env -u DISPLAY "$PURGELY" clean trash) >/dev/null 2>"$W/aux/err" || STATUS=$?
check "clean as root refuses with 77 (got $STATUS)" test "$STATUS" -eq 77
check "it says why" grep -q 'refusing to run as root' "$W/aux/err"

printf '[General]\nPasswordProt=1\nPassword=open sesame\n' >"$CONF"
before=$(manifest)
command_run clean trash
check "a password set, none to ask on: 77 (got $STATUS)" test "$STATUS" -eq 77
# Ctrl+C at the prompt: the terminal shows what is typed again.
user_env
echoed=$(/usr/bin/python3 - "$W/aux/scripts" setpriv --reuid="$U" --regid="$U" --clear-groups \
  env -i "${USER_ENV[@]}" "$PURGELY" clean trash <<'EOF'
import fcntl, signal, subprocess, sys, termios, time, pty
master, terminal = pty.openpty()
child = subprocess.Popen(sys.argv[2:], cwd=sys.argv[1], stdin=terminal, stdout=terminal,
                         stderr=terminal, start_new_session=True,
                         preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
deadline = time.monotonic() + 20
while termios.tcgetattr(terminal)[3] & termios.ECHO and time.monotonic() < deadline:
    time.sleep(0.01)
hidden = not termios.tcgetattr(terminal)[3] & termios.ECHO
child.send_signal(signal.SIGINT)
status = child.wait(20)
print("hidden" if hidden else "never-hidden", status,
      "echo" if termios.tcgetattr(terminal)[3] & termios.ECHO else "no-echo")
EOF
)
check "Ctrl+C at the password prompt ends it and gives the echo back: $echoed" \
  test "$echoed" = "hidden -2 echo"
echo 'open sesam' >"$W/aux/password"
COMMAND_INPUT=$W/aux/password command_run clean --password-stdin trash
check "the wrong password: 77 (got $STATUS)" test "$STATUS" -eq 77
check "the wrong password is told: $ERR" grep -q 'wrong password' <<<"$ERR"
check "nothing was cleaned without the password" test "$(manifest)" = "$before"
command_run history
check "history needs no password (status $STATUS)" test "$STATUS" -eq 0
check "and has no run yet: $OUT" grep -q 'No clean-up run' <<<"$OUT"

# --- a clean-up, its record and its history --------------------------------------
echo 'open sesame' >"$W/aux/password"
COMMAND_INPUT=$W/aux/password command_run clean --password-stdin trash
check "clean trash with the password: status 0 (got $STATUS; $ERR)" test "$STATUS" -eq 0
check "one line for the item, what it removed and freed: $OUT" \
  grep -qE '^ 3  trash     removed [1-9][0-9]* entries, freed ' <<<"$OUT"
check "the trash's items are gone" test ! -e "$W/world/$TRASH/files/report.odt"
check "the run is recorded" \
  grep -qE $'^[0-9T:-]+Z\tcommand\t3=cleaned/[1-9][0-9]*/[0-9]+$' "$STATE/runs"
check "the record is the user's" test "$(stat -c %u:%a "$STATE")" = "$U:700"
command_run history
check "history shows the run: $OUT" grep -qE 'command .* cleaned +trash$' <<<"$OUT"

# --- a scheduled run -----------------------------------------------------------------
printf '[General]\nPasswordProt=1\nPassword=open sesame\nSaveSetting3=1\n' >"$CONF"
command_run clean --scheduled --ticked
check "a scheduled run of the saved selection needs no password (status $STATUS; $ERR)" \
  test "$STATUS" -eq 0
check "it is recorded as the timer's" grep -qE $'\ttimer\t' "$STATE/runs"
check "it ends with one notification" poll grep -q 'Total: ' "$W/aux/notify.log"
check "and no other" test "$(grep -c . "$W/aux/notify.log")" -eq 1

# --- a run the window launched, followed by the program to its end -----------------
# Custom 2 is a script of the user's own that does not speak the contract: it
# is given no option of the contract's, and it is never run for a preview.
printf 'printf "%%s|" "$@" >"%s"\necho ran >>"%s"\n' "$H/custom-args" "$H/custom-args" \
  >"$W/aux/scripts/10.bat"
chown "$U:$U" "$W/aux/scripts/10.bat"
command_run preview custom2
check "preview of a script that cannot preview: status 1 (got $STATUS)" test "$STATUS" -eq 1
check "it says why and does not run it: $ERR" \
  bash -c 'grep -q "does not say that it can preview" <<<"$1" && [ ! -e "$2" ]' _ "$ERR" "$H/custom-args"
: >"$W/aux/notify.log"
runs_before=$(grep -c . "$STATE/runs")
command_run follow-run trash custom2
check "a followed run ends when its scripts end: status 0 (got $STATUS; $ERR)" test "$STATUS" -eq 0
check "it is recorded once, as the window's, with both items" \
  test "$(grep -cE $'\twindow\t3=cleaned/[0-9]+/[0-9]+\t9=cleaned/0/0$' "$STATE/runs")" -eq 1 -a \
  "$(grep -c . "$STATE/runs")" -eq $((runs_before + 1))
check "the user's own script ran without the contract's options: $(cat "$H/custom-args")" \
  test "$(cat "$H/custom-args")" = "|ran"
check "the run is told in one notification: $(cat "$W/aux/notify.log")" \
  bash -c '[ "$(grep -c . "$1")" -eq 1 ] && grep -q "Total: " "$1"' _ "$W/aux/notify.log"

# --- schedule without a systemd user instance changes nothing ----------------------
UNITS=$H/.config/systemd/user
COMMAND_INPUT=$W/aux/password command_run schedule weekly trash --password-stdin
check "schedule without systemd: status 1 (got $STATUS)" test "$STATUS" -eq 1
check "it says so plainly: $ERR" grep -qi 'no systemd user instance' <<<"$ERR"
check "and writes no unit" test ! -e "$UNITS/purgely-clean.timer"
mkdir -p "$UNITS" && printf '[Timer]\nOnCalendar=hourly\n' >"$UNITS/purgely-clean.timer"
chown -R "$U:$U" "$H/.config/systemd"
foreign=$(cat "$UNITS/purgely-clean.timer")
command_run schedule daily
check "a unit of that name that is not ours: status 1 (got $STATUS)" test "$STATUS" -eq 1
check "it is named and left as it is: $ERR" \
  bash -c 'grep -q "is not Purgely'"'"'s" <<<"$1" && [ "$(cat "$2")" = "$3" ]' _ "$ERR" \
  "$UNITS/purgely-clean.timer" "$foreign"
command_run schedule
check "schedule shows that none is set (status $STATUS): $OUT" \
  bash -c '[ "$2" -eq 0 ] && grep -q "do not run on their own" <<<"$1"' _ "$OUT" "$STATUS"

finish
