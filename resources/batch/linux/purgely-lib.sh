# Shared by Purgely's clean-up scripts (1.bat to 10.bat), which source it from
# their own folder. POSIX sh (dash); the scripts set -eu and LC_ALL=C first.
#
# What keeps a clean-up safe:
# - Only the current user, never root; $HOME must be an absolute folder the
#   user owns; an XDG_* variable counts only when it is an absolute path.
# - Every root (a folder whose contents are cleaned) is checked before use: not
#   a link, resolved, owned by the user, inside the home folder or a temporary
#   folder (or a verified trash folder), never / or the home folder itself.
# - find walks each root with -P (links are never followed; a link is removed
#   as a link) and -xdev, never removes the root itself, and deletes with
#   -delete, which works relative to the folder it is in, so a folder swapped
#   for a link while we run cannot redirect a removal. No rm -rf anywhere.
# - Only entries owned by the user are removed; a mount point is never touched.
# - --preview runs the same selection and lists instead of removing.
#
# shellcheck disable=SC2034 # PURGE_DATA and the like are for the scripts

# Statuses: 0 done, 1 something could not be removed, 64 bad usage,
# 75 a running browser's files were left alone, 77 refused to run.

PURGE_PREVIEW=no
PURGE_STATUS=0
PURGE_COUNT=0
PURGE_BYTES=0
PURGE_NAME=$(basename -- "$0")
PURGE_NL='
'

purge_say() {
  printf '%s: %s\n' "$PURGE_NAME" "$*" >&2
}

# How bad a status is, so that the worst one of several is kept.
purge_rank() {
  case $1 in
    0) echo 0 ;;
    75) echo 1 ;;
    77) echo 4 ;;
    64) echo 3 ;;
    *) echo 2 ;;
  esac
}

purge_status() {
  if [ "$(purge_rank "$1")" -gt "$(purge_rank "$PURGE_STATUS")" ]; then
    PURGE_STATUS=$1
  fi
}

# Quotes a word for eval, into PURGE_Q. Plain shell, no process started: a
# script quotes many names.
purge_quote() {
  purge_q_rest=$1
  PURGE_Q=
  while :; do
    case $purge_q_rest in
      *\'*)
        PURGE_Q="$PURGE_Q${purge_q_rest%%\'*}'\\''"
        purge_q_rest=${purge_q_rest#*\'}
        ;;
      *) break ;;
    esac
  done
  PURGE_Q="'$PURGE_Q$purge_q_rest'"
}

# A path as a find -path pattern that matches only itself, into PURGE_Q
# (quoted for eval).
purge_quote_path() {
  purge_g_rest=$1
  purge_g_out=
  while :; do
    case $purge_g_rest in
      *[][*?\\]*)
        purge_g_head=${purge_g_rest%%[][*?\\]*}
        purge_g_rest=${purge_g_rest#"$purge_g_head"}
        purge_g_char=${purge_g_rest%"${purge_g_rest#?}"}
        purge_g_out="$purge_g_out$purge_g_head\\$purge_g_char"
        purge_g_rest=${purge_g_rest#?}
        ;;
      *) break ;;
    esac
  done
  purge_quote "$purge_g_out$purge_g_rest"
}

# A size in bytes for people to read, in binary units: an awk function that
# the listing uses too.
# shellcheck disable=SC2016 # awk's own program
PURGE_AWK_HUMAN='
function human(b,   u, i) {
  split("B KiB MiB GiB TiB", u, " "); i = 1
  while (b >= 1024 && i < 5) { b /= 1024; i++ }
  return (i == 1) ? sprintf("%d B", b) : sprintf("%.1f %s", b, u[i])
}'

purge_human() {
  awk -v b="$1" "$PURGE_AWK_HUMAN"' BEGIN { print human(b) }'
}

purge_usage() {
  cat <<EOF
Usage: sh $PURGE_NAME [--preview | --help]

$PURGE_HELP

  --preview  list each path that would be removed, with its size and a
             total, and remove nothing
  --help     show this text

Exit status: 0 done, 1 something could not be removed, 64 bad usage,
75 a running browser's files were left alone (close it and run again),
77 refused to run (as root, or without a usable home folder).
EOF
}

