#!/usr/bin/env bash
# The cookies item (3.bat) with kept sites: the cookie databases of Firefox
# and Chromium, built with the tables of current releases, keep exactly the
# kept sites' cookies (subdomains, leading dots, addresses), lose all others,
# pass SQLite's integrity check and keep their owner and mode; the previews
# list each site with its cookies. Then one failure a row: the database is
# left byte for byte as it was, the run ends with 1 and names it. Last, a
# browser that writes to the database, or takes its lock, while the copy is
# edited keeps it: the helper looks again just before the rename.
#
#   test_cookies.sh SCRIPTS_DIR
set -uo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/world.sh"
world_enter_namespace "$@"
world_setup "$1"
command -v sqlite3 >/dev/null || skip_test "sqlite3 is missing (scripts/setup.sh installs it)"
command -v prlimit >/dev/null || skip_test "prlimit is missing (util-linux)"
cp "$HERE/cookiedb.py" "$W/aux/"
DB=(python3 "$W/aux/cookiedb.py")
RUN_CLOCK=

KEEP=$H/.config/Kestrolan/Purgely.keep
FF=$H/.mozilla/firefox/cook0001.default
CH=$H/.config/chromium
KEPT=(example.com .example.com www.example.com .shop.example.com 192.168.1.10)
GONE=(notexample.com example.com.evil.net .example.net 192.168.1.100 localhost)
for ((i = 0; i < 60; i++)); do
  GONE+=("site$i.example.org" ".site$i.example.net")
done

# A home with a Firefox profile and, unless "firefox" is given, two Chromium
# profiles, each database holding the kept and the other hosts; the keep list
# holds the lines given after "--".
build_home() {
  local only=${1:-all}
  rm -rf "$H"
  mkdir -p "$FF" "${KEEP%/*}"
  printf '[Profile0]\nIsRelative=1\nPath=cook0001.default\n' >"$H/.mozilla/firefox/profiles.ini"
  : >"$FF/prefs.js"
  "${DB[@]}" "${FF_MAKE:-make}" firefox "$FF/cookies.sqlite" "${KEPT[@]}" ::1 "${GONE[@]}"
  chmod 600 "$FF/cookies.sqlite"
  if [ "$only" != firefox ]; then
    mkdir -p "$CH/Default/Network" "$CH/Profile 1"
    echo '{}' >"$CH/Default/Preferences"
    echo '{}' >"$CH/Profile 1/Preferences"
    "${DB[@]}" make chromium "$CH/Default/Network/Cookies" "${KEPT[@]}" '[::1]' "${GONE[@]}"
    "${DB[@]}" make chromium "$CH/Default/Extension Cookies" "${GONE[@]}"
    "${DB[@]}" make chromium "$CH/Profile 1/Cookies" "${KEPT[@]}" "${GONE[@]}"
    # A journal left behind by a transaction that ended: SQLite ignores it.
    : >"$CH/Profile 1/Cookies-journal"
  fi
  shift
  [ "${1:-}" != -- ] || shift
  printf '%s\n' "$@" >"$KEEP"
  chown -R "$U:$U" "$H"
}

# Every file below the home with its bytes' checksum, mode and owner.
sums() {
  (cd "$H" && find . \( -type f -o -type l \) -printf '%p %m %U %l\n' -exec sh -c \
    'test -L "$1" || sha256sum <"$1"' _ {} \; | sort)
}

hosts() {
  "${DB[@]}" hosts "$1" "$2" | sort -u | tr '\n' ' '
}

echo "# Kept sites: the previews list each site with its cookies"
build_home all -- site:example.com site:192.168.1.10 site:::1 /not/a/site
before=$(sums)
run_script 3.bat --preview
check "--preview ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "it lists a kept site as kept" grep -qF "site:example.com (kept)" <<<"$RUN_OUT"
check "it lists an address kept" grep -qF "site:::1 (kept)" <<<"$RUN_OUT"
check "it lists another site with its count" grep -qE '2 cookies +site:notexample.com$' <<<"$RUN_OUT"
check "it says which database each list of sites is in" grep -qF "sites with cookies in $FF/cookies.sqlite:" <<<"$RUN_OUT"
check "its summary says that other sites' cookies would go, not that nothing would: $(tail -n1 <<<"$RUN_OUT")" \
  grep -qF "Preview: would remove the cookies of the sites not kept from 4 databases. Nothing was removed." <<<"$RUN_OUT"
