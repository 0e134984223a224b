# Shared steps for the tests that drive the real program on a virtual X
# display. Source it, call sys_setup, then start the program and wait on what
# it shows; everything started here is stopped and removed on exit.
#
#   sys_setup XWIN                 temporary folders, a fresh Xvfb display
#   sys_store KEY TEXT             puts a setting in the store before the start
#   sys_start_app PROGRAM          starts the program in its own run folder copy
#   sys_wait_title TITLE [MS]      a mapped window with that title is shown
#   sys_close TITLE                asks that window to close (WM_DELETE_WINDOW)
#   sys_wait_exit [MS]             the program ended; its status in SYS_APP_STATUS
#   sys_fail MESSAGE               ends the test as failed
#   window_id TITLE                the id of the mapped window with that title
#   keys_to TITLE XDOTOOL-ARGS...  sends keys once that window has the focus
#   window_origin TITLE            the top-left corner of that window's client area
#   click_at X Y LEFT TOP W H      clicks the middle of a control at that place
#   sys_start_app_as_user PROGRAM RUN_DIR MAIN_TITLE
#                                  starts it as a user of its own (as_user runs a
#                                  command as that user), for the scripts' sake
#   choose_preview TITLE           P in an item's menu, until that preview shows
#   script_running                 a preview's script still lists

SYS_TMP=""
SYS_XVFB_PID=""
SYS_APP_PID=""
SYS_APP_STATUS=""
SYS_XWIN=""

sys_fail() {
  echo "FAIL: $*" >&2
  if [ -n "$SYS_TMP" ] && [ -s "$SYS_TMP/app.log" ]; then
    echo "--- program output:" >&2
    cat "$SYS_TMP/app.log" >&2
  fi
  exit 1
}

# True while the process runs; a finished child that bash has not yet reaped
# is a zombie and counts as ended.
sys_running() {
  local pid=$1 state
  kill -0 "$pid" 2>/dev/null || return 1
  state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || return 1
  [ "$state" != "Z" ]
}

# Polls a command every 50 ms until it succeeds or the time (ms) is up.
sys_poll() {
  local timeout_ms=$1 waited=0
  shift
  until "$@"; do
    ((waited >= timeout_ms)) && return 1
    sleep 0.05
    ((waited += 50))
  done
}

sys_cleanup() {
  if [ -n "$SYS_APP_PID" ] && sys_running "$SYS_APP_PID"; then
    kill "$SYS_APP_PID" 2>/dev/null
    sys_poll 5000 eval '! sys_running '"$SYS_APP_PID" || kill -9 "$SYS_APP_PID" 2>/dev/null
  fi
  if [ -n "$SYS_XVFB_PID" ]; then
    kill "$SYS_XVFB_PID" 2>/dev/null
    wait "$SYS_XVFB_PID" 2>/dev/null
  fi
  [ -n "$SYS_TMP" ] && rm -rf "$SYS_TMP"
}

sys_setup() {
  SYS_XWIN=$1
  [ -x "$SYS_XWIN" ] || sys_fail "no xwin helper at '$SYS_XWIN'"
  command -v Xvfb >/dev/null || sys_fail "Xvfb is not installed"
  trap sys_cleanup EXIT
  SYS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/purgely-system.XXXXXX") || sys_fail "no temporary folder"
  mkdir -p "$SYS_TMP/config" "$SYS_TMP/run"

  # Xvfb picks a free display itself and writes its number once it listens.
  # Without -noreset it resets whenever its last client leaves, and refuses
  # connections meanwhile: a program started just then could not connect.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$SYS_TMP/display" \
    >"$SYS_TMP/xvfb.log" 2>&1 &
  SYS_XVFB_PID=$!
  sys_poll 10000 test -s "$SYS_TMP/display" ||
    sys_fail "Xvfb did not start: $(cat "$SYS_TMP/xvfb.log")"
  export DISPLAY=":$(head -n1 "$SYS_TMP/display")"
}

# Plain texts only: no commas, quotes or backslashes, which the store's file
# format would read differently.
sys_store() {
  local file="$SYS_TMP/config/Kestrolan/Purgely.conf"
  mkdir -p "$(dirname "$file")"
  [ -s "$file" ] || echo "[General]" >"$file"
  echo "${1// /%20}=$2" >>"$file"
}

# The program finds its files by bare name in its current folder, so it runs
# in a copy of the run folder, with a settings folder and a state folder (the
# record of its runs) of its own.
sys_start_app() {
  local program=$1
  local run_dir=${PURGELY_RUN_DIR:-$(dirname "$program")}
  [ -x "$program" ] || sys_fail "no program at '$program'"
  cp -R "$run_dir/." "$SYS_TMP/run/" || sys_fail "cannot copy the run folder $run_dir"
  (
    cd "$SYS_TMP/run" &&
      exec env XDG_CONFIG_HOME="$SYS_TMP/config" XDG_STATE_HOME="$SYS_TMP/state" \
        QT_QPA_PLATFORM=xcb "$program"
  ) >"$SYS_TMP/app.log" 2>&1 &
  SYS_APP_PID=$!
}