# An XDG base folder: the variable when it holds an absolute path, else the
# default below the home folder.
purge_xdg() {
  case $1 in
    /*) printf '%s' "$1" ;;
    *) printf '%s' "$2" ;;
  esac
}

purge_start() {
  for purge_arg in "$@"; do
    case $purge_arg in
      --preview) PURGE_PREVIEW=yes ;;
      --help | -h)
        purge_usage
        exit 0
        ;;
      *)
        purge_say "unknown option '$purge_arg'"
        purge_usage >&2
        exit 64
        ;;
    esac
  done

  PURGE_UID=$(id -u)
  if [ "$PURGE_UID" -eq 0 ]; then
    purge_say "refusing to run as root: it cleans the files of the user who runs it"
    exit 77
  fi
  case ${HOME:-} in
    /*) ;;
    *)
      purge_say "refusing to run: \$HOME is not an absolute path"
      exit 77
      ;;
  esac
  case $HOME in
    *"$PURGE_NL"*)
      purge_say "refusing to run: \$HOME holds a line break"
      exit 77
      ;;
  esac
  if [ ! -d "$HOME" ] || ! PURGE_HOME=$(realpath -e -- "$HOME") ||
    [ "$PURGE_HOME" = / ] || [ "$(stat -c %u -- "$PURGE_HOME")" != "$PURGE_UID" ]; then
    purge_say "refusing to run: \$HOME ($HOME) is not a folder owned by you"
    exit 77
  fi

  PURGE_CACHE=$(purge_xdg "${XDG_CACHE_HOME:-}" "$HOME/.cache")
  PURGE_CONFIG=$(purge_xdg "${XDG_CONFIG_HOME:-}" "$HOME/.config")
  PURGE_DATA=$(purge_xdg "${XDG_DATA_HOME:-}" "$HOME/.local/share")
  # The temporary folders, one a line. The tests name folders of their own,
  # which then are the only temporary folders: never the real /tmp.
  PURGE_TEMP_ROOTS=$(printf '%s\n' "${PURGELY_TEST_TEMP_ROOTS:-/tmp:/var/tmp}" | tr ':' '\n')
  PURGE_TEMP_AREAS=
  purge_each_line purge_add_temp_area "$PURGE_TEMP_ROOTS"
  PURGE_EXTRA_AREAS=
  # The present time, for a script that tests an age.
  PURGE_NOW=$(date +%s)
}

purge_add_temp_area() {
  if purge_ta_path=$(realpath -e -- "$1" 2>/dev/null); then
    PURGE_TEMP_AREAS="$PURGE_TEMP_AREAS$purge_ta_path$PURGE_NL"
  fi
}

# True when the resolved path lies strictly inside one of the folders listed
# one a line, or (with "self") is one of them.
purge_inside() {
  purge_in_path=$1
  purge_in_self=$2
  purge_in_list=$3
  purge_in_rest=$purge_in_list
  while [ -n "$purge_in_rest" ]; do
    purge_in_area=${purge_in_rest%%"$PURGE_NL"*}
    case $purge_in_rest in
      *"$PURGE_NL"*) purge_in_rest=${purge_in_rest#*"$PURGE_NL"} ;;
      *) purge_in_rest= ;;
    esac
    [ -n "$purge_in_area" ] || continue
    case $purge_in_path in
      "$purge_in_area"/*) return 0 ;;
    esac
    if [ "$purge_in_self" = self ] && [ "$purge_in_path" = "$purge_in_area" ]; then
      return 0
    fi
  done
  return 1
}

# Checks a root before anything in it is removed and sets PURGE_ROOT to its
# resolved path. A root that does not exist is quietly nothing to do; one that
# fails a check is skipped with a message. The second argument widens the
# rule for the callers that need it:
#   home  the home folder itself may be the root (only for files directly in it)
#   temp  a temporary folder: the system's own (owned by root, sticky) or one
#         of the user's
purge_root() {
  purge_root_path=$1
  purge_root_kind=${2:-}
  case $purge_root_path in
    /*) ;;
    *)
      purge_say "skipped '$purge_root_path': not an absolute path"
      return 1
      ;;
  esac
  case $purge_root_path in
    *"$PURGE_NL"*)
      purge_say "skipped a folder whose name holds a line break"
      return 1
      ;;
  esac
  if [ -L "$purge_root_path" ]; then
    purge_say "skipped $purge_root_path: it is a symbolic link"
    return 1
  fi
  [ -d "$purge_root_path" ] || return 1
  if ! PURGE_ROOT=$(realpath -e -- "$purge_root_path"); then
    purge_say "skipped $purge_root_path: it cannot be resolved"
    return 1
  fi
  if [ "$PURGE_ROOT" = / ]; then
    purge_say "skipped $purge_root_path: it is the root folder"
    return 1
  fi
  if [ "$PURGE_ROOT" = "$PURGE_HOME" ] && [ "$purge_root_kind" != home ]; then
    purge_say "skipped $purge_root_path: it is the home folder itself"
    return 1
  fi
  purge_root_owner=$(stat -c %u -- "$PURGE_ROOT")
  if [ "$purge_root_owner" != "$PURGE_UID" ]; then
    purge_root_mode=$(stat -c %A -- "$PURGE_ROOT")
    case $purge_root_kind:$purge_root_owner:$purge_root_mode in
      temp:0:d????????t) ;;
      *)
        purge_say "skipped $purge_root_path: it is not owned by you"
        return 1
        ;;
    esac
  fi
  if [ "$PURGE_ROOT" = "$PURGE_HOME" ] ||
    purge_inside "$PURGE_ROOT" inside "$PURGE_HOME" ||
    purge_inside "$PURGE_ROOT" self "$PURGE_TEMP_AREAS" ||
    purge_inside "$PURGE_ROOT" self "$PURGE_EXTRA_AREAS"; then
    return 0
  fi
  purge_say "skipped $purge_root_path: it leads to $PURGE_ROOT, outside your home and temporary folders"
  return 1
}

# The mount points, one a line, read once. The mount table escapes spaces,
# tabs, line breaks and backslashes in octal; a name that holds a line break
# is listed as "!" followed by its first line.
PURGE_MOUNTS=
purge_read_mounts() {
  PURGE_MOUNTS=$(awk '
    function decode(s,   out, i, c) {
      out = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\" && substr(s, i + 1, 3) ~ /^[0-7][0-7][0-7]$/) {
          c = sprintf("%c", substr(s, i + 1, 1) * 64 + substr(s, i + 2, 1) * 8 + substr(s, i + 3, 1))
          i += 3
        }
        out = out c
      }
      return out
    }
    {
      point = decode($5)
      if (index(point, "\n")) point = "!" substr(point, 1, index(point, "\n") - 1)
      print point
    }' /proc/self/mountinfo 2>/dev/null) || true
  PURGE_MOUNTS="$PURGE_MOUNTS$PURGE_NL"
}

# A find expression (quoted for eval) matching the mount points strictly
# below the root, so that they are kept: -xdev keeps find out of them, but
# would still list the mount point itself. Fails when one of them has a line
# break in its name, so that the root is skipped rather than guessed at.
purge_mounts_below() {
  [ -n "$PURGE_MOUNTS" ] || purge_read_mounts
  purge_mb_expr=
  purge_mb_rest=$PURGE_MOUNTS
  while [ -n "$purge_mb_rest" ]; do
    purge_mb_point=${purge_mb_rest%%"$PURGE_NL"*}
    purge_mb_rest=${purge_mb_rest#*"$PURGE_NL"}
    case $purge_mb_point in
      "!$1"/* | "!$1") return 1 ;;
      "$1"/*)
        purge_quote_path "$purge_mb_point"
        purge_mb_expr="$purge_mb_expr -o -path $PURGE_Q"
        ;;
    esac
  done
  PURGE_Q="-false$purge_mb_expr"
}

# Names that find prints are made one line each: backslashes doubled, line
# breaks and tabs shown as \n and \t, other control characters as '?'.
purge_escape_names() {
  sed -z 's/\\/\\\\/g; s/\n/\\n/g; s/\t/\\t/g; s/[[:cntrl:]]/?/g' | tr '\0' '\n'
}

# Reads "FLAG TYPE SIZE PATH" lines from find and prints the
# listing, then a last line "TOTAL count bytes failures".
#   preview: R a removable entry; D a folder removable when nothing below it
#            stays; E the same, but only when it is empty now, or when
#            emptying it leaves it old enough (its time changes then); K kept.
#   run:     T tried, R removed (right after its T); a T without R failed.
# shellcheck disable=SC2016 # awk's own program
PURGE_AWK='
function parent(p) { sub(/\/[^\/]*$/, "", p); return p }
function show(type, size, path) {
  printf "  %10s  %s%s\n", human(size), path, (type == "d" ? "/" : "")
  count++; bytes += size
}
function settle() {
  if (pending != "") { print "could not remove " pending > "/dev/stderr"; failed++ }
  pending = ""
}
BEGIN { FS = " "; count = 0; bytes = 0; failed = 0 }
{
  flag = $1; type = $2; size = $3 + 0
  path = substr($0, length(flag type $3) + 4)
  up = parent(path)
  if (mode == "preview") {
    keep = 0
    if (flag == "K") keep = 1
    else if (flag == "D") keep = kept[path]
    else if (flag == "E") keep = kept[path] || (had[path] && !emptied_old)
    if (keep) kept[up] = 1
    else show(type, size, path)
    had[up] = 1
    delete kept[path]; delete had[path]
  } else if (flag == "T") {
    settle(); pending = path; ptype = type; psize = size
  } else if (flag == "R" && pending == path) {
    show(ptype, psize, path); pending = ""
  }
}
END { settle(); printf "TOTAL %d %d %d\n", count, bytes, failed }
'

# Cleans below a checked root (PURGE_ROOT). Arguments, each a find expression
# quoted for eval: the depth limit ("" for none), the tests an entry that is
# not a folder must pass to be removed, and the tests a folder must pass to
# be removed once nothing below it stays ("-false" keeps every folder).
# PURGE_DIR_EMPTY_NOW=yes: the folder tests hold an age, which emptying a
# folder renews; the preview then counts a folder as removable only when it is
# empty already, or when PURGE_EMPTIED_OLD=1 says a renewed folder still
# passes (a clock set ahead by the tests).
purge_find() {
  purge_f_depth=$1
  purge_f_files=$2
  purge_f_dirs=$3
  if purge_mounts_below "$PURGE_ROOT"; then
    purge_f_mounts=$PURGE_Q
  else
    purge_say "skipped $PURGE_ROOT: a file system whose name holds a line break is mounted below it"
    return 0
  fi
  purge_quote "$PURGE_ROOT"
  purge_f_start="find -P $PURGE_Q -xdev -mindepth 1 $purge_f_depth -depth"
  purge_f_own="-user $PURGE_UID"
  purge_f_line=' %y %s %p\0'
  if [ "$PURGE_PREVIEW" = yes ]; then
    purge_f_dirflag=D
    [ "${PURGE_DIR_EMPTY_NOW:-no}" = yes ] && purge_f_dirflag=E
    purge_f_cmd="$purge_f_start \\( $purge_f_mounts \\) -printf 'K$purge_f_line'"
    purge_f_cmd="$purge_f_cmd -o ! -type d $purge_f_own $purge_f_files -printf 'R$purge_f_line'"
    purge_f_cmd="$purge_f_cmd -o -type d $purge_f_own $purge_f_dirs -printf '$purge_f_dirflag %y 0 %p\\0'"
    purge_f_cmd="$purge_f_cmd -o -printf 'K$purge_f_line'"
  else
    purge_f_cmd="$purge_f_start \\( $purge_f_mounts \\)"
    purge_f_cmd="$purge_f_cmd -o ! -type d $purge_f_own $purge_f_files -printf 'T$purge_f_line' -delete -printf 'R$purge_f_line'"
    purge_f_cmd="$purge_f_cmd -o -type d $purge_f_own $purge_f_dirs -empty -printf 'T %y 0 %p\\0' -delete -printf 'R %y 0 %p\\0'"
  fi
  # find's own complaints (a folder of someone else's it cannot read) are not
  # failures of ours; a removal that failed shows as a T without its R.
  purge_f_out=$(eval "$purge_f_cmd" 2>/dev/null | purge_escape_names |
    awk -v mode="$( [ "$PURGE_PREVIEW" = yes ] && echo preview || echo run)" \
      -v emptied_old="${PURGE_EMPTIED_OLD:-0}" "$PURGE_AWK_HUMAN$PURGE_AWK")
  purge_f_total=${purge_f_out##*"$PURGE_NL"}
  case $purge_f_out in
    *"$PURGE_NL"*) printf '%s\n' "${purge_f_out%"$PURGE_NL"*}" ;;
  esac
  # shellcheck disable=SC2086 # "TOTAL count bytes failures", split on purpose
  set -- $purge_f_total
  PURGE_COUNT=$((PURGE_COUNT + $2))
  PURGE_BYTES=$((PURGE_BYTES + $3))
  if [ "$4" -gt 0 ]; then
    purge_status 1
  fi
}

# True the first time it is asked about a key: places that share a folder
# (two profile roots with one cache root) must not clean it twice, or a
# preview would list it twice.
PURGE_SEEN=$PURGE_NL
purge_once() {
  case $PURGE_SEEN in
    *"$PURGE_NL$1$PURGE_NL"*) return 1 ;;
  esac
  PURGE_SEEN="$PURGE_SEEN$1$PURGE_NL"
  return 0
}

# Empties a folder: everything in it that is yours, at any depth, including
# its subfolders; the folder itself stays.
purge_contents() {
  purge_once "contents-of:$1" || return 0
  purge_root "$1" || return 0
  purge_once "contents:$PURGE_ROOT" || return 0
  purge_find "" "" ""
}

# Removes the regular files directly in a folder whose names match one of the
# patterns, without regard to case; nothing below it, no folders, no links.
# The home folder itself may be named here.
purge_matching() {
  purge_m_dir=$1
  shift
  purge_root "$purge_m_dir" home || return 0
  purge_once "matching:$PURGE_ROOT:$*" || return 0
  purge_m_names=
  for purge_m_pattern in "$@"; do
    purge_quote "$purge_m_pattern"
    purge_m_names="$purge_m_names -o -iname $PURGE_Q"
  done
  purge_find "-maxdepth 1" "-type f \\( -false$purge_m_names \\)" "-false"
}

# Removes the named entries (files or links, given relative to the folder, at
# most two levels down) of a folder.
purge_named() {
  purge_n_dir=$1
  shift
  purge_root "$purge_n_dir" || return 0
  purge_once "named:$PURGE_ROOT:$*" || return 0
  purge_n_paths=
  for purge_n_name in "$@"; do
    purge_quote_path "$PURGE_ROOT/$purge_n_name"
    purge_n_paths="$purge_n_paths -o -path $PURGE_Q"
  done
  purge_find "-maxdepth 2" "\\( -type f -o -type l \\) \\( -false$purge_n_paths \\)" "-false"
}

# --- Browsers ---------------------------------------------------------------

# True when a process of this user is called by one of the names (the
# kernel's process name, at most 15 characters). Sets PURGE_PID. The user's
# processes are read once, at the first question.
PURGE_PROCESSES=
purge_process_running() {
  if [ -z "$PURGE_PROCESSES" ]; then
    PURGE_PROCESSES=$PURGE_NL
    for purge_p_dir in /proc/[0-9]*; do
      [ -O "$purge_p_dir" ] || continue
      IFS= read -r purge_p_comm 2>/dev/null <"$purge_p_dir/comm" || continue
      PURGE_PROCESSES="$PURGE_PROCESSES${purge_p_dir#/proc/} $purge_p_comm$PURGE_NL"
    done
  fi
  for purge_p_name in "$@"; do
    case $PURGE_PROCESSES in
      *[0-9]" $purge_p_name$PURGE_NL"*)
        purge_p_line=${PURGE_PROCESSES%%" $purge_p_name$PURGE_NL"*}
        PURGE_PID=${purge_p_line##*"$PURGE_NL"}
        return 0
        ;;
    esac
  done
  return 1
}

# True when a browser's lock link names a process that is alive: Firefox's
# "lock" points at "address:+pid", Chromium's "SingletonLock" at "host-pid".
# A lock taken on another host cannot be checked from here and counts as held.
purge_lock_held() {
  [ -L "$1" ] || return 1
  purge_l_target=$(readlink -- "$1") || return 1
  case $2 in
    firefox) purge_l_pid=${purge_l_target##*+} ;;
    chromium)
      purge_l_pid=${purge_l_target##*-}
      if [ "${purge_l_target%-*}" != "$(uname -n)" ]; then
        PURGE_PID="$purge_l_pid on ${purge_l_target%-*}"
        return 0
      fi
      ;;
  esac
  case $purge_l_pid in
    '' | *[!0-9]*) return 1 ;;
  esac
  [ -d "/proc/$purge_l_pid" ] || return 1
  PURGE_PID=$purge_l_pid
  return 0
}

purge_browser_busy() {
  purge_bb_text="$1 is running (process $PURGE_PID): $2 left alone; close it and run again"
  purge_status 75
  purge_once "busy:$purge_bb_text" || return 0
  purge_say "$purge_bb_text"
}

# The profile folders listed in a Mozilla profiles.ini, one a line.
purge_mozilla_profiles() {
  [ -f "$1/profiles.ini" ] || return 0
  PURGE_MP_BASE=$1 awk '
    BEGIN { base = ENVIRON["PURGE_MP_BASE"]; relative = 1 }
    function flush() {
      if (path != "") print (relative ? base "/" path : path)
      path = ""; relative = 1
    }
    /^\[/ { flush(); inprofile = ($0 ~ /^\[Profile[0-9]+\]/); next }
    inprofile && /^Path=/ { path = substr($0, 6); sub(/\r$/, "", path) }
    inprofile && /^IsRelative=/ { relative = (substr($0, 12) + 0 == 1) }
    END { flush() }' "$1/profiles.ini"
}

# Calls "$1 browser processes profile-root cache-root" for every place where
# a browser of the Mozilla family may keep its profiles and caches: profiles
# are listed in profile-root/profiles.ini, and each profile's cache is in a
# folder of the same name below cache-root.
purge_each_mozilla() {
  purge_em_snap=$HOME/snap/firefox/common
  purge_em_flat=$HOME/.var/app/org.mozilla.firefox
  purge_em_lw=$HOME/.var/app/io.gitlab.librewolf-community
  purge_em_ff="firefox firefox-esr firefox-bin"
  "$1" Firefox "$purge_em_ff" "$HOME/.mozilla/firefox" "$PURGE_CACHE/mozilla/firefox"
  "$1" Firefox "$purge_em_ff" "$PURGE_CONFIG/mozilla/firefox" "$PURGE_CACHE/mozilla/firefox"
  "$1" Firefox "$purge_em_ff" "$purge_em_snap/.mozilla/firefox" "$purge_em_snap/.cache/mozilla/firefox"
  "$1" Firefox "$purge_em_ff" "$purge_em_flat/.mozilla/firefox" "$purge_em_flat/cache/mozilla/firefox"
  "$1" Firefox "$purge_em_ff" "$purge_em_flat/config/mozilla/firefox" "$purge_em_flat/cache/mozilla/firefox"
  "$1" LibreWolf librewolf "$HOME/.librewolf" "$PURGE_CACHE/librewolf"
  "$1" LibreWolf librewolf "$purge_em_lw/.librewolf" "$purge_em_lw/cache/librewolf"
  "$1" Waterfox waterfox "$HOME/.waterfox" "$PURGE_CACHE/waterfox"
  "$1" "Pale Moon" palemoon "$HOME/.moonchild productions/pale moon" \
    "$PURGE_CACHE/moonchild productions/pale moon"
  "$1" SeaMonkey seamonkey "$HOME/.mozilla/seamonkey" "$PURGE_CACHE/mozilla/seamonkey"
}

# Calls "$1 browser processes user-data-folder cache-folder" for every place
# where a browser of the Chromium family may keep its user data (profiles
# "Default", "Profile 1", ...) and its caches.
purge_each_chromium() {
  purge_ec_snap=$HOME/snap/chromium/common
  purge_ec_flat=$HOME/.var/app
  "$1" Chromium "chromium chrome" "$PURGE_CONFIG/chromium" "$PURGE_CACHE/chromium"
  "$1" Chromium "chromium chrome" "$purge_ec_snap/chromium" "$purge_ec_snap/.cache/chromium"
  "$1" Chromium chromium "$purge_ec_flat/org.chromium.Chromium/config/chromium" \
    "$purge_ec_flat/org.chromium.Chromium/cache/chromium"
  for purge_ec_kind in google-chrome google-chrome-beta google-chrome-unstable; do
    "$1" "Google Chrome" chrome "$PURGE_CONFIG/$purge_ec_kind" "$PURGE_CACHE/$purge_ec_kind"
  done
  "$1" "Google Chrome" chrome "$purge_ec_flat/com.google.Chrome/config/google-chrome" \
    "$purge_ec_flat/com.google.Chrome/cache/google-chrome"
  for purge_ec_kind in Brave-Browser Brave-Browser-Beta Brave-Browser-Nightly; do
    "$1" Brave brave "$PURGE_CONFIG/BraveSoftware/$purge_ec_kind" \
      "$PURGE_CACHE/BraveSoftware/$purge_ec_kind"
  done
  "$1" Brave brave "$purge_ec_flat/com.brave.Browser/config/BraveSoftware/Brave-Browser" \
    "$purge_ec_flat/com.brave.Browser/cache/BraveSoftware/Brave-Browser"
  for purge_ec_kind in vivaldi vivaldi-snapshot; do
    "$1" Vivaldi vivaldi-bin "$PURGE_CONFIG/$purge_ec_kind" "$PURGE_CACHE/$purge_ec_kind"
  done
  for purge_ec_kind in opera opera-beta opera-developer; do
    "$1" Opera opera "$PURGE_CONFIG/$purge_ec_kind" "$PURGE_CACHE/$purge_ec_kind"
  done
  for purge_ec_kind in microsoft-edge microsoft-edge-beta microsoft-edge-dev; do
    "$1" "Microsoft Edge" msedge "$PURGE_CONFIG/$purge_ec_kind" "$PURGE_CACHE/$purge_ec_kind"
  done
  "$1" "Microsoft Edge" msedge "$purge_ec_flat/com.microsoft.Edge/config/microsoft-edge" \
    "$purge_ec_flat/com.microsoft.Edge/cache/microsoft-edge"
}

# The profile folders of a Chromium user-data folder, one a line.
purge_chromium_profiles() {
  for purge_cp_dir in "$1/Default" "$1"/Profile\ * "$1/Guest Profile" "$1/System Profile"; do
    [ -d "$purge_cp_dir" ] && printf '%s\n' "$purge_cp_dir"
  done
  return 0
}

# Runs "$1 folder" for each line of $2 (folders are never split on spaces).
purge_each_line() {
  purge_el_fn=$1
  while IFS= read -r purge_el_line; do
    [ -n "$purge_el_line" ] || continue
    "$purge_el_fn" "$purge_el_line"
  done <<EOF
$2
EOF
}

# --- The end of a run -------------------------------------------------------

purge_notify() {
  [ -z "${PURGELY_RUN_ALL:-}" ] || return 0
  command -v notify-send >/dev/null 2>&1 || return 0
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] ||
    return 0
  timeout 10 notify-send --app-name=Purgely --icon=purgely "$1" "$2" >/dev/null 2>&1 || true
}

# Prints the summary, shows it as a notification after a real run, and ends
# the script with the worst status met.
purge_finish() {
  purge_fi_size=$(purge_human "$PURGE_BYTES")
  purge_fi_entries="$PURGE_COUNT entries"
  [ "$PURGE_COUNT" -ne 1 ] || purge_fi_entries="1 entry"
  if [ "$PURGE_PREVIEW" = yes ]; then
    if [ "$PURGE_COUNT" -eq 0 ]; then
      purge_fi_text="Preview: nothing to remove."
    else
      purge_fi_text="Preview: would remove $purge_fi_entries, $purge_fi_size in all. Nothing was removed."
    fi
  elif [ "$PURGE_COUNT" -eq 0 ]; then
    purge_fi_text="Nothing to remove."
  else
    purge_fi_text="Removed $purge_fi_entries, freed $purge_fi_size."
  fi
  printf '%s: %s\n' "$PURGE_TITLE" "$purge_fi_text"
  if [ -n "${PURGELY_RUN_ALL:-}" ]; then
    printf '%s %s %s\n' "$PURGE_COUNT" "$PURGE_BYTES" "$PURGE_STATUS" >>"$PURGELY_RUN_ALL"
  elif [ "$PURGE_PREVIEW" = no ]; then
    purge_notify "Purgely: $PURGE_TITLE" "$purge_fi_text"
  fi
  exit "$PURGE_STATUS"
}
