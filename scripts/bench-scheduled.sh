#!/usr/bin/env bash
# What a scheduled clean-up costs the desktop session it runs beside: the
# window's start-up (exec to the main window mapped, splash off, on Xvfb),
# timed in interleaved rounds
#   - on a quiet machine,
#   - while 7.bat empties FILES cache files over and over as the timer's
#     service runs it (Nice=19, the idle I/O class), and
#   - while it does the same at the session's own priority, for contrast.
# Run it pinned to the cores a desktop would have (taskset -c 0,1 ...): the
# clean-up and the window then share them. The clean-up runs as an
# unprivileged user id in a home on tmpfs with a private /tmp (a mount
# namespace, so it needs root).
#
#   scripts/bench-scheduled.sh [--runs N] [--files N] [--build BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=21
FILES=100000
BUILD=$PWD/build
while [ $# -gt 0 ]; do
  case $1 in
    --runs) RUNS=$2; shift 2 ;;
    --files) FILES=$2; shift 2 ;;
    --build) BUILD=$(cd "$2" && pwd); shift 2 ;;
    *) echo "usage: $0 [--runs N] [--files N] [--build BUILD_DIR]" >&2; exit 64 ;;
  esac
done
[ -x "$BUILD/bench/mapclock" ] || { echo "$0: no $BUILD/bench/mapclock: build the target mapclock first" >&2; exit 1; }

if [ "${BENCH_IN_NAMESPACE:-}" != yes ]; then
  [ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (it needs a mount namespace)" >&2; exit 77; }
  BENCH_IN_NAMESPACE=yes exec unshare --mount --propagation private bash "$0" --runs "$RUNS" \
    --files "$FILES" --build "$BUILD"
fi

BENCH_UID=58998
. scripts/bench-home.sh
bench_home "$BUILD"

# The clean-up, again and again until it is stopped: the caches filled, then
# emptied by 7.bat as the user, at the priority given ("nice -n 19 ionice -c
# 3" as the service, or nothing).
cleaning() {
  while :; do
    fill_home "$FILES" 0 "$@"
    : >"$W/cleaning"
    "$@" setpriv --reuid="$BENCH_UID" --regid="$BENCH_UID" --clear-groups \
      env -i HOME="$H" PATH=/usr/bin:/bin /bin/sh "$W/scripts/7.bat" >/dev/null 2>&1 || true
  done
}

background=""
stop_cleaning() {
  [ -z "$background" ] && return
  kill -- -"$background" 2>/dev/null || true
  wait "$background" 2>/dev/null || true
  background=""
}
bench_atexit() { stop_cleaning; }
# The window's own world, as scripts/bench-startup.sh makes it.
. scripts/startbench-world.sh
startbench_world "$BUILD"

declare -A T
for i in $(seq "$RUNS"); do
  # Each round in a turned order, so that none always follows another.
  case $((i % 3)) in
    0) order="quiet service session" ;;
    1) order="service session quiet" ;;
    *) order="session quiet service" ;;
  esac
  for which in $order; do
    case $which in
      service) set -m; cleaning nice -n 19 ionice -c 3 & background=$!; set +m ;;
      session) set -m; cleaning & background=$!; set +m ;;
    esac
    # The window starts once 7.bat is into its walk, past the filling.
    if [ "$which" != quiet ]; then
      rm -f "$W/cleaning"
      while [ ! -e "$W/cleaning" ]; do sleep 0.01; done
      sleep 0.1
    fi
    T[$which]+="$(cd "$work/run" && "$BUILD/bench/mapclock" "Helvane Purgely™" 300 -- ./purgely |
      cut -d' ' -f1) "
    stop_cleaning
  done
done

median() {
  tr ' ' '\n' | grep . | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
quiet=$(median <<<"${T[quiet]}")
printf 'The window'"'"'s start-up, medians of %d rounds on %d cores (load average %s), %d cache files cleaned beside it:\n\n' \
  "$RUNS" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)" "$FILES"
printf '| beside it | start-up | against a quiet machine |\n| --- | ---: | ---: |\n'
for which in quiet service session; do
  m=$(median <<<"${T[$which]}")
  case $which in
    quiet) what="nothing" ;;
    service) what="7.bat at Nice=19, idle I/O (the timer's service)" ;;
    session) what="7.bat at the session's priority" ;;
  esac
  printf '| %s | %s s | %s × |\n' "$what" "$m" "$(awk -v a="$m" -v b="$quiet" 'BEGIN { printf "%.2f", a / b }')"
done
