#!/usr/bin/env bash
# The bash completion of the purgely command: command words first, then each
# command's options and the items.
#
#   test_completion.sh COMPLETION_FILE
set -uo pipefail
# shellcheck source=/dev/null
source "$1"
failed=0

# expect "WORDS TYPED" "CANDIDATES": completes the last word of what is typed.
expect() {
  read -r -a COMP_WORDS <<<"$1"
  [ "${1: -1}" = " " ] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _purgely
  local got="${COMPREPLY[*]}"
  if [ "$got" != "$2" ]; then
    echo "FAIL: \"$1\" completes to \"$got\", not \"$2\""
    failed=1
  fi
}

expect "purgely cl" "clean"
expect "purgely --v" "--version"
expect "purgely clean tr" "trash"
expect "purgely clean --" "--ticked --all --password-stdin"
expect "purgely preview --" "--null"
expect "purgely schedule " "daily weekly monthly off"
expect "purgely schedule weekly c" "chromium cookies custom1 custom2"
expect "purgely history " ""
[ "$failed" -eq 0 ] && echo "completion: all cases pass"
exit "$failed"
