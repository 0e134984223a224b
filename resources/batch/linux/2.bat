#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Netscape Navigator Cache": the caches of Navigator's descendants, the
# Mozilla family of browsers, for the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Mozilla browser caches"
PURGE_HELP="Empties the caches of the Mozilla family of browsers (Firefox, also ESR,
Nightly, snap and flatpak; LibreWolf, Waterfox, Pale Moon, SeaMonkey) for you:
the cache2, startupCache and thumbnails folders of every profile, in the
profile's cache folder (~/.cache/mozilla/firefox/PROFILE/ and the like) and in
the profile itself. Profiles are found through profiles.ini in ~/.mozilla/firefox
and \$XDG_CONFIG_HOME/mozilla/firefox; a profile holds prefs.js or times.json. Bookmarks, history, logins, cookies,
preferences and site data are never touched. A browser that is running is left
alone (exit status 75)."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

CACHE_FOLDERS="cache2 startupCache thumbnails"
LOCKED=$PURGE_NL
RUNNING=$PURGE_NL

# A browser that runs keeps every cache; a profile in use keeps its own and
# its cache folder's. Both are noted before anything is cleaned, as two
# profile roots share one cache root.
note_use() {
  [ -d "$3" ] || [ -d "$4" ] || return 0
  # shellcheck disable=SC2086 # a list of process names
  if purge_process_running $2; then
    RUNNING="$RUNNING$1$PURGE_NL"
    purge_browser_busy "$1" "$(purge_t "its caches are")"
    return 0
  fi
  purge_mozilla_profiles "$3"
  profiles=$PURGE_PROFILES
  while IFS= read -r profile; do
    [ -n "$profile" ] || continue
    purge_firefox_profile "$profile" || continue
    if purge_posix_locked "$profile/.parentlock"; then
      LOCKED="$LOCKED$profile$PURGE_NL$4/${profile##*/}$PURGE_NL"
      purge_browser_busy "$1" "$(purge_t "the caches of profile \$profile are")"
    fi
  done <<LIST
$profiles
LIST
}

is_locked() {
  case $LOCKED in
    *"$PURGE_NL$1$PURGE_NL"*) return 0 ;;
  esac
  return 1
}

clean_cache_folders() {
  is_locked "$1" && return 0
  for name in $CACHE_FOLDERS; do
    purge_contents "$1/$name"
  done
}

clean_place() {
  [ -d "$3" ] || [ -d "$4" ] || return 0
  case $RUNNING in
    *"$PURGE_NL$1$PURGE_NL"*) return 0 ;;
  esac
  for cache in "$4"/*/; do
    cache=${cache%/}
    if [ -d "$cache" ]; then
      clean_cache_folders "$cache"
    fi
  done
  purge_mozilla_profiles "$3"
  profiles=$PURGE_PROFILES
  while IFS= read -r profile; do
    [ -n "$profile" ] || continue
    if purge_firefox_profile "$profile"; then
      clean_cache_folders "$profile"
    fi
  done <<LIST
$profiles
LIST
}

purge_each_mozilla note_use
purge_each_mozilla clean_place
purge_finish
