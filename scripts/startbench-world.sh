# shellcheck shell=bash
# Sourced by the start-up benchmarks (bench-startup.sh, callgrind-startup.sh,
# bench-scheduled.sh): a virtual X display of their own and settings of their
# own with the splash off, in a temporary folder $work, with the program's
# folder copied to $work/run. All of it goes at exit, after the caller's own
# bench_atexit when it defines one.
#
#   startbench_world BUILD_DIR

startbench_world() {
  work=$(mktemp -d)
  display=:$((100 + RANDOM % 800))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  startbench_xvfb=$!
  trap startbench_end EXIT
  export DISPLAY=$display
  for _ in $(seq 200); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
  export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
  mkdir -p "$XDG_CONFIG_HOME/Kestrolan" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[General]\nStartUp%%20Screen%%20Disabled=1\n' >"$XDG_CONFIG_HOME/Kestrolan/Purgely.conf"
  cp -r "$1/run" "$work/run"
  unset QT_QPA_PLATFORM
}

startbench_end() {
  if declare -F bench_atexit >/dev/null; then bench_atexit; fi
  kill "$startbench_xvfb" 2>/dev/null || true
  rm -rf "$work"
}
