#!/usr/bin/env bash
# Times the preview window on a stand-in script that lists many entries and
# prints the figures of each run; not part of the test run.
#
#   scripts/bench-preview.sh [--runs N] [ENTRIES]
#
# Each run opens the real preview window on Xvfb (xcb platform plugin; the
# offscreen plugin when Xvfb is missing) in a temporary folder with its own
# settings folder, and prints: the time from the script's first output to
# the first rows drawn, the time until the whole list is shown, the longest
# time the window did not answer meanwhile (a 5 ms timer's worst gap), the
# time of one untick with the whole list shown, and the peak resident size.
# The build in build/ (or BUILD_DIR) is used; the driver is built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
entries=100000
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    [0-9]*) entries=$1; shift ;;
    *) echo "usage: $0 [--runs N] [ENTRIES]" >&2; exit 2 ;;
  esac
done

build=${BUILD_DIR:-build}
cmake --build "$build" --target previewbench >/dev/null
driver=$(cd "$build/bench" && pwd)/previewbench

work=$(mktemp -d "${TMPDIR:-/tmp}/purgely-previewbench.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if command -v Xvfb >/dev/null; then
  display=:$((RANDOM % 400 + 500))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
echo "platform $QT_QPA_PLATFORM, $entries entries, $runs runs"
for run in $(seq "$runs"); do
  mkdir -p "$work/$run/config"
  (cd "$work/$run" && XDG_CONFIG_HOME="$work/$run/config" "$driver" "$entries")
done
