#!/usr/bin/env bash
# Times the finder's search against GNU find on the same trees and prints the
# medians, their ratio and the goals; not part of the test run.
#
#   scripts/bench-finder.sh [--runs N] [--trees "big wide churn"] [--no-million]
#
# Trees, always the same (fixed seed), built in a temporary folder:
#   big      20,000 folders of random depth, 10 files each, ~8 % matching
#   wide     one folder with 10,000 subfolders, 10 files each
#   churn    one folder with 20,000 subfolders, 1 file each, touched every
#            0.3 s while it is searched
#   million  1,000 folders of 1,000 matching files: peak memory and scrolling
# The finder is the real window on Xvfb with the xcb platform plugin, timed
# from the Search click until its Results state, with the longest wait of
# its event loop meanwhile; the search engine is also timed alone, with one
# thread and with two. Each run also checks that find and the finder found
# exactly the same files. The build in build/ (or
# BUILD_DIR) is used; its benchmark driver is built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
trees="big wide churn"
million=yes
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --trees) trees=$2; shift 2 ;;
    --no-million) million=no; shift ;;
    *) echo "usage: $0 [--runs N] [--trees \"big wide churn\"] [--no-million]" >&2; exit 2 ;;
  esac
done

build=${BUILD_DIR:-build}
cmake --build "$build" --target finderbench >/dev/null
driver="$build/bench/finderbench"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/purgely-bench.XXXXXX")
xvfb_pid=""
churn_pid=""
cleanup() {
  [ -n "$churn_pid" ] && kill "$churn_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=$(head -n1 "$work/display")
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

find_matches() {
  find "$1" -xdev \( -name '.?*' -prune \) -o -type f \( -iname '*.old' -o -iname '*.tmp' \
    -o -iname '*.bak' -o -iname mscreate.dir -o -iname '*.---' \) -print
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# key=value out of the driver's report line
field() {
  sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p"
}

now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

# Touches a folder every 0.3 s until stopped: its times move, its entries do
# not, so find and the finder must still agree.
churn() {
  while :; do
    touch "$1"
    sleep 0.3
  done
}

start_churn() {
  [ "$1" = churn ] || return 0
  churn "$2" &
  churn_pid=$!
}

stop_churn() {
  [ -n "$churn_pid" ] || return 0
  kill "$churn_pid" 2>/dev/null
  wait "$churn_pid" 2>/dev/null || true
  churn_pid=""
}

same_files() {
  LC_ALL=C sort "$1" >"$1.sorted"
  LC_ALL=C sort "$2" >"$2.sorted"
  cmp -s "$1.sorted" "$2.sorted"
}

TIMEFORMAT='%3R %3U %3S'
printf '%-6s %8s %8s %8s %9s %9s %9s %6s %6s %6s %5s %7s %8s %9s\n' tree folders matches find_ms \
  engine1_ms engine2_ms window_ms e1/f e2/f win/f goal gap_ms find_cpu window_cpu
for tree in $trees; do
  root="$work/$tree"
  "$driver" make-tree "$tree" "$root"
  folders=$(find "$root" -xdev -type d | wc -l)
  # One untimed pass of each, so all meet the same warm caches.
  find_matches "$root" >/dev/null
  "$driver" engine "$root" >/dev/null
  "$driver" search "$root" >/dev/null 2>&1
  for f in find.ms finder.ms find.cpu finder.cpu engine1.ms engine2.ms gap.ms; do : >"$work/$f"; done
  for run in $(seq "$runs"); do
    start_churn "$tree" "$root"
    { time find_matches "$root" >"$work/find.list"; } 2>"$work/find.time"
    read -r real user sys <"$work/find.time"
    awk -v r="$real" 'BEGIN { printf "%d\n", r * 1000 }' >>"$work/find.ms"
    awk -v u="$user" -v s="$sys" 'BEGIN { printf "%d\n", (u + s) * 1000 }' >>"$work/find.cpu"

    for threads in 1 2; do
      report=$("$driver" engine "$root" --threads "$threads" --list "$work/engine.list")
      field engine_ms <<<"$report" >>"$work/engine$threads.ms"
      if ! same_files "$work/find.list" "$work/engine.list"; then
        echo "run $run on $tree: find and the engine ($threads threads) found different files:" >&2
        diff "$work/find.list.sorted" "$work/engine.list.sorted" | head -20 >&2
        exit 1
      fi
    done

    report=$("$driver" search "$root" --list "$work/finder.list" 2>"$work/finder.log") || {
      cat "$work/finder.log" >&2
      exit 1
    }
    stop_churn
    field search_ms <<<"$report" >>"$work/finder.ms"
    field cpu_ms <<<"$report" >>"$work/finder.cpu"
    field longest_gap_ms <<<"$report" >>"$work/gap.ms"
    if ! same_files "$work/find.list" "$work/finder.list"; then
      echo "run $run on $tree: find and the finder found different files:" >&2
      diff "$work/find.list.sorted" "$work/finder.list.sorted" | head -20 >&2
      exit 1
    fi
  done
  matches=$(wc -l <"$work/find.list")
  find_ms=$(median <"$work/find.ms")
  finder_ms=$(median <"$work/finder.ms")
  engine1_ms=$(median <"$work/engine1.ms")
  engine2_ms=$(median <"$work/engine2.ms")
  goal=$([ "$tree" = churn ] && echo 1.0 || echo 0.6)
  ratio() { awk -v a="$1" -v b="$find_ms" 'BEGIN { printf "%.2f", a / b }'; }
  printf '%-6s %8s %8s %8s %9s %9s %9s %6s %6s %6s %5s %7s %8s %9s\n' "$tree" "$folders" "$matches" \
    "$find_ms" "$engine1_ms" "$engine2_ms" "$finder_ms" "$(ratio "$engine1_ms")" "$(ratio "$engine2_ms")" \
    "$(ratio "$finder_ms")" "$goal" "$(sort -n "$work/gap.ms" | tail -n1)" "$(median <"$work/find.cpu")" \
    "$(median <"$work/finder.cpu")"
  rm -rf "$root"
done
echo "(medians of $runs runs each; ratios to find's wall time; gap_ms the longest wait of the window's"
echo " event loop in any run, goal 50; the same files found by find, the engine and the window in every run)"

if [ "$million" = yes ]; then
  root="$work/million"
  "$driver" make-tree million "$root"
  start=$(now_ms)
  find_matches "$root" >/dev/null
  find_ms=$(($(now_ms) - start))
  report=$("$driver" search "$root" --scroll 2>"$work/finder.log") || {
    cat "$work/finder.log" >&2
    exit 1
  }
  rss_kb=$(field peak_rss_kb <<<"$report")
  echo
  echo "million: $(field entries <<<"$report") entries, count label $(field count <<<"$report"), search" \
    "$(field search_ms <<<"$report") ms (find $find_ms ms), longest wait $(field longest_gap_ms <<<"$report") ms," \
    "peak RSS $((rss_kb / 1024)) MB (goal <= 200)," \
    "scrolling top to bottom in 200 drawn steps: median $(field scroll_step_median_ms <<<"$report") ms," \
    "slowest $(field scroll_step_slowest_ms <<<"$report") ms"
fi
