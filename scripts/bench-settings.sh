#!/usr/bin/env bash
# Settings benchmark: a store of many keys (default 840,000, about 20 MB) read
# and written as a start-up and an OK of the options dialog do; prints the
# wall and processor time of each step and how often the file was parsed and
# rewritten. An OK is one action: one rewrite, however many keys it stores.
#
#   scripts/bench-settings.sh [KEYS]        (builds first)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target settingsbench >/dev/null
build/bench/settingsbench "${1:-840000}"