sys_wait_title() {
  local title=$1 timeout_ms=${2:-20000}
  "$SYS_XWIN" wait-title "$title" "$timeout_ms" >/dev/null ||
    sys_fail "no window titled '$title' within ${timeout_ms} ms"
}

sys_close() {
  "$SYS_XWIN" close "$1" || sys_fail "no window titled '$1' to close"
}

sys_wait_exit() {
  local timeout_ms=${1:-10000}
  sys_poll "$timeout_ms" eval '! sys_running '"$SYS_APP_PID" ||
    sys_fail "the program did not end within ${timeout_ms} ms"
  wait "$SYS_APP_PID"
  SYS_APP_STATUS=$?
  SYS_APP_PID=""
}

# The id of the mapped window with this title; fails the test after 20 s.
window_id() {
  "$SYS_XWIN" wait-title "$1" 20000 || sys_fail "no window titled '$1'"
}

has_focus() {
  local focused
  focused=$(xdotool getwindowfocus 2>/dev/null) || return 1
  [ "$focused" -eq "$(($1))" ]
}

# Keys go where the keyboard focus is: wait until that is the window titled
# so, then send them.
keys_to() {
  local title=$1 id
  shift
  id=$(window_id "$title")
  sys_poll 10000 has_focus "$id" || sys_fail "'$title' never got the keyboard focus"
  xdotool "$@" || sys_fail "xdotool $* failed"
}

# The top-left corner of a window's client area on the screen. There is no
# window manager, so it is where the program placed it.
window_origin() {
  local X Y WINDOW WIDTH HEIGHT SCREEN
  eval "$(xdotool getwindowgeometry --shell "$(window_id "$1")")"
  echo "$X $Y"
}

# Moves the pointer onto a control (origin, then left, top, width, height of
# the control in pixels) and clicks its middle. The second small movement
# makes sure movement over it is reported, as toolbar buttons need.
click_at() {
  local x=$(($1 + $3 + $5 / 2)) y=$(($2 + $4 + $6 / 2))
  xdotool mousemove "$x" "$y" mousemove_relative 1 1 mousemove "$x" "$y" click 1 ||
    sys_fail "xdotool could not click at $x,$y"
}

# For the tests that run the delivered scripts beside the program: they
# refuse root, so a test that runs as root runs the program (and the scripts,
# through as_user) under a user id of its own, with HOME_DIR as its home and
# CONFIG as its settings folder. Copies the run folder, starts the program
# and gives its main window the focus.
#
#   sys_start_app_as_user PROGRAM RUN_DIR MAIN_TITLE
sys_start_app_as_user() {
  cp -R "$2/." "$SYS_TMP/run/" || sys_fail "cannot copy the run folder $2"
  RUN_AS=()
  if [ "$(id -u)" -eq 0 ]; then
    RUN_AS_UID=${SYS_TEST_UID:-56100}
    chown -R "$RUN_AS_UID:$RUN_AS_UID" "$HOME_DIR" "$CONFIG" "$SYS_TMP/run" "$SYS_TMP/runtime"
    RUN_AS=(setpriv --reuid="$RUN_AS_UID" --regid="$RUN_AS_UID" --clear-groups)
  fi
  chmod 700 "$SYS_TMP/runtime"
  as_user "$1" >"$SYS_TMP/app.log" 2>&1 &
  SYS_APP_PID=$!
  MAIN_ID=$(window_id "$3")
  xdotool windowfocus --sync "$MAIN_ID" || sys_fail "could not focus the main window"
}

# Runs a command as the user sys_start_app_as_user runs the program as.
as_user() {
  (
    cd "$SYS_TMP/run" &&
      exec "${RUN_AS[@]}" env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$HOME_DIR" \
        XDG_CONFIG_HOME="$CONFIG" XDG_RUNTIME_DIR="$SYS_TMP/runtime" LANG="$LANG" \
        LC_ALL="$LC_ALL" QT_QPA_PLATFORM=xcb "$@"
  )
}

# The item menu is a pop-up without a title: P is sent until the preview
# titled $1 shows.
choose_preview() {
  xdotool key p
  "$SYS_XWIN" wait-title "$1" 200 >/dev/null
}

# While its script runs, a preview lists; it is done when no script is left
# with the preview option.
script_running() {
  local cmdline
  for cmdline in /proc/[0-9]*/cmdline; do
    tr '\0' ' ' <"$cmdline" 2>/dev/null | grep -q -- '--preview0' && return 0
  done
  return 1
}
