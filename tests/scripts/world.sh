# shellcheck shell=bash
# A fake desktop user's world for the clean-up script tests, built in a
# temporary folder: a home with XDG folders, Firefox and Chromium profiles,
# a trash, recent-documents lists, temporary folders, and traps. Source it,
# then call world_setup SCRIPTS_DIR and world_build.
#
# A test runs as root (as CI does) in a mount namespace of its own, where the
# world's tmp and vartmp folders are mounted over /tmp and /var/tmp, so that
# the scripts clean the temporary folders they always clean and nothing of
# the machine's. The scripts refuse to run as root: they run under a user id
# of their own (no account needed) through setpriv, with the clock two days
# ahead (faketime shifts date and find alike), so that what the world made
# now counts as old. Without root or faketime the tests are skipped.
#
#   W/world    everything a script may touch; compared before and after
#   W/aux      the scripts, a fake notify-send and its log, helper programs

# Debian's own programs only: a version manager's python3 in the caller's
# PATH is a shell script that looks up the current folder by name, which the
# private /tmp may hide when the build folder lies below /tmp.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH

T_PASSED=0
T_FAILED=0
T_PIDS=()

# Ends a test that cannot run here; CTest shows it as skipped.
skip_test() {
  echo "skipped: $*"
  exit 77
}

# Runs the calling test again in a private mount namespace (call it first,
# with the test's arguments).
world_enter_namespace() {
  [ "${SCRIPTS_TEST_IN_NAMESPACE:-}" != yes ] || return 0
  [ "$(id -u)" -eq 0 ] ||
    skip_test "the tests give the scripts their own /tmp in a private mount namespace, which needs root"
  unshare --mount --propagation private true 2>/dev/null ||
    skip_test "no mount namespace can be made here"
  command -v faketime >/dev/null || skip_test "faketime is missing (scripts/setup.sh installs it)"
  SCRIPTS_TEST_IN_NAMESPACE=yes exec unshare --mount --propagation private bash "$0" "$@"
}

fail() {
  echo "FAIL: $*"
  T_FAILED=$((T_FAILED + 1))
}

pass() {
  T_PASSED=$((T_PASSED + 1))
}

# check DESCRIPTION COMMAND...: one assertion.
check() {
  local what=$1
  shift
  if "$@"; then pass; else fail "$what"; fi
}

world_cleanup() {
  local pid
  for pid in "${T_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  T_PIDS=()
  if [ -n "${W:-}" ] && [ -d "$W" ]; then
    # A test's mounts live in its own mount namespace; they go first, the
    # innermost first, so that nothing on them is left behind.
    awk -v w="$W/" 'substr($5, 1, length(w)) == w || $5 ~ "^/(var/)?tmp/" { print $5 }' /proc/self/mountinfo |
      sort -r | while IFS= read -r point; do
        umount "$(printf '%b' "$point")" 2>/dev/null
      done
    world_unbind_temp
    rm -rf --one-file-system "$W"
  fi
}

finish() {
  echo "$T_PASSED passed, $T_FAILED failed"
  [ "$T_FAILED" -eq 0 ]
}