RUN_STATUS=0
(cd / && as_user /bin/sh "$W/aux/scripts/3.bat" --preview0) >"$W/aux/p0" 2>"$W/aux/p0err" ||
  RUN_STATUS=$?
check "--preview0 ends with 0 (got $RUN_STATUS)" test "$RUN_STATUS" -eq 0
records=$(tr '\0' '|' <"$W/aux/p0")
# Firefox: example.com and .example.com are one site, two cookies each.
check "--preview0 gives the kept site with its count" grep -qF "site-kept|4|example.com|" <<<"$records"
check "--preview0 gives a subdomain as kept" grep -qF "site-kept|2|shop.example.com|" <<<"$records"
check "--preview0 gives another site to remove" grep -qF "site|2|example.com.evil.net|" <<<"$records"
check "--preview0 holds nothing but records" python3 -c '
import sys
f = open(sys.argv[1], "rb").read().split(b"\0")
assert f[-1] == b"" and (len(f) - 1) % 3 == 0
assert all(f[i] in (b"site", b"site-kept") and f[i + 1].isdigit() for i in range(0, len(f) - 1, 3))
' "$W/aux/p0"
check "the previews change nothing" test "$(sums)" = "$before"

echo "# Kept sites: a run keeps them and nothing else"
run_script 3.bat
check "the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
want_ff=$(printf '%s\n' "${KEPT[@]}" ::1 | sort -u | tr '\n' ' ')
want_ch=$(printf '%s\n' "${KEPT[@]}" '[::1]' | sort -u | tr '\n' ' ')
want_p1=$(printf '%s\n' "${KEPT[@]}" | sort -u | tr '\n' ' ')
check "Firefox keeps the kept sites' cookies alone ($(hosts firefox "$FF/cookies.sqlite"))" \
  test "$(hosts firefox "$FF/cookies.sqlite")" = "$want_ff"
check "Chromium's Network/Cookies too ($(hosts chromium "$CH/Default/Network/Cookies"))" \
  test "$(hosts chromium "$CH/Default/Network/Cookies")" = "$want_ch"
check "another profile's Cookies too" test "$(hosts chromium "$CH/Profile 1/Cookies")" = "$want_p1"
check "Extension Cookies loses every other site's" test -z "$(hosts chromium "$CH/Default/Extension Cookies")"
for file in "$FF/cookies.sqlite" "$CH/Default/Network/Cookies" "$CH/Profile 1/Cookies"; do
  check "${file#"$H"/} passes the integrity check" test "$("${DB[@]}" check "$file")" = ok
done
check "the database keeps its mode and owner" test "$(stat -c '%a %u' "$FF/cookies.sqlite")" = "600 $U"
check "the old journal goes with the old database" test ! -e "$CH/Profile 1/Cookies-journal"
check "no copy is left behind" test -z "$(find "$H" -name '*.purgely-*')"
check "its summary counts the databases it changed" grep -qF "Removed the cookies of the sites not kept from 4 databases." <<<"$RUN_OUT"
check "it says how many it removed" grep -qF "removed $((2 * ${#GONE[@]})) cookies of the sites not kept from $FF/cookies.sqlite" <<<"$RUN_OUT"

echo "# A log of the browser's (-wal) is folded into the copy and goes with the old database"
FF_MAKE=wal build_home firefox -- site:example.com
check "the log holds cookies" test -s "$FF/cookies.sqlite-wal"
run_script 3.bat
check "the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "the old log is gone" test ! -e "$FF/cookies.sqlite-wal"
check "the cookies written to the log alone are kept too" \
  test "$("${DB[@]}" hosts firefox "$FF/cookies.sqlite" | grep -c 'example.com$')" -eq 8

echo "# A journal left by a crash is played back into the copy and goes with the old database"
build_home firefox -- site:example.com
mkdir -p "$CH/Default"
echo '{}' >"$CH/Default/Preferences"
"${DB[@]}" hot chromium "$CH/Default/Cookies" "${KEPT[@]}" "${GONE[@]}"
chown -R "$U:$U" "$CH"
cp "$CH/Default/Cookies" "$W/aux/alone.db"
check "without its journal the database is damaged" \
  test "$("${DB[@]}" check "$W/aux/alone.db" 2>/dev/null)" != ok
