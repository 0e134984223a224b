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

# A display of our own, and settings of our own with the splash off.
. scripts/startbench-world.sh
startbench_world build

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
