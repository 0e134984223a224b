#!/bin/sh
# Checks by hand, with a real Firefox and a real Chromium, that 3.bat keeps
# exactly the kept sites' cookies and that the browsers send them again.
# Not part of the test suite: it needs the browsers installed (firefox-esr or
# firefox, chromium), sqlite3 and python3, and takes a minute or two.
#
#   scripts/check-real-browsers.sh [FOLDER-OF-3.bat]    (default build/run)
#
# Run it as an ordinary user whose own browsers are closed (3.bat leaves a
# running browser of the same user alone), or as a user made for it. It works
# in a temporary HOME: the user's own profiles are never read or changed.
#
# What it does: local sites on 127.0.0.1, .2, .3, localhost and the names
# shop.test, www.shop.test, notshop.test, other.test, www.other.test (mapped
# to 127.0.0.1 inside the browsers) set persistent cookies, two of them for
# their parent domain (Domain=shop.test, Domain=other.test). Each browser,
# in a fresh profile where 3.bat looks for it, visits every site and is
# closed cleanly; the script checks the databases hold every cookie, keeps
# site:127.0.0.2 and site:shop.test, runs 3.bat, checks with sqlite3 that
# exactly those sites' cookies are left, starts each browser again against
# sites that set no cookies, and checks that only the kept sites received
# their old cookies. Exit status 0 when every check holds.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
run=${1:-$here/../build/run}
[ -f "$run/3.bat" ] || {
  echo "no 3.bat in $run (build the project or name its folder)" >&2
  exit 2
}
run=$(cd "$run" && pwd)
if [ "$(id -u)" = 0 ]; then
  echo "run this as an ordinary user: the clean-up scripts refuse root" >&2
  exit 2
fi
firefox=$(command -v firefox-esr || command -v firefox || true)
chromium=$(command -v chromium || command -v chromium-browser || true)
for tool in "$firefox" "$chromium" "$(command -v sqlite3 || true)" "$(command -v python3 || true)"; do
  [ -n "$tool" ] || {
    echo "needs firefox-esr (or firefox), chromium, sqlite3 and python3" >&2
    exit 2
  }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/real-browsers.XXXXXX")
server=
ffpid=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -z "$ffpid" ] || kill "$ffpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
HOME=$work/home
XDG_CONFIG_HOME=$HOME/.config
XDG_CACHE_HOME=$HOME/.cache
XDG_DATA_HOME=$HOME/.local/share
export HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
mkdir -p "$XDG_CONFIG_HOME/Kestrolan" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
log=$work/sites.log
failures=0

say() { printf '%s\n' "$*"; }
fail() {
  say "FAIL: $*"
  failures=$((failures + 1))
}

# Starts the sites for a phase (one named "set-..." sets cookies, others none).
start_sites() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -f "$work/port"
  python3 "$here/real-browsers.py" serve "$log" "$work/port" "$1" &
  server=$!
  i=0
  until [ -f "$work/port" ]; do
    i=$((i + 1))
    [ "$i" -lt 100 ] || {
      echo "the local sites did not start" >&2
      exit 1
    }
    sleep 0.1
  done
  port=$(cat "$work/port")
  urls=
  for host in 127.0.0.1 127.0.0.2 127.0.0.3 localhost shop.test www.shop.test \
    notshop.test other.test www.other.test; do
    urls="$urls http://$host:$port/"
  done
}

# --- Firefox: a profile listed in profiles.ini, as 3.bat finds them.
ffroot=$HOME/.mozilla/firefox
ffprofile=$ffroot/check.default
mkdir -p "$ffprofile"
printf '[Profile0]\nName=check\nIsRelative=1\nPath=check.default\nDefault=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n' \
  >"$ffroot/profiles.ini"
marionette=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
# The names resolve to 127.0.0.1; nothing tries https first or calls home.
cat >"$ffprofile/user.js" <<EOF
user_pref("marionette.port", $marionette);
user_pref("network.dns.localDomains", "shop.test,www.shop.test,notshop.test,other.test,www.other.test");
user_pref("dom.security.https_first", false);
user_pref("dom.security.https_only_mode", false);
user_pref("network.proxy.type", 0);
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.page", 0);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("browser.safebrowsing.update.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
EOF

firefox_visit() {
  MOZ_HEADLESS=1 "$firefox" --headless --no-remote --marionette -profile "$ffprofile" \
    about:blank >"$work/firefox.out" 2>&1 &
  ffpid=$!
  # shellcheck disable=SC2086 # the list of pages
  if ! python3 "$here/real-browsers.py" firefox "$marionette" $urls; then
    fail "Firefox did not visit the sites (see below)"
    kill "$ffpid" 2>/dev/null || true
  fi
  wait "$ffpid" || fail "Firefox ended with status $?"
  ffpid=
}

# --- Chromium: the Default profile of ~/.config/chromium. Each page is one
# start of the browser, which exits cleanly and writes its cookies out.
# CHECK_CHROMIUM_FLAGS adds flags (--no-sandbox where the sandbox cannot run).
chrome_data=$XDG_CONFIG_HOME/chromium
chromium_visit() {
  for url in $urls; do
    # shellcheck disable=SC2086 # the added flags, split
    "$chromium" --headless --no-first-run --no-default-browser-check \
      --password-store=basic --disable-features=HttpsUpgrades,HttpsFirstBalancedModeAutoEnable \
      ${CHECK_CHROMIUM_FLAGS:-} \
      --host-resolver-rules="MAP *.test 127.0.0.1" --user-data-dir="$chrome_data" \
      --dump-dom "$url" >>"$work/chromium.out" 2>&1 ||
      fail "Chromium did not load $url (status $?)"
  done
}