run_script 3.bat
check "the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "the old journal is gone" test ! -e "$CH/Default/Cookies-journal"
check "the database passes the integrity check" test "$("${DB[@]}" check "$CH/Default/Cookies")" = ok
want=$(printf '%s\n' "${KEPT[@]}" | grep 'example\.com$' | sort -u | tr '\n' ' ')
check "every kept cookie is there, as before the crash ($(hosts chromium "$CH/Default/Cookies"))" \
  test "$(hosts chromium "$CH/Default/Cookies")" = "$want"

echo "# Without kept sites the item removes the databases, as it always did"
build_home all -- /not/a/site
run_script 3.bat
check "the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "Firefox's database is removed" test ! -e "$FF/cookies.sqlite"
check "Chromium's are removed" test ! -e "$CH/Default/Network/Cookies" -a ! -e "$CH/Profile 1/Cookies"

echo "# Each failure leaves the database as it was"
# break_NAME: makes the failure of row NAME in a fresh home; the words after
# the row's name are what the message says.
break_locked() {
  mkfifo "$W/aux/hold"
  "${DB[@]}" hold "$FF/cookies.sqlite" <"$W/aux/hold" >"$W/aux/held" &
  T_PIDS+=($!)
  exec 7>"$W/aux/hold"
  until grep -q held "$W/aux/held" 2>/dev/null; do read -r -t 0.05 <&7 2>/dev/null || true; done
}
unbreak_locked() {
  exec 7>&-
  wait "${T_PIDS[-1]}" 2>/dev/null
  rm -f "$W/aux/hold" "$W/aux/held"
}
break_readonly() { chmod 444 "$FF/cookies.sqlite"; }
break_link() {
  mv "$FF/cookies.sqlite" "$H/elsewhere.sqlite"
  ln -s "$H/elsewhere.sqlite" "$FF/cookies.sqlite"
  chown -h "$U:$U" "$FF/cookies.sqlite"
}
break_damaged() {
  # Over the head of the second page, which every database has.
  printf 'this page is damaged %.0s' {1..40} |
    dd of="$FF/cookies.sqlite" bs=1 seek=4096 conv=notrunc status=none
}
break_nocookietable() {
  rm "$FF/cookies.sqlite"
  sqlite3 "$FF/cookies.sqlite" 'CREATE TABLE moz_hosts (id INTEGER PRIMARY KEY, host TEXT);'
  chown "$U:$U" "$FF/cookies.sqlite"
}
break_oldschema() {
  rm "$FF/cookies.sqlite"
  sqlite3 "$FF/cookies.sqlite" 'CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, baseDomain TEXT,
    name TEXT, value TEXT, domain TEXT, path TEXT); INSERT INTO moz_cookies VALUES (1, "a", "b", "c", "d", "/");'
  chown "$U:$U" "$FF/cookies.sqlite"
}
break_zerobytes() { : >"$FF/cookies.sqlite"; }
break_otheruser() { chown "$OTHER:$OTHER" "$FF/cookies.sqlite"; }
break_fsize() { RUN_LIMIT=(prlimit --fsize=$(($(stat -c %s "$FF/cookies.sqlite") / 2))); }
break_diskfull() {
  local size
  size=$(stat -c %s "$FF/cookies.sqlite")
  mv "$FF" "$W/aux/profile"
  mkdir "$FF"
  # Room for the database and its profile, not for a copy of it.
  mount -t tmpfs -o "size=$((size + size / 2)),uid=$U,gid=$U,mode=0755" purgely-full "$FF"
  cp -a "$W/aux/profile/." "$FF/"
  rm -rf "$W/aux/profile"
}
unbreak_diskfull() { umount "$FF"; }
break_nosqlite() {
  : >"$W/aux/not-sqlite3"
  mount --bind "$W/aux/not-sqlite3" "$(command -v sqlite3)"
}
unbreak_nosqlite() { umount "$(command -v sqlite3)"; }

