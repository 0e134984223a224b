#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with clang (libFuzzer, ASan, UBSan) and
# runs it for a bounded time.
#
#   tools/fuzz/run.sh [SECONDS] [WORK_DIR]
#
# SECONDS defaults to 600. New inputs the fuzzer finds go to WORK_DIR/corpus
# (default build-fuzz/work), crashes and slow inputs to WORK_DIR/artifacts;
# the checked-in seeds in tools/fuzz/corpus are only read. A crash found here
# belongs in tools/fuzz/corpus once fixed: the normal build replays that
# folder as the test tst_rtfcorpus.
#
# Needs clang and libclang-rt-14-dev (apt-get install clang libclang-rt-14-dev)
# besides Qt 6; the program's own build does not.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-600}"
work="${2:-$root/build-fuzz/work}"
build="$root/build-fuzz/build"

cmake -S "$root/tools/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

mkdir -p "$work/corpus" "$work/artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tools/fuzz/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
exec "$build/rtfreader_fuzzer" "$work/corpus" "$root/tools/fuzz/corpus" \
  -dict="$root/tools/fuzz/rtf.dict" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1
