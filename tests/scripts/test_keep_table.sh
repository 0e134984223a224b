#!/usr/bin/env bash
# The keep list as the scripts read it (purgely-lib.sh hands it to
# purgely-sweep), case by case against tests/resources/keeplist-table.txt,
# the table the program's own reader is tested with (tst_keeplisttable). Each
# case builds its path below a folder of its own, writes the case's list and
# asks a script that empties the folder, as a custom item does, for its
# --preview0 records: a kept path is listed as kept, a path below a kept
# folder is not listed (the folder is), any other path is listed for removal.
#
#   test_keep_table.sh SCRIPTS_DIR
set -uo pipefail
TABLE=$(cd "$(dirname "$0")/../resources" && pwd)/keeplist-table.txt
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"
world_setup "$1"

mkdir -p "$H/.config/Kestrolan"
chown -R "$U:$U" "$H"
KEEP=$H/.config/Kestrolan/Purgely.keep
ROOT=$H/table
# A custom item of the user's kind: it empties one folder.
cat >"$W/aux/scripts/table.bat" <<'SCRIPT'
#!/bin/sh
# purgely-script-contract: 1
set -eu
PURGE_TITLE="Keep list table"
PURGE_HELP="Empties ~/table."
PURGE_DIR=${0%/*}
# shellcheck source=/dev/null
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"
purge_contents "$HOME/table"
purge_finish
SCRIPT
chmod a+r "$W/aux/scripts/table.bat"

# table.py prepare N ROOT KEEP: builds case N (its path as a file, its list),
# prints "name<TAB>fate"; table.py judge N ROOT RECORDS: says what is wrong
# with the records for case N, nothing when they are right.
cat >"$W/aux/table.py" <<'PY'
import codecs, os, sys

def cases():
    for line in open(TABLE, "rb").read().split(b"\n"):
        if line and not line.startswith(b"#"):
            yield line.split(b"\t")

def decode(field, root):
    return codecs.escape_decode(field.replace(b"@", root))[0]

TABLE = os.environ["TABLE"]
mode, n, root = sys.argv[1], int(sys.argv[2]), os.fsencode(sys.argv[3])
name, listed, path, fate = list(cases())[n]
path = decode(path, root)
if mode == "count":
    print(len(list(cases())))
elif mode == "prepare":
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"data")
    with open(sys.argv[4], "wb") as f:
        f.write(decode(listed, root))
    print(name.decode() + "\t" + fate.decode())
else:
    data = open(sys.argv[4], "rb").read().split(b"\0")
    records = [tuple(data[i:i + 3]) for i in range(0, len(data) - 1, 3)]
    above = [p for p in (path[:i] for i in range(len(path)) if path[i:i + 1] == b"/") if p.startswith(root)]
    own = [r for r in records if r[2] == path]
    if fate == b"kept":
        ok = own == [(b"keep", b"4", path)]
    elif fate == b"below":
        ok = not own and any(r[0] == b"keep" and r[2] in above for r in records)
    else:
        ok = own == [(b"remove", b"4", path)]
    if not ok:
        print(repr(records))
PY

count=$(TABLE=$TABLE python3 "$W/aux/table.py" count 0 /)
check "the table holds its cases ($count)" test "$count" -ge 20
for ((n = 0; n < count; n++)); do
  rm -rf "$ROOT"
  mkdir "$ROOT"
  ROOT=$(cd "$ROOT" && pwd -P)
  IFS=$'\t' read -r name fate < <(TABLE=$TABLE python3 "$W/aux/table.py" prepare "$n" "$ROOT" "$KEEP")
  chown -R "$U:$U" "$ROOT" "$KEEP"
  status=0
  (cd / && as_user /bin/sh "$W/aux/scripts/table.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" ||
    status=$?
  check "$name: the preview ends with 0 (got $status: $(cat "$W/aux/p0err"))" test "$status" -eq 0
  wrong=$(TABLE=$TABLE python3 "$W/aux/table.py" judge "$n" "$ROOT" "$W/aux/p0")
  check "$name: the path is $fate, but the records are $wrong" test -z "$wrong"
done

finish