ROWS=(
  "locked|is in use"
  "readonly|is read-only"
  "link|is a symbolic link"
  "damaged|damaged"
  "nocookietable|is not one this script knows"
  "oldschema|is not one this script knows"
  "zerobytes|is empty"
  "otheruser|is not owned by you"
  "fsize|could not be copied"
  "diskfull|could not be copied"
  "nosqlite|sqlite3, which is missing"
)
for row in "${ROWS[@]}"; do
  name=${row%%|*}
  says=${row#*|}
  build_home firefox -- site:example.com
  RUN_LIMIT=()
  "break_$name"
  before=$(sums)
  RUN_STATUS=0
  (cd / && as_user "${RUN_LIMIT[@]}" /bin/sh "$W/aux/scripts/3.bat") >"$W/aux/out" 2>"$W/aux/err" ||
    RUN_STATUS=$?
  RUN_ERR=$(cat "$W/aux/err")
  after=$(sums)
  ! declare -F "unbreak_$name" >/dev/null || "unbreak_$name"
  check "$name: the run ends with 1 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 1
  check "$name: every file stays byte for byte as it was" test "$after" = "$before"
  if [ "$name" = nosqlite ]; then
    check "$name: it says why ($RUN_ERR)" grep -qF "$says" <<<"$RUN_ERR"
  else
    check "$name: it names the database ($RUN_ERR)" \
      grep -qF "left the cookies in $FF/cookies.sqlite as they are: " <<<"$RUN_ERR"
    check "$name: it says why ($RUN_ERR)" grep -qF "$says" <<<"$RUN_ERR"
  fi
done

echo "# A browser that starts while the copy is edited keeps its database and its cookies"
# SQLite's shell, first on the script's search path, writes a cookie into
# the original as a browser would, just before the copy is changed.
build_home firefox -- site:example.com
cat >"$W/aux/bin/sqlite3" <<EOF
#!/bin/sh
case "\$*" in
  *"DELETE FROM"*) python3 "$W/aux/cookiedb.py" add firefox "$FF/cookies.sqlite" browser.example ;;
esac
exec $(command -v sqlite3) "\$@"
EOF
chmod 755 "$W/aux/bin/sqlite3"
hosts_before=$("${DB[@]}" hosts firefox "$FF/cookies.sqlite" | wc -l)
run_script 3.bat
rm "$W/aux/bin/sqlite3"
check "the run ends with 1 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 1
check "it says the database changed ($RUN_ERR)" grep -qF "changed while it was copied" <<<"$RUN_ERR"
check "the database holds every cookie and the browser's new one" \
  test "$("${DB[@]}" hosts firefox "$FF/cookies.sqlite" | wc -l)" -eq $((hosts_before + 1))
check "no copy is left behind" test -z "$(find "$H" -name '*.purgely-*')"

echo "# A browser that takes the database's lock once the copy is edited keeps it"
# SQLite's shell edits the copy, then lets a process of the test's take a
# POSIX lock on the original, as a browser started meanwhile would: only the
# helper's last look, just before the rename, can see it.
build_home firefox -- site:example.com
mkfifo "$W/aux/go" "$W/aux/locked"
chmod 666 "$W/aux/go" "$W/aux/locked"
exec 7<>"$W/aux/go"
python3 -c '
import fcntl, sys
sys.stdin.readline()
with open(sys.argv[1], "rb") as f:
    fcntl.lockf(f, fcntl.LOCK_SH)
    print("held", flush=True)
    sys.stdin.read()
' "$FF/cookies.sqlite" <"$W/aux/go" >"$W/aux/locked" 7>&- &
holder=$!
cat >"$W/aux/bin/sqlite3" <<EOF
#!/bin/sh
case "\$*" in
  *"DELETE FROM"*)
    $(command -v sqlite3) "\$@" || exit
    printf 'go\n' >"$W/aux/go"
    read -r _ <"$W/aux/locked"
    exit 0
    ;;
esac
exec $(command -v sqlite3) "\$@"
EOF
chmod 755 "$W/aux/bin/sqlite3"
before=$(sums)
run_script 3.bat
rm "$W/aux/bin/sqlite3"
exec 7>&-
wait "$holder"
rm -f "$W/aux/go" "$W/aux/locked"
check "the run ends with 1 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 1
check "it names the process that holds it ($RUN_ERR)" \
  grep -qF "left the cookies in $FF/cookies.sqlite as they are: it is in use (process $holder)" <<<"$RUN_ERR"
check "every file stays byte for byte as it was" test "$(sums)" = "$before"

finish
