#!/usr/bin/env bash
# The clean-up scripts' speed, measured side by side in one run:
#   - 7.bat on a home with FILES cache files (half in a Firefox profile's
#     cache2, half in a Chromium profile's Cache_Data, on tmpfs) against a
#     bare `find -xdev -mindepth 1 -delete` over the same two folders;
#   - 7.bat --preview against `find -printf` over them;
#   - 7.bat on an empty home.
# With --processes N, the user also runs N idle processes throughout, as a
# desktop session does: the browser scripts look through them. With --steps,
# find -delete is also timed with what the clean-up adds to it, one step
# after another: the stat of each entry that -user needs, a record printed
# for each, and those records read by the listing's awk; 7.bat is then also
# set against the first, find -user -delete, the floor of its ownership rule.
# Each is the median of RUNS runs, and beside each ratio stands the middle half
# of the ratios of single runs (7.bat and find timed in the same run), so that
# the machine's noise shows; the scripts run as an unprivileged user id
# with a private, empty /tmp and /var/tmp (a mount namespace, so it needs
# root), output thrown away.
#
#   scripts/bench-scripts.sh [--runs N] [--files N] [--processes N] [--steps]
set -euo pipefail
cd "$(dirname "$0")/.."

RUNS=15
FILES=100000
PROCESSES=0
STEPS=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) RUNS=$2; shift 2 ;;
    --files) FILES=$2; shift 2 ;;
    --processes) PROCESSES=$2; shift 2 ;;
    --steps) STEPS=--steps; shift ;;
    *) echo "usage: $0 [--runs N] [--files N] [--processes N] [--steps]" >&2; exit 64 ;;
  esac
done

if [ "${BENCH_IN_NAMESPACE:-}" != yes ]; then
  [ "$(id -u)" -eq 0 ] || { echo "$0: run it as root (it needs a mount namespace)" >&2; exit 77; }
  BENCH_IN_NAMESPACE=yes exec unshare --mount --propagation private bash "$0" --runs "$RUNS" --files "$FILES" \
    --processes "$PROCESSES" $STEPS
fi

