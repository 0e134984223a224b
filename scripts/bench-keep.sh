#!/usr/bin/env bash
# Keep-list benchmark: changes to a long keep list (default 200 MB), as the
# preview window's ticks make them; prints the wall time of each change and
# the peak resident size. Runs in a temporary folder on the disk of TMPDIR.
#
#   scripts/bench-keep.sh [MEGABYTES]       (builds first; BUILD_DIR or build/)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake --build "$build" --target keepbench >/dev/null
driver=$(cd "$build/bench" && pwd)/keepbench
work=$(mktemp -d "${TMPDIR:-/var/tmp}/purgely-keepbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$driver" "${1:-200}")
