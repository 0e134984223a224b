#!/usr/bin/env bash
# The kept sites as the scripts read them, case by case against
# tests/resources/keptsites-table.txt, the table the program's own reader is
# tested with (tst_keptsite). Each case keeps one site, puts a cookie of the
# case's host and one of another site into a Firefox and a Chromium cookie
# database, and runs the cookies item: a kept host's cookies stay in both, a
# removed one's go, and a line that is no site leaves both databases as they
# were, with status 1 and a message that says why.
#
#   test_keep_sites.sh SCRIPTS_DIR
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
TABLE=$HERE/../resources/keptsites-table.txt
source "$HERE/world.sh"
world_enter_namespace "$@"
world_setup "$1"
command -v sqlite3 >/dev/null || skip_test "sqlite3 is missing (scripts/setup.sh installs it)"
cp "$HERE/cookiedb.py" "$W/aux/"
DB=(python3 "$W/aux/cookiedb.py")

KEEP=$H/.config/Kestrolan/Purgely.keep
FF=$H/.mozilla/firefox/site0001.default
CH=$H/.config/chromium/Default
RUN_CLOCK=

# table.py count | case N: the case's site line (bytes, to a file), host and
# fate.
cat >"$W/aux/table.py" <<'PY'
import codecs, sys
rows = [l.split(b"\t") for l in open(sys.argv[1], "rb").read().split(b"\n")
        if l and not l.startswith(b"#")]
if sys.argv[2] == "count":
    print(len(rows))
else:
    site, host, fate = rows[int(sys.argv[3])]
    with open(sys.argv[4], "wb") as f:
        f.write(b"site:" + codecs.escape_decode(site)[0] + b"\n")
    print(host.decode() + "\t" + fate.decode() + "\t" + site.decode("ascii", "backslashreplace"))
PY

count=$(python3 "$W/aux/table.py" "$TABLE" count)
check "the table holds its cases ($count)" test "$count" -ge 40
for ((n = 0; n < count; n++)); do
  rm -rf "$H"
  mkdir -p "$FF" "$CH" "${KEEP%/*}"
  printf '[Profile0]\nIsRelative=1\nPath=site0001.default\n' >"$H/.mozilla/firefox/profiles.ini"
  : >"$FF/prefs.js"
  echo '{}' >"$CH/Preferences"
  IFS=$'\t' read -r host fate site < <(python3 "$W/aux/table.py" "$TABLE" case "$n" "$KEEP")
  "${DB[@]}" make firefox "$FF/cookies.sqlite" "$host" other.invalid
  "${DB[@]}" make chromium "$CH/Cookies" "$host" other.invalid
  chown -R "$U:$U" "$H"
  sums=$(sha256sum "$FF/cookies.sqlite" "$CH/Cookies")
  run_script 3.bat
  what="site:$site, cookie of $host"
  if [ "$fate" = bad ]; then
    check "$what: the run ends with 1 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 1
    check "$what: it says the line is no site ($RUN_ERR)" grep -q "is no site" <<<"$RUN_ERR"
    check "$what: both databases stay as they were" test "$(sha256sum "$FF/cookies.sqlite" "$CH/Cookies")" = "$sums"
    continue
  fi
  check "$what: the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  for kind in firefox chromium; do
    file=$FF/cookies.sqlite
    [ "$kind" = firefox ] || file=$CH/Cookies
    left=$("${DB[@]}" hosts "$kind" "$file" | sort -u | tr '\n' ' ')
    if [ "$fate" = kept ]; then
      check "$what: $kind keeps the site's cookies and no other's (left: $left)" test "$left" = "$host "
    else
      check "$what: $kind removes the cookies (left: $left)" test -z "$left"
    fi
  done
done

finish
