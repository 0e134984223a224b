#!/usr/bin/env bash
# Builds Purgely and its whole test suite with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer in a folder of its own (build-sanitizers/), then
# runs every test there. Any memory error, leak or undefined behaviour stops
# the test it happens in, so the run passes only when all are clean.
#
#   scripts/test-sanitizers.sh [CTEST ARGUMENTS...]   e.g. -R settings
#
# Slow (a full clang build, and every test runs a few times slower); not part
# of CI. The style checks are left out: they look at the sources, not at the
# running code. Installs clang and its sanitizer runtime when missing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-sanitizers"
cd "$root"

scripts/install-packages.sh clang libclang-rt-14-dev

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Warnings are gcc's business in the normal build; clang's own set would only
# stop this build for reasons that are not what it looks for.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_C_FLAGS="$sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" \
  -DPURGELY_WARNINGS_AS_ERRORS=OFF -DPURGELY_STRICT_WIRING=ON
cmake --build "$build" -j "${PURGELY_JOBS:-2}"

# No strict_string_checks: with it, libxkbcommon-x11's strndup of a name in an
# X reply that is not NUL-terminated (it passes the length) stops every
# program that connects to an X server, before any code of ours runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/scripts/sanitizers-lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 900 -j "${PURGELY_JOBS:-2}" \
  -E '^style_' "$@"
