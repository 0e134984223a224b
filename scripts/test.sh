#!/usr/bin/env bash
# Sets up and builds Purgely with warnings as errors, then runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DPURGELY_WARNINGS_AS_ERRORS=ON -DPURGELY_STRICT_WIRING=ON
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j "$(nproc)"