chromium_db() {
  for db in "$chrome_data/Default/Network/Cookies" "$chrome_data/Default/Cookies"; do
    [ -f "$db" ] && {
      say "$db"
      return 0
    }
  done
  say "$chrome_data/Default/Network/Cookies"
}

# The cookies of a database as sorted "host name" lines.
cookies_of() {
  case $1 in
    firefox) sqlite3 -readonly "$ffprofile/cookies.sqlite" 'SELECT host, name FROM moz_cookies' ;;
    chromium) sqlite3 -readonly "$(chromium_db)" 'SELECT host_key, name FROM cookies' ;;
  esac | tr '|' ' ' | LC_ALL=C sort
}

db_of() {
  case $1 in
    firefox) say "$ffprofile/cookies.sqlite" ;;
    chromium) chromium_db ;;
  esac
}

# The database and what lies beside it (a log or journal 3.bat must fold in).
files_of() {
  db=$(db_of "$1")
  for f in "$db" "$db-wal" "$db-shm" "$db-journal"; do
    [ ! -e "$f" ] || say "  $(stat -c '%A %U %s' "$f") ${f##*/}"
  done
}

columns_of() {
  case $1 in
    firefox) sqlite3 -readonly "$ffprofile/cookies.sqlite" "SELECT group_concat(name, ',') FROM pragma_table_info('moz_cookies')" ;;
    chromium) sqlite3 -readonly "$(chromium_db)" "SELECT group_concat(name, ',') FROM pragma_table_info('cookies')" ;;
  esac
}

expect() {
  if [ "$2" = "$3" ]; then
    say "ok: $1"
  else
    fail "$1"
    say "  expected:"
    printf '%s\n' "$2" | sed 's/^/    /'
    say "  found:"
    printf '%s\n' "$3" | sed 's/^/    /'
  fi
}

all_cookies=$(LC_ALL=C sort <<'EOF'
127.0.0.1 ip1
127.0.0.2 ip2
127.0.0.3 ip3
localhost lh
shop.test shop
www.shop.test www
.shop.test dom
notshop.test notshop
other.test other
www.other.test wother
.other.test odom
EOF
)
kept_cookies=$(LC_ALL=C sort <<'EOF'
127.0.0.2 ip2
shop.test shop
www.shop.test www
.shop.test dom
EOF
)
sent_again='127.0.0.1 -
127.0.0.2 ip2=old-ip2
127.0.0.3 -
localhost -
shop.test dom=old-dom shop=old-shop
www.shop.test dom=old-dom www=old-www
notshop.test -
other.test -
www.other.test -'

say "Firefox: $("$firefox" --version 2>/dev/null || echo '?')"
say "Chromium: $("$chromium" --version 2>/dev/null || echo '?')"
say "SQLite: $(sqlite3 --version | cut -d' ' -f1)"

start_sites set-firefox
say "sites on port $port"
firefox_visit
start_sites set-chromium
chromium_visit
for b in firefox chromium; do
  say "$b: $(db_of "$b")"
  files_of "$b"
  say "  cookie table columns: $(columns_of "$b")"
  expect "$b stored every site's cookies" "$all_cookies" "$(cookies_of "$b")"
done
say "Chromium's value encodings: $(sqlite3 -readonly "$(chromium_db)" \
  "SELECT group_concat(DISTINCT CASE WHEN value != '' THEN 'plain' ELSE substr(CAST(encrypted_value AS TEXT), 1, 3) END) FROM cookies")"

printf 'site:127.0.0.2\nsite:shop.test\n' >"$XDG_CONFIG_HOME/Kestrolan/Purgely.keep"
say "--- 3.bat --preview"
sh "$run/3.bat" --preview || say "(status $?)"
say "--- 3.bat"
status=0
sh "$run/3.bat" || status=$?
[ "$status" = 0 ] || fail "3.bat ended with status $status"
for b in firefox chromium; do
  say "$b after 3.bat:"
  files_of "$b"
  expect "$b's database passes its integrity check" ok \
    "$(sqlite3 -readonly "$(db_of "$b")" 'PRAGMA integrity_check')"
  expect "$b kept exactly the kept sites' cookies" "$kept_cookies" "$(cookies_of "$b")"
done

start_sites again-firefox
firefox_visit
expect "Firefox sent the kept cookies again, and only those" "$sent_again" \
  "$(python3 "$here/real-browsers.py" received "$log" again-firefox)"
start_sites again-chromium
chromium_visit
expect "Chromium sent the kept cookies again, and only those" "$sent_again" \
  "$(python3 "$here/real-browsers.py" received "$log" again-chromium)"

if [ "$failures" -ne 0 ]; then
  say "--- Firefox said:"
  tail -n 20 "$work/firefox.out"
  say "--- Chromium said:"
  tail -n 20 "$work/chromium.out" 2>/dev/null || true
  say "$failures check(s) failed"
  exit 1
fi
say "all checks held"
