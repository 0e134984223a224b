#!/usr/bin/env bash
# Settings benchmark: a store of many keys (default 700,000, about 20 MB) read
# and written as a start-up and an OK of the options dialog do; prints the
# time of each step and how often the file was parsed.
#
#   scripts/bench-settings.sh [KEYS]        (builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target settingsbench >/dev/null
build/bench/settingsbench "${1:-700000}"
