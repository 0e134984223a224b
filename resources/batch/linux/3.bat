#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Internet Browser Cookies": the cookies of both browser families, for
# the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Browser cookies"
PURGE_HELP="Removes the cookies of your browsers: in every profile of the Mozilla family
(Firefox, LibreWolf, Waterfox, Pale Moon, SeaMonkey; profiles found through
profiles.ini) cookies.sqlite with its -wal, -shm and -journal files; in every
profile of the Chromium family (Chromium, Google Chrome, Brave, Vivaldi, Opera,
Microsoft Edge; a profile holds Preferences) Cookies, Network/Cookies and Extension Cookies with their
-journal files. Nothing else of a profile is touched: bookmarks, history,
logins, preferences and other site data stay. A browser that is running is
left alone (exit status 75): it would write its cookies back.

Sites you keep stay signed in: a line site:NAME of the keep list (site:example.com,
site:192.168.1.10, site:::1) keeps the cookies of that site and of its subdomains.
While sites are kept the cookie databases stay: the cookies of every other site
are deleted from them, through a checked copy that takes the database's place
(SQLite's shell sqlite3 does it; without it that browser's cookies stay, exit
status 1). The previews list each site with its cookies."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

mozilla_profile() {
  purge_firefox_profile "$1" || return 0
  if purge_posix_locked "$1/.parentlock"; then
    # shellcheck disable=SC2034 # named in the message
    profile=$1
    purge_browser_busy "$BROWSER" "$(purge_t "the cookies of profile \$profile are")"
    return 0
  fi
  # With kept sites the database stays and loses the other sites' cookies.
  # Without, a preview still lists its sites, so that one may be kept; a
  # database that cannot be read is then only not listed.
  if purge_sites_kept; then
    purge_cookie_store "$1" cookies.sqlite mozilla
    return 0
  fi
  [ "$PURGE_MODE" = run ] || purge_cookie_store "$1" cookies.sqlite mozilla quiet
  purge_named "$1" cookies.sqlite cookies.sqlite-wal cookies.sqlite-shm cookies.sqlite-journal
}

mozilla_place() {
  [ -d "$3" ] || return 0
  BROWSER=$1
  # shellcheck disable=SC2086 # a list of process names
  if purge_process_running $2; then
    purge_browser_busy "$1" "$(purge_t "its cookies are")"
    return 0
  fi
  if purge_sites_kept && ! purge_sites_usable "$1"; then
    return 0
  fi
  purge_mozilla_profiles "$3"
  purge_each_line mozilla_profile "$PURGE_PROFILES"
}

chromium_profile() {
  for chromium_db in Cookies Network/Cookies "Extension Cookies"; do
    if purge_sites_kept; then
      purge_cookie_store "$1" "$chromium_db" chromium
    elif [ "$PURGE_MODE" != run ]; then
      purge_cookie_store "$1" "$chromium_db" chromium quiet
    fi
  done
  purge_sites_kept && return 0
  purge_named "$1" Cookies Cookies-journal Network/Cookies Network/Cookies-journal \
    "Extension Cookies" "Extension Cookies-journal"
}

chromium_place() {
  [ -d "$3" ] || return 0
  # shellcheck disable=SC2086 # a list of process names
  if purge_process_running $2 || purge_chromium_locked "$3/SingletonLock"; then
    purge_browser_busy "$1" "$(purge_t "its cookies are")"
    return 0
  fi
  if purge_sites_kept && ! purge_sites_usable "$1"; then
    return 0
  fi
  purge_chromium_profiles chromium_profile "$3"
}

purge_each_mozilla mozilla_place
purge_each_chromium chromium_place
purge_finish