SCRIPTS=$PWD/resources/batch/linux
BENCH_UID=58999
mount -t tmpfs -o size=2g,mode=0755 purgely-bench /mnt
mount -t tmpfs -o mode=1777 purgely-bench-tmp /tmp
mount -t tmpfs -o mode=1777 purgely-bench-vartmp /var/tmp
W=/mnt
mkdir -p "$W/scripts"
cp "$SCRIPTS"/*.bat "$SCRIPTS"/purgely-lib.sh "$W/scripts/"
H=$W/home
E=$W/empty-home
# The folders 2.bat and 1.bat empty, and where the files lie in them.
FF=$H/.cache/mozilla/firefox/bench.default/cache2
CR=$H/.cache/chromium/Default/Cache

as_user() {
  setpriv --reuid="$BENCH_UID" --regid="$BENCH_UID" --clear-groups \
    env -i HOME="$1" PATH=/usr/bin:/bin "${@:2}"
}

# The fake home: one profile of each browser, FILES cache files between them.
fill() {
  rm -rf "$H"
  mkdir -p "$H/.mozilla/firefox/bench.default" "$H/.config/chromium/Default" "$FF/entries" "$CR/Cache_Data"
  printf '[Profile0]\nName=bench\nIsRelative=1\nPath=bench.default\n' >"$H/.mozilla/firefox/profiles.ini"
  echo 'user_pref("a", 1);' >"$H/.mozilla/firefox/bench.default/prefs.js"
  echo '{}' >"$H/.config/chromium/Default/Preferences"
  python3 - "$FF/entries" "$CR/Cache_Data" "$FILES" <<'EOF'
import os, sys
ff, cr, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
block = b"x" * 200
for i in range(n):
    folder = ff if i % 2 else cr
    with open(os.path.join(folder, "%040X" % (i * 2654435761 % 2**160)), "wb") as f:
        f.write(block)
EOF
  chown -R "$BENCH_UID:$BENCH_UID" "$H"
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
# The listing's own awk program, as the scripts run it, for --steps.
LISTING_AWK=
[ -z "$STEPS" ] || LISTING_AWK=$(bash -c '. "$1" && printf "%s" "$PURGE_AWK"' sh "$SCRIPTS/purgely-lib.sh")
declare -A T
for run in $(seq "$RUNS"); do
  fill
  T[pfind]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -printf '%s %p\n') "
  T[preview]+="$(seconds as_user "$H" /bin/sh "$W/scripts/7.bat" --preview) "
  T[find]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -delete) "
  [ "$(left)" -eq 0 ] || { echo "find left files behind"; exit 1; }
  fill
  T[run]+="$(seconds as_user "$H" /bin/sh "$W/scripts/7.bat") "
  [ "$(left)" -eq 0 ] || { echo "7.bat left $(left) files behind"; exit 1; }
  T[empty]+="$(seconds as_user "$E" /bin/sh "$W/scripts/7.bat") "
  [ -n "$STEPS" ] || continue
  fill
  T[stat]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -user "$BENCH_UID" -delete) "
  fill
  T[record]+="$(seconds as_user "$H" find -P "$FF" "$CR" -xdev -mindepth 1 -user "$BENCH_UID" -delete \
    -printf 'R %y %s %p\0') "
  fill
  # shellcheck disable=SC2016 # the inner shell expands them
  T[awk]+="$(seconds as_user "$H" env PURGE_AWK_ROOT="$H" PURGE_AWK_NAME=bench sh -c \
    'find -P "$1" "$2" -xdev -mindepth 1 -user "$3" -delete -printf "R %y %s %p\0" |
      awk -v mode=run "$4" 3>/dev/null' sh "$FF" "$CR" "$BENCH_UID" "$LISTING_AWK") "
  [ "$(left)" -eq 0 ] || { echo "a step left $(left) files behind"; exit 1; }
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
printf 'Medians of %d runs, %d cache files on tmpfs, %d idle processes of the user, %d cores, load average %s:\n\n' \
  "$RUNS" "$FILES" "$PROCESSES" "$(nproc)" "$(cut -d' ' -f1 /proc/loadavg)"
printf '| | clock | find | 7.bat | ratio | middle half of runs | goal |\n'
printf '| --- | --- | ---: | ---: | ---: | ---: | ---: |\n'
for f in 1 2; do
  clock=wall
  [ "$f" = 1 ] || clock=processor
  find_del=$(m find $f) run=$(m run $f) find_print=$(m pfind $f) preview=$(m preview $f)
  printf '| clean-up (find -delete) | %s | %s s | %s s | %s | %s | 1.5 (aim 1.2) |\n' \
    "$clock" "$find_del" "$run" "$(ratio "$run" "$find_del")" "$(spread run find $f)"
  printf '| preview (find -printf) | %s | %s s | %s s | %s | %s | 1.5 (aim 1.2) |\n' \
    "$clock" "$find_print" "$preview" "$(ratio "$preview" "$find_print")" "$(spread preview pfind $f)"
done
printf '| empty home | wall | | %s s | | | 0.5 s |\n' "$(m empty 1)"
printf '| empty home | processor | | %s s | | | |\n' "$(m empty 2)"

[ -n "$STEPS" ] || exit 0
printf '\nWhat the clean-up adds to find -delete, step by step:\n\n'
printf '| | wall | ratio | processor | ratio |\n| --- | ---: | ---: | ---: | ---: |\n'
for step in "find find -delete" "stat + a stat of each entry (-user)" "record + a record printed for each" \
  "awk + the records read by the listing's awk" "run 7.bat"; do
  key=${step%% *}
  printf '| %s | %s s | %s | %s s | %s |\n' "${step#* }" "$(m "$key" 1)" "$(ratio "$(m "$key" 1)" "$(m find 1)")" \
    "$(m "$key" 2)" "$(ratio "$(m "$key" 2)" "$(m find 2)")"
done
# The floor that the ownership rule sets: find removing only the user's own
# entries, which needs the stat of each.
printf '\n7.bat against find -user -delete: %s (middle half %s) on the wall clock, %s (%s) in processor time.\n' \
  "$(ratio "$(m run 1)" "$(m stat 1)")" "$(spread run stat 1)" "$(ratio "$(m run 2)" "$(m stat 2)")" \
  "$(spread run stat 2)"
