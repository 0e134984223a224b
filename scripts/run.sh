#!/usr/bin/env bash
# Sets up and builds Purgely, then starts it from its run folder, where it
# finds its batch files, sounds and help document.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build/run
exec ./purgely
