#!/usr/bin/env bash
# Start-up in instructions: runs Purgely (splash off) and the bare Qt window
# of bench-startup.sh under callgrind on Xvfb, in the same settings, and cuts
# each count where the program asks the display to map its window (the first
# xcb_map_window). Prints the instructions of the main thread up to there,
# the path to the window on which every other thread's work overlaps, and
# leaves the profiles for callgrind_annotate in the given folder.
#
#   scripts/callgrind-startup.sh OUTPUT_FOLDER      (builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:?usage: callgrind-startup.sh OUTPUT_FOLDER}")
mkdir -p "$out"
cmake --build build --target purgely mapclock barewindow >/dev/null

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 200); do [ -S "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/Kestrolan" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[General]\nStartUp%%20Screen%%20Disabled=1\n' >"$XDG_CONFIG_HOME/Kestrolan/Purgely.conf"
cp -r build/run "$work/run"
unset QT_QPA_PLATFORM

clock=$PWD/build/bench/mapclock
grind=(valgrind --tool=callgrind --dump-before=xcb_map_window --separate-threads=yes)
rm -f "$out"/bare.* "$out"/purgely.*
# mapclock ends each program as soon as its window is mapped.
"$clock" "Bare Qt Window" 0 -- "${grind[@]}" --callgrind-out-file="$out/bare.%p" \
  build/bench/barewindow >/dev/null 2>"$out/bare.log"
(cd "$work/run" && "$clock" "Helvane Purgely™" 0 -- "${grind[@]}" \
  --callgrind-out-file="$out/purgely.%p" ./purgely) >/dev/null 2>"$out/purgely.log"

# The dump taken at the map, of the main thread ("-01"); a forked child's
# files have no such dump.
for which in bare purgely; do
  for dump in "$out/$which".*.1-01; do
    printf '%-8s main thread to the map: %s instructions\n' "$which" \
      "$(awk '/^summary:/ {print $2; exit}' "$dump")"
  done
done
