#!/usr/bin/env bash
# Start-up benchmark: Purgely against a bare Qt Widgets window of the same
# size, on a virtual X display (Xvfb), with the splash disabled. Alternating
# runs; prints the median time from exec to the main window being mapped, the
# median processor time used by then, the median resident memory once idle,
# the ratios, and the load average before and after.
#
#   scripts/bench-startup.sh [RUNS]        (default 11; builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-11}
cmake --build build --target purgely mapclock barewindow >/dev/null

# A display of our own, and settings of our own with the splash off.
. scripts/startbench-world.sh
startbench_world build

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
clock=build/bench/mapclock
settle_ms=1000
: >"$work/bare" && : >"$work/purgely"
for i in $(seq "$runs"); do
  # Alternate which goes first, so neither always meets a warmer cache.
  if ((i % 2)); then order="bare purgely"; else order="purgely bare"; fi
  for which in $order; do
    if [ "$which" = bare ]; then
      "$clock" "Bare Qt Window" $settle_ms -- build/bench/barewindow >>"$work/bare"
    else
      (cd "$work/run" && "$OLDPWD/$clock" "Helvane Purgely™" $settle_ms -- ./purgely) \
        >>"$work/purgely"
    fi
  done
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
bare_time=$(cut -d' ' -f1 "$work/bare" | median)
app_time=$(cut -d' ' -f1 "$work/purgely" | median)
bare_rss=$(cut -d' ' -f2 "$work/bare" | median)
app_rss=$(cut -d' ' -f2 "$work/purgely" | median)
bare_cpu=$(cut -d' ' -f3 "$work/bare" | median)
app_cpu=$(cut -d' ' -f3 "$work/purgely" | median)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
awk -v bt="$bare_time" -v pt="$app_time" -v br="$bare_rss" -v pr="$app_rss" -v bc="$bare_cpu" \
  -v pc="$app_cpu" -v n="$runs" -v lb="$load_before" -v la="$load_after" 'BEGIN {
  printf "start-up, median of %d alternating runs (exec to main window mapped, Xvfb)\n", n
  printf "                  wall     processor  memory\n"
  printf "  bare Qt window  %.3f s  %.3f s    %6.1f MB\n", bt, bc, br / 1024
  printf "  Purgely         %.3f s  %.3f s    %6.1f MB\n", pt, pc, pr / 1024
  printf "  ratio           %.2f x   %.2f x     %.2f x\n", pt / bt, pc / bc, pr / br
  printf "load average before %s, after %s\n", lb, la
}'
