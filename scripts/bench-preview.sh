#!/usr/bin/env bash
# Times the preview window on a stand-in script that lists many entries and
# prints the figures of each run; not part of the test run.
#
#   scripts/bench-preview.sh [--runs N] [--keep-mb MB] [ENTRIES...]
#
# ENTRIES defaults to 100000; give several (100000 400000 2000000) to see
# how the figures grow with the list.
# Each run opens the real preview window on Xvfb (xcb platform plugin; the
# offscreen plugin when Xvfb is missing) in a temporary folder with its own
# settings folder, and prints: the time from the script's first output to
# the first rows drawn, the time until the whole list is shown, the longest
# time the window did not answer meanwhile (a 5 ms timer's worst gap), the
# time of one untick with the whole list shown, and the peak resident size.
# With --keep-mb the keep list holds that many megabytes first, and a second
# line tells how long ticking the row again (taking it off the long list)
# held the window, the longest time the window did not answer until the
# list was saved, and when it was saved.
# The build in build/ (or BUILD_DIR) is used; the driver is built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=3
keep_mb=0
sizes=()
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --keep-mb) keep_mb=$2; shift 2 ;;
    [0-9]*) sizes+=("$1"); shift ;;
    *) echo "usage: $0 [--runs N] [--keep-mb MB] [ENTRIES...]" >&2; exit 2 ;;
  esac
done
((${#sizes[@]})) || sizes=(100000)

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
echo "platform $QT_QPA_PLATFORM, $runs runs of each size"
for entries in "${sizes[@]}"; do
  for run in $(seq "$runs"); do
    place=$work/$entries-$run
    mkdir -p "$place/config"
    (cd "$place" && XDG_CONFIG_HOME="$place/config" "$driver" "$entries" "$keep_mb")
    rm -rf "$place"
  done
done
