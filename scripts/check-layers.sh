#!/usr/bin/env bash
# Checks the include rule between the folders of src/: each layer includes
# only itself and the layers below it, a window folder never includes another
# window folder, and nothing but app/ itself includes app/.
#   core <- platform <- framework <- widgets <- windows <- app
set -euo pipefail
cd "$(dirname "$0")/../src"

rank() {
  case $1 in
  core) echo 0 ;;
  platform) echo 1 ;;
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
  if [ "$to_rank" -gt "$from_rank" ] || { [ "$to_rank" -eq 4 ] && [ "$from_rank" -eq 4 ]; }; then
    echo "src/$file includes $target: $from/ may not include $to/" >&2
    status=1
  fi
done < <(grep -rnoE '^#include "[^"]+"' --include='*.h' --include='*.cpp' . |
         sed -E 's|^\./||; s|#include "([^"]+)"|\1|')

[ "$status" -eq 0 ] && echo "layers: every include points down"
exit "$status"
