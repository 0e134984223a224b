#!/usr/bin/env bash
# Checks the sources against the checked-in .clang-format and .clang-tidy.
#   scripts/check-style.sh format           clang-format, changes nothing
#   scripts/check-style.sh tidy BUILD_DIR   clang-tidy with that build's compile commands
# Only files git knows are checked; both exit non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
                                       'tools/*.cpp' 'tools/*.h')

case "${1:-}" in
format)
  clang-format --dry-run --Werror "${sources[@]}"
  echo "clang-format: ${#sources[@]} files clean"
  ;;
tidy)
  build=${2:?usage: check-style.sh tidy BUILD_DIR}
  # The artwork generator is a program of its own with its own build.
  mapfile -t units < <(printf '%s\n' "${sources[@]}" | grep -E '^(src|tests)/.*\.cpp$' |
                       grep -v '_win\.cpp$')
  printf '%s\n' "${units[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
  echo "clang-tidy: ${#units[@]} files clean"
  ;;
*)
  echo "usage: $0 format | tidy BUILD_DIR" >&2
  exit 2
  ;;
esac