world_setup() {
  SCRIPTS_SRC=$1
  for f in 1 2 3 4 5 6 7 8 9 10; do
    [ -f "$SCRIPTS_SRC/$f.bat" ] || { echo "no $f.bat in $SCRIPTS_SRC"; exit 1; }
  done
  # Never in /tmp or /var/tmp, which the world's own folders cover: in
  # SCRIPTS_TEST_BASE (the build folder), else /dev/shm, else a file system
  # mounted for it in this namespace.
  local base
  if [ -z "${SCRIPTS_TEST_BASE:-}" ] && [ ! -d /dev/shm ]; then
    mkdir -p /mnt && mount -t tmpfs -o mode=0755 purgely-world /mnt
  fi
  for base in ${SCRIPTS_TEST_BASE:+"$SCRIPTS_TEST_BASE"} /dev/shm /mnt; do
    case $base in /tmp | /tmp/* | /var/tmp | /var/tmp/*) continue ;; esac
    W=$(mktemp -d "$base/purgely-scripts.XXXXXX" 2>/dev/null) || continue
    chmod 755 "$W"
    if [ "$(id -u)" -ne 0 ] || setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$W"; then
      break
    fi
    echo "note: $base cannot be reached by another user"
    rmdir "$W"
    W=
  done
  [ -n "$W" ] || { echo "no folder for the world"; exit 1; }
  trap world_cleanup EXIT
  mkdir -p "$W/aux/bin" "$W/aux/scripts" "$W/aux/pids"
  cp "$SCRIPTS_SRC"/*.bat "$SCRIPTS_SRC"/purgely-lib.sh "$SCRIPTS_SRC"/purgely-sweep "$W/aux/scripts/"
  # A notify-send that records what it was asked to show.
  cat >"$W/aux/bin/notify-send" <<EOF
#!/bin/sh
printf '%s|' "\$@" >>"$W/aux/notify.log"
echo >>"$W/aux/notify.log"
EOF
  chmod 755 "$W/aux/bin/notify-send"
  : >"$W/aux/notify.log"
  AS_ROOT=yes
  # A user id that no other test running at the same time uses, so that
  # their fake browsers are not ours.
  U=${SCRIPTS_TEST_UID:-$((50000 + $$ % 10000))}
  OTHER=$((U + 500))
  chown "$U:$U" "$W/aux/notify.log" "$W/aux/pids"
  chmod -R a+rX "$W/aux"
  H=$W/world/home
  NOW=$(date +%s)
}

# The world's temporary folders over the real ones (after each build).
W_BOUND=no
world_bind_temp() {
  world_unbind_temp
  mount --bind "$W/world/tmp" /tmp && mount --bind "$W/world/vartmp" /var/tmp ||
    { echo "cannot mount the world's temporary folders"; exit 1; }
  W_BOUND=yes
}

world_unbind_temp() {
  [ "$W_BOUND" = yes ] || return 0
  umount /var/tmp && umount /tmp
  W_BOUND=no
}

# The environment a script runs in. A test may change these before a run.
user_env() {
  USER_ENV=(
    HOME="$H"
    PATH="$W/aux/bin:/usr/bin:/bin"
    XDG_CACHE_HOME="$H/.cache-xdg"
    XDG_CONFIG_HOME="$H/.config"
    XDG_DATA_HOME="$H/.local/share"
    TMPDIR="$H/tmp-own"
    DISPLAY=:99
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent
  )
}

# Runs a command as the test user with the user's environment, changed by
# the NAME=VALUE words in RUN_ENV (an empty value clears a variable).
RUN_ENV=()
as_user() {
  user_env
  setpriv --reuid="$U" --regid="$U" --clear-groups env -i "${USER_ENV[@]}" "${RUN_ENV[@]}" "$@"
}

# Runs a script as the user: RUN_OUT holds its standard output, RUN_ERR its
# messages, RUN_STATUS its exit status. Run from / (or RUN_DIR) so that no
# relative path can pass unnoticed, with the clock moved by RUN_CLOCK (two
# days ahead unless set; empty for the true time).
run_script() {
  local script=$1 clock=()
  shift
  [ -z "${RUN_CLOCK-+2d}" ] || clock=(faketime -f "${RUN_CLOCK-+2d}")
  RUN_STATUS=0
  (cd "${RUN_DIR:-/}" && as_user "${clock[@]}" /bin/sh "$W/aux/scripts/$script" "$@") >"$W/aux/out" 2>"$W/aux/err" ||
    RUN_STATUS=$?
  RUN_OUT=$(cat "$W/aux/out")
  RUN_ERR=$(cat "$W/aux/err")
}

# with_env NAME=VALUE... -- COMMAND: runs the command with RUN_ENV set so.
with_env() {
  RUN_ENV=()
  while [ "$1" != -- ]; do
    RUN_ENV+=("$1")
    shift
  done
  shift
  "$@"
  RUN_ENV=()
}

# The listed paths of a run (lines that begin with two spaces), size and all.
listing() {
  printf '%s\n' "$1" | grep -a '^  ' || true
}

# Only the paths of a listing, sorted.
listed_paths() {
  listing "$1" | sed 's/^ *[0-9.]* [A-Za-z]*  //' | LC_ALL=C sort
}

# Escapes a path as the scripts print it.
esc() {
  local p=${1//\\/\\\\}
  p=${p//$'\n'/\\n}
  p=${p//$'\t'/\\t}
  printf '%s' "$p"
}

# Every entry of the world, one line each: escaped path, type, mode, owner,
# and for what is not a folder its size, change time and link target. A file
# whose bytes changed has a new change time. The temporary folders show as
# the scripts see them, /tmp and /var/tmp.
manifest() {
  local path info
  find "$W/world" -mindepth 1 \( -type d -printf '%p\0d %m %U\0' \) -o \
    -printf '%p\0%y %m %U %s %C@ %l\0' |
    while IFS= read -r -d '' path && IFS= read -r -d '' info; do
      case $path in
        "$W/world/tmp" | "$W/world/tmp/"*) path=/tmp${path#"$W/world/tmp"} ;;
        "$W/world/vartmp" | "$W/world/vartmp/"*) path=/var/tmp${path#"$W/world/vartmp"} ;;
      esac
      path=${path//\\/\\\\}
      path=${path//$'\n'/\\n}
      path=${path//$'\t'/\\t}
      printf '%s\t%s\n' "$path" "$info"
    done | LC_ALL=C sort
}

# Checksums of what must never change: the victim folder and the bookmarks.
precious_sums() {
  (cd "$W/world" && find victim home -type f \( -path 'victim/*' -o -path 'home/Documents/*' -o -name places.sqlite \
    -o -name Bookmarks -o -name user-places.xbel -o -name bookmarks -o -name logins.json \) \
    -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}

# A manifest less the entries at the given paths (escaped, one a line; a
# folder given with its trailing slash).
manifest_without() {
  local manifest=$1 removed=$2
  awk -F '\t' 'NR == FNR { gone[$0] = 1; next }
    !($1 in gone) && !(($1 "/") in gone)' <(printf '%s\n' "$removed") <(printf '%s\n' "$manifest")
}

# --- building the world -----------------------------------------------------

mk() { # FILE [CONTENT]: a file with its folders
  mkdir -p "$(dirname "$1")"
  printf '%s' "${2:-data of $(basename "$1")}" >"$1"
}

old() { # make an entry look untouched for three days (its change time stays)
  touch -h -d "@$((NOW - 3 * 86400))" "$@"
}

young() { # modified after the tests' cut-off, a day and a half ahead
  touch -h -d "@$((NOW + 36 * 3600))" "$@"
}

world_build() {
  world_unbind_temp
  rm -rf "$W/world"
  mkdir -p "$W/world"
  local C=$H/.cache-xdg P F
  mkdir -p "$H"

  # What a link must never lead a script to: it belongs to the user too, so
  # only following a link could remove it.
  mk "$W/world/victim/precious.txt" "precious"
  mk "$W/world/victim/sub/deep.txt" "deep"
  mk "$W/world/victim/Cookies" "the victim's own file named like a cookie store"
  mk "$H/Documents/letter.odt" "a document, reached through a link named like a cache"

  # Firefox ESR, profiles under $XDG_CONFIG_HOME as Debian 12's current ESR
  # makes them, one more at an absolute path, and a legacy ~/.mozilla one.
  F=$H/.config/mozilla/firefox
  mkdir -p "$F"
  cat >"$F/profiles.ini" <<EOF
[Profile1]
Name=default
IsRelative=0
Path=$H/Profiles/elsewhere.default

[Profile0]
Name=default-esr
IsRelative=1
Path=abcd1234.default-esr
Default=1

[General]
StartWithLastProfile=1
Version=2

[Install3B6073811A6ABF12]
Default=abcd1234.default-esr
Locked=1
EOF
  for P in "$F/abcd1234.default-esr" "$H/Profiles/elsewhere.default" \
    "$H/.mozilla/firefox/legacy01.default-release"; do
    mk "$P/places.sqlite" "bookmarks and history of $P"
    mk "$P/places.sqlite-wal"
    mk "$P/favicons.sqlite"
    mk "$P/cookies.sqlite" "cookies of $P"
    mk "$P/prefs.js"
    mk "$P/logins.json" "logins of $P"
    mk "$P/key4.db"
    mk "$P/storage/default/https+++example.org/ls/data.sqlite"
    mk "$P/bookmarkbackups/bookmarks-2026-01-01.jsonlz4"
    # A lock left by a crash: its process is long gone.
    ln -s "127.0.0.1:+999999999" "$P/lock"
  done
  mk "$F/abcd1234.default-esr/cookies.sqlite-wal"
  mk "$F/abcd1234.default-esr/cookies.sqlite-shm"
  mk "$H/.mozilla/firefox/legacy01.default-release/cookies.sqlite-journal"
  # A profile kept outside the cache root has its cache inside it.
  mk "$H/Profiles/elsewhere.default/cache2/entries/E1"
  mk "$H/Profiles/elsewhere.default/startupCache/startupCache.8.little"
  ln -s "$H/Documents" "$H/Profiles/elsewhere.default/thumbnails"
  # Written on Windows: each line ends in CR LF.
  printf '%s\r\n' '[Profile0]' 'Name=default-release' 'IsRelative=1' \
    'Path=legacy01.default-release' >"$H/.mozilla/firefox/profiles.ini"
  P=$C/mozilla/firefox/abcd1234.default-esr
  mk "$P/cache2/entries/81C2DBFA9D99F6A0AB3B77C0213CCAC6162E9489"
  mk "$P/cache2/entries/98AED27BFC19FE761C3316CDFC85365C691E7841"
  mkdir -p "$P/cache2/doomed"
  mk "$P/cache2/entries/-rf" "a name that looks like an option"
  mk "$P/cache2/--preview" "another"
  mk "$P/cache2/entries/line"$'\n'"break" "a name with a line break"
  mk "$P/startupCache/startupCache.8.little"
  mk "$P/startupCache/webext.sc.lz4"
  mk "$P/thumbnails/4f1a.png"
  mk "$P/safebrowsing/google4/goog-phish-proto.vlpset" "kept: not a cache of pages"
  ln -s "$W/world/victim/precious.txt" "$P/cache2/entries/file-link"
  ln -s "$W/world/victim" "$P/cache2/folder-link"
  # The legacy profile's cache folder is a link out of the home folder.
  mkdir -p "$C/mozilla/firefox/legacy01.default-release"
  ln -s "$W/world/victim" "$C/mozilla/firefox/legacy01.default-release/cache2"
  # ~/.cache is not the cache folder while XDG_CACHE_HOME names another.
  mk "$H/.cache/mozilla/firefox/abcd1234.default-esr/cache2/entries/not-in-xdg-cache"
  # The snap's own places.
  P=$H/snap/firefox/common
  mkdir -p "$P/.mozilla/firefox"
  printf '[Profile0]\nName=default\nIsRelative=1\nPath=snap0001.default\n' \
    >"$P/.mozilla/firefox/profiles.ini"
  mk "$P/.mozilla/firefox/snap0001.default/places.sqlite" "snap bookmarks"
  mk "$P/.mozilla/firefox/snap0001.default/times.json" '{"created":1}' 
  mk "$P/.mozilla/firefox/snap0001.default/cookies.sqlite" "snap cookies"
  mk "$P/.cache/mozilla/firefox/snap0001.default/cache2/entries/S1"

  # Chromium: user data in $XDG_CONFIG_HOME, caches in $XDG_CACHE_HOME.
  P=$H/.config/chromium
  mk "$P/Local State" '{"profile":{}}'
  mk "$P/ShaderCache/data_0"
  mk "$P/GrShaderCache/data_1"
  mk "$P/GraphiteDawnCache/data_2"
  mk "$P/component_crx_cache/abc_1.crx3"
  mk "$P/extensions_crx_cache/def_2.crx"
  mk "$P/Safe Browsing/UrlSoceng.store.4_1" "kept"
  ln -s "$(uname -n)-999999999" "$P/SingletonLock"
  for F in "$P/Default" "$P/Profile 1" "$P/Profile 2"; do
    mk "$F/Bookmarks" "{\"roots\":\"bookmarks of $F\"}"
    mk "$F/History" "history of $F"
    mk "$F/Login Data" "logins of $F"
    mk "$F/Preferences" "{}"
    mk "$F/Cookies" "cookies of $F"
    mk "$F/Cookies-journal"
    mk "$F/GPUCache/data_0"
    mk "$F/DawnCache/data_0"
    mk "$F/Local Storage/leveldb/000003.log" "site data, kept"
  done
  mk "$P/Default/Extension Cookies"
  mk "$P/Default/Network/Cookies" "network cookies"
  mk "$P/Default/Network/Cookies-journal"
  mk "$P/Default/Network/TransportSecurity" "kept"
  mk "$P/Default/Code Cache/js/index"
  mk "$P/Default/Cache/Cache_Data/f_000001"
  mkdir -p "$P/Profile 1/Network"
  mk "$P/Profile 1/Network/Cookies" "network cookies 1"
  # Profile 2's Network folder is a link to the victim, which holds a file
  # named Cookies.
  ln -s "$W/world/victim" "$P/Profile 2/Network"
  P=$C/chromium
  mk "$P/Default/Cache/Cache_Data/index"
  mk "$P/Default/Cache/Cache_Data/data_0"
  mk "$P/Default/Code Cache/js/index-dir/the-real-index"
  mk "$P/Default/Code Cache/wasm/index"
  mk "$P/Profile 1/Cache/Cache_Data/f_000002"
  # Google Chrome, stable.
  mk "$H/.config/google-chrome/Default/Bookmarks" '{"roots":"chrome bookmarks"}'
  mk "$H/.config/google-chrome/Default/Preferences" "{}"
  # A folder named like a profile that holds no Preferences is none.
  mk "$H/.config/google-chrome/Profile 9/Cookies" "not a profile's"
  mk "$H/.config/google-chrome/Profile 9/Cache/f" "not a profile's"
  # The service workers' and shared dictionaries' caches.
  mk "$H/.config/chromium/Default/Service Worker/CacheStorage/abc/index"
  mk "$H/.config/chromium/Default/Service Worker/ScriptCache/index"
  mk "$H/.config/chromium/Default/Service Worker/Database/MANIFEST" "kept"
  mk "$H/.config/chromium/Default/Shared Dictionary/cache/index"
  # Opera keeps its single profile in its user-data folder itself.
  P=$H/.config/opera
  mk "$P/Preferences" "{}"
  mk "$P/Bookmarks" '{"roots":"opera bookmarks"}'
  mk "$P/Cookies" "opera cookies"
  mk "$P/GPUCache/data_0"
  mk "$P/ShaderCache/data_0"
  mk "$C/opera/Cache/Cache_Data/f_000004"
  mk "$H/.config/google-chrome/Default/Cookies" "chrome cookies"
  mk "$C/google-chrome/Default/Cache/Cache_Data/f_000003"

  # The trash.
  P=$H/.local/share/Trash
  mk "$P/files/report.odt"
  mk "$P/files/old project/notes.txt"
  mk "$P/info/report.odt.trashinfo" "[Trash Info]"
  mk "$P/info/old project.trashinfo" "[Trash Info]"
  mk "$P/expunged/half-gone"
  mk "$P/directorysizes" "4096 1700000000 old%20project"
  ln -s "$W/world/victim" "$P/files/linked folder"
  # A snap application's own trash, and its "current" link.
  P=$H/snap/gedit/712/.local/share
  mk "$P/Trash/files/snapped.txt"
  mk "$P/Trash/info/snapped.txt.trashinfo" "[Trash Info]"
  ln -s 712 "$H/snap/gedit/current"

  # Recent documents: GTK's list with two entries, KDE's entries, and what
  # must stay beside them.
  P=$H/.local/share
  cat >"$P/recently-used.xbel" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
  <bookmark href="file:///home/user/report.odt" added="2026-01-01T10:00:00.000000Z" modified="2026-01-01T10:00:00.000000Z" visited="2026-01-01T10:00:00.000000Z">
    <info><metadata owner="http://freedesktop.org"><mime:mime-type type="application/vnd.oasis.opendocument.text"/></metadata></info>
  </bookmark>
  <bookmark href="file:///home/user/photo.jpg" added="2026-01-02T10:00:00.000000Z" modified="2026-01-02T10:00:00.000000Z" visited="2026-01-02T10:00:00.000000Z">
  </bookmark>
</xbel>
EOF
  chmod 644 "$P/recently-used.xbel"
  mk "$P/user-places.xbel" "<xbel>places</xbel>"
  mk "$H/.config/gtk-3.0/bookmarks" "file:///home/user/Music"
  mk "$P/RecentDocuments/report.odt.desktop" "[Desktop Entry]"
  mk "$P/RecentDocuments/photo.jpg.desktop" "[Desktop Entry]"
  mk "$P/RecentDocuments/readme.txt" "kept: not an entry"
  # GTK 2's lists, KDE 4's entries, a snap application's copy.
  mk "$H/.recently-used.xbel" "<xbel/>"
  mk "$H/.recently-used" "<RecentFiles/>"
  mk "$H/.kde/share/apps/RecentDocuments/old.txt.desktop" "[Desktop Entry]"
  mk "$H/.kde4/share/apps/RecentDocuments/older.txt.desktop" "[Desktop Entry]"
  cp "$P/recently-used.xbel" "$H/snap/gedit/712/.local/share/recently-used.xbel"
  # The desktop's thumbnail caches.
  mk "$C/thumbnails/large/0a1b.png"
  mk "$C/thumbnails/fail/gnome-thumbnail-factory/2c3d.png"
  mk "$H/.thumbnails/normal/4e5f.png"

  # Temporary folders: two roots like /tmp and /var/tmp, and $TMPDIR.
  P=$W/world/tmp
  mkdir -p "$P" "$W/world/vartmp" "$H/tmp-own"
  mk "$P/old.txt"
  mk "$P/young.txt"
  mk "$P/open.txt" "held open"
  mk "$P/.X0-lock"
  mk "$P/xauth_Abc123"
  mk "$P/krb5cc_$U"
  mk "$P/ssh-XXXXabcd/agent.1234"
  mk "$P/tmux-$U/default"
  mk "$P/systemd-private-0123-colord.service-Ab/tmp/x"
  mk "$P/olddir/nested/old2.txt"
  mkdir -p "$P/empty-old" "$P/empty-young"
  mk "$P/-rf" "a name that looks like an option"
  mk "$P/line"$'\n'"break.tmp"
  ln -s "$W/world/victim/precious.txt" "$P/link-to-victim"
  mkfifo "$P/a-fifo"
  mk "$W/world/vartmp/old-in-var.txt"
  mk "$H/tmp-own/old-in-tmpdir.txt"

  # Home folder clutter, and what must stay beside it.
  mk "$H/notes.old"
  mk "$H/REPORT.TMP"
  mk "$H/thesis.bak"
  mk "$H/mscreate.dir"
  mk "$H/draft.---"
  mk "$H/keep.txt"
  mk "$H/sub/below.old"
  mkdir -p "$H/folder.bak"
  ln -s "$W/world/victim/precious.txt" "$H/link.bak"

  chown -R -h "$U:$U" "$W/world"
  # The temporary roots are the system's: root's, sticky, open to all.
  chown root:root "$W/world/tmp" "$W/world/vartmp" "$W/world"
  chmod 1777 "$W/world/tmp" "$W/world/vartmp"
  chmod 755 "$W/world"
  # Another user's files amid ours.
  mk "$C/mozilla/firefox/abcd1234.default-esr/cache2/entries/others"
  mk "$W/world/tmp/others-old.txt"
  mk "$H/others.old"
  mk "$H/.local/share/Trash/files/others-file"
  chown "$OTHER:$OTHER" "$C/mozilla/firefox/abcd1234.default-esr/cache2/entries/others" \
    "$W/world/tmp/others-old.txt" "$H/others.old" "$H/.local/share/Trash/files/others-file"
  world_bind_temp
  young "$W/world/tmp/young.txt" "$W/world/tmp/empty-young"
  # Old only by modification; the tests' clock makes every change time old.
  old "$W/world/tmp/old.txt"

  # A process of the user's holds a temporary file open.
  start_as_user 'exec 3<"$1"; exec sleep 600' "$W/world/tmp/open.txt"
  wait_open "$W/world/tmp/open.txt"
}

# Starts a shell command as the user in the background (its arguments follow
# it); it runs as one process, whose id is kept to stop it at the end and is
# left in STARTED_PID.
start_as_user() {
  local code=$1 pidfile
  shift
  T_STARTS=$((${T_STARTS:-0} + 1))
  pidfile=$W/aux/pids/$T_STARTS
  as_user /bin/sh -c 'echo $$ >"$0.new" && mv "$0.new" "$0" && shift && '"$code" \
    "$pidfile" sh "$@" &
  T_PIDS+=($!)
  poll test -s "$pidfile" || { echo "a helper did not start: $code"; exit 1; }
  STARTED_PID=$(cat "$pidfile")
  T_PIDS+=("$STARTED_PID")
}

# Polls a command every 50 ms for up to twenty seconds until it succeeds.
poll() {
  local _
  for _ in $(seq 400); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}

held_open() {
  [ -n "$(find -L /proc/[0-9]*/fd -maxdepth 1 -samefile "$1" 2>/dev/null)" ]
}

# Waits until some process holds the file open.
wait_open() {
  poll held_open "$1" || { echo "no process opened $1"; exit 1; }
}

# Stops the helper processes started for the world.
world_stop_helpers() {
  local pid
  for pid in "${T_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  T_PIDS=()
}
