#!/bin/sh
# purgely-script-contract: 1
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Microsoft Internet Explorer Cache": the caches of Microsoft Edge and
# the rest of its Chromium family, for the user who runs it.
set -eu
# The messages are in the user's language; all else runs in the C locale.
PURGE_USER_LC_ALL=${LC_ALL-}
LC_ALL=C
export LC_ALL

PURGE_TITLE="Chromium browser caches"
PURGE_HELP="Empties the caches of Microsoft Edge and the rest of the Chromium family
(Chromium, Google Chrome stable, beta and unstable, Brave, Vivaldi, Opera, with
their snap and flatpak places) for you. In each user-data folder
(~/.config/chromium and the like): ShaderCache, GrShaderCache, GraphiteDawnCache,
GPUPersistentCache, component_crx_cache, extensions_crx_cache; in every profile
(Default, Profile N, or Opera's folder itself; a profile holds Preferences):
Cache, Code Cache, GPUCache, DawnCache, DawnGraphiteCache, DawnWebGPUCache,
Service Worker/CacheStorage, Service Worker/ScriptCache, Shared Dictionary/cache;
and the same folders in the browser's cache folder (~/.cache/chromium and the
like). Bookmarks, history, logins, cookies,
preferences and site data are never touched. A browser that is running is left
alone (exit status 75)."

case $0 in
  */*) PURGE_DIR=${0%/*} ;;
  *) PURGE_DIR=. ;;
esac
# shellcheck source=purgely-lib.sh
. "$PURGE_DIR/purgely-lib.sh"
purge_start "$@"

TOP_CACHES="ShaderCache GrShaderCache GraphiteDawnCache GPUPersistentCache component_crx_cache extensions_crx_cache"
PROFILE_CACHES="Cache|Code Cache|GPUCache|DawnCache|DawnGraphiteCache|DawnWebGPUCache|Service Worker/CacheStorage|Service Worker/ScriptCache|Shared Dictionary/cache"

clean_profile() {
  rest=$PROFILE_CACHES
  while [ -n "$rest" ]; do
    name=${rest%%|*}
    case $rest in
      *'|'*) rest=${rest#*|} ;;
      *) rest= ;;
    esac
    purge_contents "$1/$name"
  done
}

# $2 "any" for a cache folder, whose profile folders hold no Preferences.
clean_folder() {
  [ -d "$1" ] || return 0
  for name in $TOP_CACHES; do
    purge_contents "$1/$name"
  done
  purge_chromium_profiles clean_profile "$1" "${2:-}"
}

clean_place() {
  [ -d "$3" ] || [ -d "$4" ] || return 0
  # shellcheck disable=SC2086 # a list of process names
  if purge_process_running $2 || purge_chromium_locked "$3/SingletonLock"; then
    purge_browser_busy "$1" "$(purge_t "its caches are")"
    return 0
  fi
  clean_folder "$3"
  clean_folder "$4" any
}

purge_each_chromium clean_place
purge_finish
