#!/usr/bin/env bash
# The keep list and the machine-readable preview. A path on
# $XDG_CONFIG_HOME/Kestrolan/Purgely.keep, and everything below it, survives
# a real run; --preview marks it "(kept)" and leaves it out of the total;
# --preview0 prints "state NUL size NUL path NUL" for each path the run would
# remove (state remove) and each kept path it would otherwise remove (state
# keep), exact bytes, a record for a running browser and one for a refusal,
# and nothing else on standard output; its statuses are those of --preview.
#
#   test_keep.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"
world_setup "$1"
world_build

C=$H/.cache-xdg
FF=$C/mozilla/firefox/abcd1234.default-esr
TRASH=$H/.local/share/Trash
XBEL=$H/.local/share/recently-used.xbel
ODD=$FF/startupCache/$'\xff\xfe-not-utf8'
NL=$FF/startupCache/$'new\nline'
mk "$ODD" "a name that is no UTF-8"
mk "$NL" "a name with a line break"
chown "$U:$U" "$ODD" "$NL"

# The keep list: a folder, files, lines that are no absolute paths.
KEEP=$H/.config/Kestrolan/Purgely.keep
mkdir -p "${KEEP%/*}"
printf '%s\n' "$FF/cache2/entries" "$FF/startupCache/webext.sc.lz4/" "relative/cache2" "" \
  /tmp/old.txt "$XBEL" "$TRASH/files/report.odt" >"$KEEP"
printf '%s' "$ODD" >>"$KEEP" # the last line, without its line break
chown -R "$U:$U" "$H/.config/Kestrolan"

# The records of a --preview0 output file, one a line: "state size path",
# the path with its bytes escaped; "BAD ..." when the stream is not whole
# records.
records() {
  python3 - "$1" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
fields = data.split(b"\0")
if fields[-1] != b"" or (len(fields) - 1) % 3:
    print("BAD stream:", data[:200])
    sys.exit()
for i in range(0, len(fields) - 1, 3):
    state, size, path = fields[i:i + 3]
    if state not in (b"remove", b"keep", b"running", b"refused") or not size.isdigit():
        print("BAD record:", fields[i:i + 3])
    print(state.decode(), size.decode(), path.decode("ascii", "backslashreplace").replace("\n", "\\n"))
EOF
}

# A path as records() shows it.
shown() {
  python3 -c 'import sys; print(sys.argv[1].encode("utf-8", "surrogateescape").decode("ascii", "backslashreplace").replace("\n", "\\n"))' "$1"
}

echo "# The human preview marks what is kept and does not count it"
before=$(manifest)
run_script 2.bat --preview
check "2.bat --preview ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "it marks the kept folder" grep -aqF "  $FF/cache2/entries/ (kept)" <<<"$RUN_OUT"
check "it marks the kept file" grep -aqF "  $FF/startupCache/webext.sc.lz4 (kept)" <<<"$RUN_OUT"
check "it lists nothing below the kept folder" \
  test "$(grep -acF "$FF/cache2/entries/" <<<"$RUN_OUT")" -eq 1
check "it lists the kept folder's sibling" grep -aqF "  $FF/cache2/--preview" <<<"$RUN_OUT"
removable=$(listing "$RUN_OUT" | grep -avc ' (kept)$')
check "its total counts what goes only ($removable)" \
  grep -aq "Preview: would remove $removable entries" <<<"$RUN_OUT"
check "the preview changes nothing" test "$(manifest)" = "$before"

