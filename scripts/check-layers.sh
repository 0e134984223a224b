#!/usr/bin/env bash
# Checks the include rule between the folders of src/: each layer includes
# only itself and the layers below it, a window folder never includes another
# window folder, nothing but app/ itself includes app/, and no source file
# is over 800 lines.
#   core <- platform <- framework <- widgets <- windows <- app
# and beside them command/, the command line, on core and platform alone.
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
  case $1 in
  core) echo 0 ;;
  platform) echo 1 ;;
  command) echo 2 ;;
  framework) echo 2 ;;
  widgets) echo 3 ;;
  app) echo 5 ;;
  *) echo 4 ;; # a window folder
  esac
}

status=0
while IFS=: read -r file _ target; do
  from=${file%%/*}
  to=${target%%/*}
  [ "$from" = "$to" ] && continue
  [ -d "$to" ] || continue # a generated or system header
  from_rank=$(rank "$from")
  to_rank=$(rank "$to")
  if [ "$to_rank" -gt "$from_rank" ] || { [ "$to_rank" -eq 4 ] && [ "$from_rank" -eq 4 ]; } ||
    { [ "$to_rank" -eq 2 ] && [ "$from_rank" -eq 2 ]; }; then
    echo "src/$file includes $target: $from/ may not include $to/" >&2
    status=1
  fi
done < <(grep -rnoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' . |
         sed -E 's|^\./||; s|#include "([^"]+)"|\1|')

# A source file past this many lines holds more than one job.
while read -r lines file; do
  [ "$file" = total ] && continue
  if [ "$lines" -gt 800 ]; then
    echo "src/$file has $lines lines: split it (at most 800)" >&2
    status=1
  fi
done < <(find . -name '*.cpp' -o -name '*.h' | sed 's|^\./||' | xargs wc -l)

[ "$status" -eq 0 ] && echo "layers: every include points down, no file over 800 lines"
exit "$status"
