#!/usr/bin/env bash
# The clean-up scripts' speed, measured side by side in one run, in
# interleaved rounds:
#   - 7.bat on a home with FILES cache files (half in a Firefox profile's
#     cache2, half in a Chromium profile's Cache_Data, on tmpfs) against
#     `find -xdev -mindepth 1 -user UID -delete` over the same two folders,
#     the floor of removing only the user's own entries (and, for reference,
#     a bare `find -delete`);
#   - 7.bat --preview against `find -printf` over them;
#   - 7.bat with a keep list of KEEP paths (none of them in the caches)
#     against 7.bat without one;
#   - 7.bat on an empty home.
# With --processes N, the user also runs N idle processes throughout, as a
# desktop session does: the browser scripts look through them.
# Each is the median of RUNS rounds, and beside each ratio stands the middle
# half of the ratios of single rounds (both timed in the same round), so that
# the machine's noise shows; the scripts (with the helper from BUILD_DIR/run)
# run as an unprivileged user id with a private, empty /tmp and /var/tmp (a
# mount namespace, so it needs root), output thrown away.
#
#   scripts/bench-scripts.sh [--runs N] [--files N] [--keep N] [--processes N] [--build BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=15
FILES=100000
KEEP=100000
PROCESSES=0
BUILD=$PWD/build
while [ $# -gt 0 ]; do
  case $1 in
    --runs) RUNS=$2; shift 2 ;;
    --files) FILES=$2; shift 2 ;;
    --keep) KEEP=$2; shift 2 ;;
    --processes) PROCESSES=$2; shift 2 ;;
    --build) BUILD=$(cd "$2" && pwd); shift 2 ;;
    *) echo "usage: $0 [--runs N] [--files N] [--keep N] [--processes N] [--build BUILD_DIR]" >&2; exit 64 ;;
  esac
done
[ -x "$BUILD/run/purgely-sweep" ] || { echo "$0: no $BUILD/run/purgely-sweep: build first" >&2; exit 1; }

if [ "${BENCH_IN_NAMESPACE:-}" != yes ]; then
  [ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (it needs a mount namespace)" >&2; exit 77; }
  BENCH_IN_NAMESPACE=yes exec unshare --mount --propagation private bash "$0" --runs "$RUNS" --files "$FILES" \
    --keep "$KEEP" --processes "$PROCESSES" --build "$BUILD"
fi

BENCH_UID=58999
. scripts/bench-home.sh
bench_home "$BUILD"
E=$W/empty-home

as_user() {
  setpriv --reuid="$BENCH_UID" --regid="$BENCH_UID" --clear-groups \
    env -i HOME="$1" PATH=/usr/bin:/bin ${CONFIG:+XDG_CONFIG_HOME="$CONFIG"} "${@:2}"
}

fill() {
  fill_home "$FILES" "$KEEP"
}

# "wall-seconds processor-seconds" taken by a command and the programs it
# started, with its output thrown away. Processor time says more than the
# wall clock when other work shares the machine.
seconds() {
  local TIMEFORMAT='%R %U %S' t
  t=$({ time "$@" >/dev/null 2>&1; } 2>&1) || true
  awk '{ printf "%.3f/%.3f", $1, $2 + $3 }' <<<"$t"
}

median() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

left() {
  find "$FF" "$CR" -mindepth 1 | wc -l
}

mkdir -p "$E"
chown "$BENCH_UID:$BENCH_UID" "$E"
IDLE=()
trap '[ ${#IDLE[@]} -eq 0 ] || kill "${IDLE[@]}" 2>/dev/null' EXIT
for _ in $(seq "$PROCESSES"); do
  setpriv --reuid="$BENCH_UID" --regid="$BENCH_UID" --clear-groups sleep 3600 &
  IDLE+=($!)
done
declare -A T
for _ in $(seq "$RUNS"); do
  fill
  T[pfind]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -printf '%s %p\n') "
  T[preview]+="$(seconds as_user "$H" /bin/sh "$W/scripts/7.bat" --preview) "
  T[own]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -user "$BENCH_UID" -delete) "
  [ "$(left)" -eq 0 ] || { echo "find left files behind"; exit 1; }
  fill
  T[run]+="$(seconds as_user "$H" /bin/sh "$W/scripts/7.bat") "
  [ "$(left)" -eq 0 ] || { echo "7.bat left $(left) files behind"; exit 1; }
  fill
  T[keep]+="$(CONFIG=$H/.config-keep seconds as_user "$H" /bin/sh "$W/scripts/7.bat") "
  [ "$(left)" -eq 0 ] || { echo "7.bat with a keep list left $(left) files behind"; exit 1; }
  fill
  T[find]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -delete) "
  T[empty]+="$(seconds as_user "$E" /bin/sh "$W/scripts/7.bat") "
done

# The runs of a measurement, one a line, in clock field $2: 1 the wall clock,
# 2 processor time; and their median.
runs() { tr ' ' '\n' <<<"${T[$1]}" | grep . | cut -d/ -f"$2"; }
m() { runs "$1" "$2" | median; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# The lower and upper quartiles of the ratios of measurement $1 to $2 run by
# run, in clock field $3.
spread() {
  paste -d' ' <(runs "$1" "$3") <(runs "$2" "$3") | awk '{ print $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f–%.2f", v[int((NR + 3) / 4)], v[int((3 * NR + 3) / 4)] }'
}
printf 'Medians of %d rounds, %d cache files on tmpfs, a keep list of %d paths, %d idle processes of the user, %d cores, load average %s:\n\n' \
  "$RUNS" "$FILES" "$KEEP" "$PROCESSES" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
printf '| | clock | against | its time | 7.bat | ratio | middle half of rounds | goal |\n'
printf '| --- | --- | --- | ---: | ---: | ---: | ---: | ---: |\n'
for f in 1 2; do
  clock=wall
  [ "$f" = 1 ] || clock=processor
  for row in "run own find -user -delete|1.1 (aim 1.0)" "preview pfind find -printf|1.2" \
    "keep run 7.bat without a keep list|+0.2 s"; do
    # shellcheck disable=SC2086 # the words of the row, split on purpose
    set -- ${row%%|*}
    mine=$1 theirs=$2
    shift 2
    printf '| %s | %s | %s | %s s | %s s | %s | %s | %s |\n' "$mine" "$clock" "$*" "$(m "$theirs" $f)" \
      "$(m "$mine" $f)" "$(ratio "$(m "$mine" $f)" "$(m "$theirs" $f)")" "$(spread "$mine" "$theirs" $f)" \
      "${row#*|}"
  done
done
printf '| empty home | wall | | | %s s | | | 0.1 s |\n' "$(m empty 1)"
printf '| empty home | processor | | | %s s | | | |\n' "$(m empty 2)"
printf '\nFor reference, a bare find -delete: %s s wall, %s s processor; 7.bat against it: %s and %s.\n' \
  "$(m find 1)" "$(m find 2)" "$(ratio "$(m run 1)" "$(m find 1)")" "$(ratio "$(m run 2)" "$(m find 2)")"
printf 'The keep list adds %s s wall and %s s processor time to 7.bat.\n' \
  "$(awk -v a="$(m keep 1)" -v b="$(m run 1)" 'BEGIN { printf "%.3f", a - b }')" \
  "$(awk -v a="$(m keep 2)" -v b="$(m run 2)" 'BEGIN { printf "%.3f", a - b }')"