echo "# The machine preview"
RUN_STATUS=0
(cd / && as_user faketime -f +2d /bin/sh "$W/aux/scripts/2.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" ||
  RUN_STATUS=$?
check "2.bat --preview0 ends with 0 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 0
recs=$(records "$W/aux/p0")
check "its output is whole records: $(grep BAD <<<"$recs")" test -z "$(grep BAD <<<"$recs")"
check "its summary goes to the messages" grep -q 'Preview: would remove' "$W/aux/p0err"
check "the kept folder has state keep" grep -qxF "keep 0 $FF/cache2/entries" <<<"$recs"
size=$(stat -c %s "$FF/startupCache/webext.sc.lz4")
check "the kept file has state keep and its size" grep -qxF "keep $size $FF/startupCache/webext.sc.lz4" <<<"$recs"
check "the kept name that is no UTF-8 has state keep, its bytes exact" \
  grep -qxF "keep $(stat -c %s "$ODD") $(shown "$ODD")" <<<"$recs"
check "the name with a line break has state remove, its bytes exact" \
  grep -qxF "remove $(stat -c %s "$NL") $(shown "$NL")" <<<"$recs"
check "the kept folder's sibling has state remove" \
  grep -qxF "remove $(stat -c %s "$FF/cache2/--preview") $FF/cache2/--preview" <<<"$recs"
check "nothing below the kept folder is listed" \
  test "$(grep -cF "$FF/cache2/entries" <<<"$recs")" -eq 1
human=$(listing "$RUN_OUT" | sed 's/^ *[0-9.]* [A-Za-z]*  //; s/ (kept)$//; s|/$||' |
  python3 -c 'import sys; sys.stdout.write(sys.stdin.buffer.read().decode("ascii", "backslashreplace"))' |
  LC_ALL=C sort)
check "it holds the same paths as the human preview:
$(diff <(cut -d' ' -f3- <<<"$recs" | LC_ALL=C sort) <(printf '%s\n' "$human"))" \
  test "$(cut -d' ' -f3- <<<"$recs" | LC_ALL=C sort)" = "$human"

RUN_STATUS=0
(cd / && as_user faketime -f +2d /bin/sh "$W/aux/scripts/7.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" ||
  RUN_STATUS=$?
recs=$(records "$W/aux/p0")
check "7.bat --preview0 ends with 0 (got $RUN_STATUS: $(cat "$W/aux/p0err"))" test "$RUN_STATUS" -eq 0
check "7.bat passes it on: whole records of every item" \
  test -z "$(grep BAD <<<"$recs")" -a -n "$(grep -F "$TRASH/files/old project" <<<"$recs")"
check "7.bat's records keep the kept temporary file" grep -qxF "keep $(stat -c %s /tmp/old.txt) /tmp/old.txt" <<<"$recs"
check "7.bat's records keep the kept recent-documents list" grep -q "^keep [0-9]* $XBEL\$" <<<"$recs"

# A browser that runs: 75, and still nothing but records.
start_as_user 'exec sleep 600'
ln -sfn "$(uname -n)-$STARTED_PID" "$H/.config/chromium/SingletonLock"
chown -h "$U:$U" "$H/.config/chromium/SingletonLock"
RUN_STATUS=0
(cd / && as_user /bin/sh "$W/aux/scripts/1.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" || RUN_STATUS=$?
check "1.bat --preview0 ends with 75 while Chromium runs (got $RUN_STATUS)" test "$RUN_STATUS" -eq 75
check "its output is still whole records" test -z "$(records "$W/aux/p0" | grep BAD)"
check "it says why on the messages" grep -q 'Chromium is running' "$W/aux/p0err"
check "and tells the program in a record of its own, with the process" \
  grep -qxF "running $STARTED_PID Chromium" <<<"$(records "$W/aux/p0")"
RUN_STATUS=0
(cd / && env -i HOME="$H" PATH=/usr/bin:/bin /bin/sh "$W/aux/scripts/1.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" ||
  RUN_STATUS=$?
check "--preview0 as root is refused with 77 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 77
check "and prints nothing on standard output but its refusal record:
$(records "$W/aux/p0")" test "$(records "$W/aux/p0")" = "refused 0 root"
# The helper refuses for the script when it meets what the script did not
# see (the list made unreadable meanwhile), with a record of its own.
RUN_STATUS=0
(cd / && as_user "$W/aux/scripts/purgely-sweep" --preview0 --home "$H" --keep "$H/.config" \
  --start home "$H" --in .cache-xdg --contents) >"$W/aux/p0" 2>"$W/aux/p0err" || RUN_STATUS=$?
check "purgely-sweep --preview0 with a keep list it cannot read ends with 77 (got $RUN_STATUS)" \
  test "$RUN_STATUS" -eq 77
check "and gives the reason in its record: $(records "$W/aux/p0")" \
  test "$(records "$W/aux/p0")" = "refused 0 keep-list"
RUN_STATUS=0
(cd / && "$W/aux/scripts/purgely-sweep" --preview0 --start home "$H" --contents) >"$W/aux/p0" \
  2>"$W/aux/p0err" || RUN_STATUS=$?
check "purgely-sweep --preview0 as root gives its refusal record: $(records "$W/aux/p0")" \
  test "$RUN_STATUS" -eq 77 -a "$(records "$W/aux/p0")" = "refused 0 root"

echo "# A real run keeps the kept paths and what is below them"
world_stop_helpers
rm -f "$H/.config/chromium/SingletonLock"
run_script 7.bat
check "7.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "the kept folder's files stay" \
  test -e "$FF/cache2/entries/81C2DBFA9D99F6A0AB3B77C0213CCAC6162E9489" -a -e "$FF/cache2/entries/line"$'\n'"break"
check "the kept file stays" test -e "$FF/startupCache/webext.sc.lz4"
check "the kept name that is no UTF-8 stays" test -e "$ODD"
check "the kept folder's sibling goes" test ! -e "$FF/cache2/--preview"
check "an unkept file beside the kept one goes" test ! -e "$FF/startupCache/startupCache.8.little"
check "the kept temporary file stays" test -e /tmp/old.txt
check "the kept recent-documents list keeps its entries" \
  test "$(grep -c '<bookmark ' "$XBEL")" -eq 2
check "the kept trash entry stays" test -e "$TRASH/files/report.odt"
check "and its description, so that it can be restored" test -e "$TRASH/info/report.odt.trashinfo"
check "the other trash entry goes with its description" \
  test ! -e "$TRASH/files/old project" -a ! -e "$TRASH/info/old project.trashinfo"

finish
