# Shared by Purgely's clean-up scripts (1.bat to 10.bat), which source it from
# their own folder. POSIX sh (dash); the scripts set -eu and LC_ALL=C first.
#
# The scripts are the items' policy: which folders, which names, which age,
# which browser. They never walk or remove anything themselves: every folder
# is opened, checked, listed and emptied by purgely-sweep, the compiled helper
# beside them, which works on open folders only, so that what it checked is
# what it acts on. The rule it holds to (links, owners, mounts, the keep
# list) is written once, at the head of its source (core/fs/sweep_unix.cpp)
# and in the README. A script whose helper is missing refuses to run.
#
# shellcheck disable=SC2034 # PURGE_DATA and the like are for the scripts

# The program's side of what the scripts promise (options, statuses, the
# --preview0 records) is written in docs/script-contract.md; each script
# says it keeps it by the line "# purgely-script-contract: 1" at its head.
# Statuses: 0 done, 1 something could not be removed, 64 bad usage,
# 75 a running browser's files were left alone, 77 refused to run.

PURGE_MODE=run
PURGE_TOTALS=no
PURGE_STATUS=0
PURGE_COUNT=0
PURGE_BYTES=0
PURGE_NAME=${0##*/}
PURGE_NL='
'
PURGE_CR=
unset CDPATH
# The scripts' own folder, whatever folder the checks enter later.
case ${PURGE_DIR:-.} in
  /*) ;;
  *) PURGE_DIR=$PWD/${PURGE_DIR:-.} ;;
esac
PURGE_SWEEP=$PURGE_DIR/purgely-sweep
# Where the listing goes; the helper writes its totals on 3.
exec 4>&1

purge_say() {
  printf '%s: %s\n' "$PURGE_NAME" "$*" >&2
}

# Writes a --preview0 record "type NUL number NUL text NUL" for the program;
# the other modes have no reader for it. The messages on standard error stay
# for people; the program reads only this.
purge_record() {
  [ "$PURGE_MODE" = preview0 ] || return 0
  printf '%s\0%s\0%s\0' "$1" "$2" "$3" >&4
}

# Refuses the run for a reason the program knows by its word (root,
# helper-missing, home, keep-list), saying why in the words of the rest.
purge_refuse() {
  purge_say "$2"
  purge_record refused 0 "$1"
  exit 77
}

# --- Messages in the user's language -----------------------------------------
# What a person reads goes through GNU gettext (gettext.sh), from the .mo
# files in locale/ beside the scripts; without gettext it stays English.
# The scripts run under LC_ALL=C, so that the programs they start read and
# sort alike for everyone; a message alone is looked up in the user's own
# locale, which each script keeps in PURGE_USER_LC_ALL before it sets LC_ALL.
# What programs read (--preview0, the statuses, the totals) never changes.
PURGE_GETTEXT=no
TEXTDOMAIN=purgely-scripts
TEXTDOMAINDIR=$PURGE_DIR/locale
export TEXTDOMAIN TEXTDOMAINDIR
# The helper's messages come from the same catalogues, in the same locale.
PURGE_USER_LC_ALL=${PURGE_USER_LC_ALL-}
export PURGE_USER_LC_ALL

# Called once the search path is safe: gettext.sh is found through it.
purge_i18n() {
  purge_catalogue_for_user || return 0
  if command -v gettext.sh >/dev/null 2>&1 && command -v gettext >/dev/null 2>&1 &&
    command -v envsubst >/dev/null 2>&1; then
    # shellcheck disable=SC1091 # from the search path
    . gettext.sh && PURGE_GETTEXT=yes
  fi
}

# False when no catalogue in locale/ can serve the user's language, as GNU
# gettext picks it (LANGUAGE, unless the locale is C; else LC_ALL,
# LC_MESSAGES, LANG): then every message is its English text, and no program
# need be started to look one up. Any name it might try (ll_CC.codeset@mod,
# ll_CC, ll) with a catalogue counts, so that gettext decides whenever it
# could find one.
purge_catalogue_for_user() {
  purge_cu_locale=${PURGE_USER_LC_ALL:-${LC_MESSAGES:-${LANG:-}}}
  case $purge_cu_locale in
    '' | C | POSIX) return 1 ;;
  esac
  purge_cu_rest=${LANGUAGE:-$purge_cu_locale}:
  while [ -n "$purge_cu_rest" ]; do
    purge_cu_name=${purge_cu_rest%%:*}
    purge_cu_rest=${purge_cu_rest#*:}
    for purge_cu_try in "$purge_cu_name" "${purge_cu_name%%@*}" "${purge_cu_name%%.*}" \
      "${purge_cu_name%%_*}"; do
      [ -n "$purge_cu_try" ] || continue
      [ ! -f "$TEXTDOMAINDIR/$purge_cu_try/LC_MESSAGES/$TEXTDOMAIN.mo" ] || return 0
    done
  done
  return 1
}

purge_user_locale() {
  if [ -n "${PURGE_USER_LC_ALL:-}" ]; then
    LC_ALL=$PURGE_USER_LC_ALL
    export LC_ALL
  else
    unset LC_ALL
  fi
}

# Prints the message $1, translated, with the variables it names ($NAME)
# replaced by their values; the values themselves are never expanded again.
purge_t() {
  if [ "$PURGE_GETTEXT" = yes ]; then
    case $1 in
      *'$'*)
        (
          purge_user_locale
          eval_gettext "$1"
        )
        ;;
      # Nothing to put in: gettext alone, not the two envsubst runs besides.
      *) purge_g "$1" ;;
    esac
  else
    # The English text is one of the scripts' own constants.
    eval "printf '%s' \"$1\""
  fi
}

# Prints the text $1, translated, as it is: for texts with "$" of their own.
purge_g() {
  if [ "$PURGE_GETTEXT" = yes ]; then
    (
      purge_user_locale
      gettext "$1"
    )
  else
    printf '%s' "$1"
  fi
}

# The same for a message about a number $3: $1 for one, $2 for others.
purge_nt() {
  if [ "$PURGE_GETTEXT" = yes ]; then
    (
      purge_user_locale
      eval_ngettext "$1" "$2" "$3"
    )
  elif [ "$3" -eq 1 ]; then
    eval "printf '%s' \"$1\""
  else
    eval "printf '%s' \"$2\""
  fi
}

# How bad a status is, so that the worst one of several is kept.
purge_rank() {
  case $1 in
    0) PURGE_RANK=0 ;;
    75) PURGE_RANK=1 ;;
    64) PURGE_RANK=3 ;;
    77) PURGE_RANK=4 ;;
    *) PURGE_RANK=2 ;;
  esac
}

purge_status() {
  purge_rank "$PURGE_STATUS"
  purge_st_old=$PURGE_RANK
  purge_rank "$1"
  if [ "$PURGE_RANK" -gt "$purge_st_old" ]; then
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

# A size in bytes for people to read, in binary units, into PURGE_H.
purge_human() {
  purge_h_div=1
  purge_h_unit=B
  for purge_h_next in KiB MiB GiB TiB; do
    [ "$1" -ge $((purge_h_div * 1024)) ] || break
    purge_h_div=$((purge_h_div * 1024))
    purge_h_unit=$purge_h_next
  done
  if [ "$purge_h_div" -eq 1 ]; then
    PURGE_H="$1 B"
  else
    purge_h_tenths=$(((${1} * 20 + purge_h_div) / (2 * purge_h_div)))
    PURGE_H="$((purge_h_tenths / 10)).$((purge_h_tenths % 10)) $purge_h_unit"
  fi
}

# shellcheck disable=SC2153 # each script sets PURGE_HELP
purge_usage() {
  purge_t "Usage: sh \$PURGE_NAME [--preview | --preview0 | --help]"
  printf '\n\n'
  purge_g "$PURGE_HELP"
  printf '\n\n'
  purge_t "  --preview   list each path that would be removed, with its size and a
              total, and remove nothing; paths on the keep list are marked
              (kept)
  --preview0  the same for programs: for each path three fields, each ended
              by a NUL byte: remove or keep, the size in bytes, the path;
              nothing else on standard output
  --help      show this text"
  printf '\n\n'
  # shellcheck disable=SC2016 # shown as it is written
  purge_us_keep='${XDG_CONFIG_HOME:-~/.config}/Kestrolan/Purgely.keep'
  purge_t "The keep list, \$purge_us_keep, holds one
absolute path a line; a path on it and everything below it is never removed."
  printf '\n\n'
  purge_t "Exit status: 0 done, 1 something could not be removed, 64 bad usage,
75 a running browser's files were left alone (close it and run again),
77 refused to run (as root, or without a usable home folder)."
  printf '\n'
}

# The user id, from the kernel's own record of this process.
purge_uid() {
  PURGE_UID=
  while read -r purge_u_key _ purge_u_effective _; do
    if [ "$purge_u_key" = Uid: ]; then
      PURGE_UID=$purge_u_effective
      break
    fi
  done </proc/self/status 2>/dev/null || true
  [ -n "$PURGE_UID" ] || PURGE_UID=$(id -u)
}

# The search path less its empty and relative entries, which name the current
# folder: a program is never looked for where another user may have put one.
purge_safe_path() {
  purge_sp_rest=${PATH:-/usr/bin:/bin}:
  purge_sp_out=
  while [ -n "$purge_sp_rest" ]; do
    purge_sp_dir=${purge_sp_rest%%:*}
    purge_sp_rest=${purge_sp_rest#*:}
    case $purge_sp_dir in
      /*) purge_sp_out=$purge_sp_out${purge_sp_out:+:}$purge_sp_dir ;;
    esac
  done
  PATH=${purge_sp_out:-/usr/bin:/bin}
  export PATH
}

purge_start() {
  purge_safe_path
  purge_i18n
  # The titles are translated where they are shown.
  PURGE_TITLE=$(purge_g "$PURGE_TITLE")
  for purge_arg in "$@"; do
    case $purge_arg in
      --preview) PURGE_MODE=preview ;;
      --preview0) PURGE_MODE=preview0 ;;
      # 7.bat's: the totals go to descriptor 3, and the run does not notify.
      --totals) PURGE_TOTALS=yes ;;
      --help | -h)
        purge_usage
        exit 0
        ;;
      *)
        purge_say "$(purge_t "unknown option '\$purge_arg'")"
        purge_usage >&2
        exit 64
        ;;
    esac
  done

  purge_uid
  if [ "$PURGE_UID" -eq 0 ]; then
    purge_refuse root "$(purge_t "refusing to run as root: it cleans the files of the user who runs it")"
  fi
  if [ ! -f "$PURGE_SWEEP" ] || [ ! -x "$PURGE_SWEEP" ]; then
    purge_refuse helper-missing "$(purge_t "refusing to run: its helper \$PURGE_SWEEP is missing; reinstall Purgely")"
  fi
  case ${HOME:-} in
    /*) ;;
    *)
      # shellcheck disable=SC2016 # the variable's name, as it is written
      purge_refuse home "$(purge_g 'refusing to run: $HOME is not an absolute path')"
      ;;
  esac
  case $HOME in
    *"$PURGE_NL"*)
      # shellcheck disable=SC2016 # the variable's name, as it is written
      purge_refuse home "$(purge_g 'refusing to run: $HOME holds a line break')"
      ;;
  esac
  # The working folder is the home folder, never a shared one: the programs
  # the scripts start find nothing of another user's there.
  if [ ! -d "$HOME" ] || ! cd -P -- "$HOME" 2>/dev/null || [ "$PWD" = / ] || [ ! -O . ]; then
    purge_home_shown=$HOME
    # shellcheck disable=SC2016 # the variable's name, as it is written
    purge_home_name='$HOME'
    purge_refuse home "$(purge_t "refusing to run: \$purge_home_name (\$purge_home_shown) is not a folder owned by you")"
  fi
  PURGE_HOME=$PWD

  case ${XDG_CACHE_HOME:-} in
    /*) PURGE_CACHE=$XDG_CACHE_HOME ;;
    *) PURGE_CACHE=$HOME/.cache ;;
  esac
  case ${XDG_CONFIG_HOME:-} in
    /*) PURGE_CONFIG=$XDG_CONFIG_HOME ;;
    *) PURGE_CONFIG=$HOME/.config ;;
  esac
  case ${XDG_DATA_HOME:-} in
    /*) PURGE_DATA=$XDG_DATA_HOME ;;
    *) PURGE_DATA=$HOME/.local/share ;;
  esac
  # A keep list that cannot be read would keep nothing: nothing is removed.
  PURGE_KEEP_FILE=$PURGE_CONFIG/Kestrolan/Purgely.keep
  if { [ -e "$PURGE_KEEP_FILE" ] || [ -L "$PURGE_KEEP_FILE" ]; } &&
    ! { [ -f "$PURGE_KEEP_FILE" ] && [ -r "$PURGE_KEEP_FILE" ]; }; then
    purge_refuse keep-list "$(purge_t "refusing to run: the keep list \$PURGE_KEEP_FILE cannot be read")"
  fi
  purge_add_base "$HOME" home
  purge_add_base "$PURGE_CACHE" own
  purge_add_base "$PURGE_CONFIG" own
  purge_add_base "$PURGE_DATA" own
}

# --- Starting points --------------------------------------------------------

# The starting points, numbered: PURGE_BG_n the path as given, PURGE_BK_n its
# kind, PURGE_BS_n its state (new, ok, bad, none), and once resolved
# PURGE_BP_n its physical path. Kinds:
#   home     the home folder
#   own      a folder of the user's, or a root-owned sticky one (/tmp)
#   exact    a folder of the user's that is itself no link (a trash folder on
#            another disk)
#   firefox  a Firefox-family profile named by profiles.ini
PURGE_NB=0

purge_add_base() {
  purge_ab_path=$1
  while :; do
    case $purge_ab_path in
      ?*/) purge_ab_path=${purge_ab_path%/} ;;
      *) break ;;
    esac
  done
  purge_ab_i=1
  purge_ab_given=
  while [ "$purge_ab_i" -le "$PURGE_NB" ]; do
    eval "purge_ab_given=\$PURGE_BG_$purge_ab_i"
    if [ "$purge_ab_given" = "$purge_ab_path" ]; then
      PURGE_BN=$purge_ab_i
      return 0
    fi
    purge_ab_i=$((purge_ab_i + 1))
  done
  PURGE_NB=$((PURGE_NB + 1))
  purge_quote "$purge_ab_path"
  eval "PURGE_BG_$PURGE_NB=$PURGE_Q PURGE_BK_$PURGE_NB=$2 PURGE_BS_$PURGE_NB=new"
  PURGE_BN=$PURGE_NB
}

# Finds the starting point a path lies in, the deepest one: PURGE_BN, and the
# rest of the path below it in PURGE_REL ("" for the starting point itself).
purge_base_of() {
  PURGE_BN=
  purge_bo_len=-1
  purge_bo_i=1
  purge_bo_given=
  while [ "$purge_bo_i" -le "$PURGE_NB" ]; do
    eval "purge_bo_given=\$PURGE_BG_$purge_bo_i"
    case $1 in
      "$purge_bo_given" | "$purge_bo_given"/*)
        if [ "${#purge_bo_given}" -gt "$purge_bo_len" ]; then
          PURGE_BN=$purge_bo_i
          purge_bo_len=${#purge_bo_given}
          PURGE_REL=${1#"$purge_bo_given"}
          PURGE_REL=${PURGE_REL#/}
        fi
        ;;
    esac
    purge_bo_i=$((purge_bo_i + 1))
  done
  [ -n "$PURGE_BN" ]
}

# Resolves starting point number $1 once and checks it against the rule: the
# helper opens it as it will when it cleans below it, and names the physical
# folder it reached (PURGE_BP_n).
purge_resolve_base() {
  purge_rb_state='' purge_rb_given='' purge_rb_kind=''
  eval "purge_rb_state=\$PURGE_BS_$1 purge_rb_given=\$PURGE_BG_$1 purge_rb_kind=\$PURGE_BK_$1"
  case $purge_rb_state in
    ok) return 0 ;;
    bad | none) return 1 ;;
  esac
  eval "PURGE_BS_$1=bad"
  case $purge_rb_given in
    *"$PURGE_NL"*)
      purge_say "$(purge_t "skipped a folder whose name holds a line break")"
      return 1
      ;;
  esac
  purge_rb_status=0
  purge_rb_phys=$("$PURGE_SWEEP" --check --name "$PURGE_NAME" --home "$HOME" \
    --start "$purge_rb_kind" "$purge_rb_given") || purge_rb_status=$?
  case $purge_rb_status in
    0) ;;
    3)
      eval "PURGE_BS_$1=none"
      return 1
      ;;
    2) return 1 ;;
    *)
      purge_status 1
      return 1
      ;;
  esac
  purge_quote "$purge_rb_phys"
  eval "PURGE_BP_$1=$PURGE_Q PURGE_BS_$1=ok"
  return 0
}

# A regular file, not a link.
purge_real_file() {
  [ -f "$1" ] && [ ! -L "$1" ]
}

# Finds where a folder to be cleaned lies: PURGE_ROOT_BASE, the starting
# point it lies in (resolved and checked), PURGE_ROOT_REL the rest of its
# path below it, PURGE_ROOT its physical path and PURGE_ROOT_GIVEN the path
# as given. A folder that does not exist is quietly nothing to do. Nothing is
# entered: the helper opens the folder when it cleans it.
purge_root() {
  purge_r_path=$1
  case $purge_r_path in
    /*) ;;
    *)
      purge_say "$(purge_t "skipped '\$purge_r_path': not an absolute path")"
      return 1
      ;;
  esac
  case $purge_r_path in
    *"$PURGE_NL"*)
      purge_say "$(purge_t "skipped a folder whose name holds a line break")"
      return 1
      ;;
  esac
  [ -d "$purge_r_path" ] || return 1
  if ! purge_base_of "$purge_r_path"; then
    purge_say "$(purge_t "skipped \$purge_r_path: it lies outside your home folder and the folders the scripts start from")"
    return 1
  fi
  PURGE_ROOT_BASE=$PURGE_BN
  PURGE_ROOT_REL=$PURGE_REL
  purge_resolve_base "$PURGE_ROOT_BASE" || return 1
  purge_r_phys=''
  eval "purge_r_phys=\$PURGE_BP_$PURGE_ROOT_BASE"
  PURGE_ROOT=$purge_r_phys${PURGE_ROOT_REL:+/$PURGE_ROOT_REL}
  PURGE_ROOT_GIVEN=$purge_r_path
  return 0
}

# The mount points, one a line, read once, each behind a letter: r for a
# real file system, p for a pseudo one (which holds no trash). The mount
# table escapes spaces, tabs, line breaks and backslashes in octal; a name
# that holds a line break is given as "!" and its first line.
PURGE_MOUNTS=
purge_read_mounts() {
  PURGE_MOUNTS=$PURGE_NL
  while IFS= read -r purge_rm_line; do
    # ID PARENT MAJOR:MINOR ROOT POINT OPTIONS [TAGS...] - TYPE SOURCE ...
    purge_rm_point=${purge_rm_line#* * * * }
    purge_rm_point=${purge_rm_point%% *}
    purge_rm_type=${purge_rm_line#* - }
    purge_rm_type=${purge_rm_type%% *}
    case $purge_rm_point in
      *\\*) purge_mount_name "$purge_rm_point" ;;
    esac
    case $purge_rm_type in
      proc | sysfs | devtmpfs | devpts | cgroup | cgroup2 | securityfs | pstore | bpf | debugfs | \
        tracefs | mqueue | hugetlbfs | fusectl | configfs | autofs | binfmt_misc | efivarfs | nsfs | \
        rpc_pipefs | ramfs) purge_rm_kind=p ;;
      *) purge_rm_kind=r ;;
    esac
    case $PURGE_MOUNTS in
      *"$PURGE_NL"?"$purge_rm_point$PURGE_NL"*) ;;
      *) PURGE_MOUNTS="$PURGE_MOUNTS$purge_rm_kind$purge_rm_point$PURGE_NL" ;;
    esac
  done </proc/self/mountinfo 2>/dev/null || true
}

# A mount point's name as the mount table escapes it (\040 for a space,
# \012 for a line break, \134 for a backslash) made plain, in
# purge_rm_point; a name that holds a line break becomes "!" and its first
# line.
purge_mount_name() {
  purge_mn_rest=$1
  purge_mn_out=
  while :; do
    case $purge_mn_rest in
      *\\*)
        purge_mn_out="$purge_mn_out${purge_mn_rest%%\\*}\\0"
        purge_mn_rest=${purge_mn_rest#*\\}
        ;;
      *) break ;;
    esac
  done
  purge_rm_point=$(printf '%b.' "$purge_mn_out$purge_mn_rest")
  purge_rm_point=${purge_rm_point%.}
  case $purge_rm_point in
    *"$PURGE_NL"*) purge_rm_point="!${purge_rm_point%%"$PURGE_NL"*}" ;;
  esac
}

# --- Cleaning below a checked root --------------------------------------------

# Runs the helper on the folder purge_root found, with the arguments that say
# what to do there; its listing goes to the script's output, its totals are
# added to the script's, its failures make the script's status.
purge_sweep() {
  purge_sw_kind='' purge_sw_start=''
  eval "purge_sw_kind=\$PURGE_BK_$PURGE_ROOT_BASE purge_sw_start=\$PURGE_BG_$PURGE_ROOT_BASE"
  purge_sw_status=0
  purge_sw_total=$({ "$PURGE_SWEEP" "--$PURGE_MODE" --name "$PURGE_NAME" --home "$HOME" \
    --keep "$PURGE_KEEP_FILE" --totals 3 --start "$purge_sw_kind" "$purge_sw_start" \
    --in "$PURGE_ROOT_REL" "$@" 3>&1 1>&4; }) || purge_sw_status=$?
  case $purge_sw_status in
    0 | 2 | 3) ;;
    # The helper said why, in words and in its own record.
    77) exit 77 ;;
    *) purge_status 1 ;;
  esac
  # shellcheck disable=SC2086 # "count bytes failures", split on purpose
  set -- $purge_sw_total
  [ $# -eq 3 ] || return 0
  PURGE_COUNT=$((PURGE_COUNT + $1))
  PURGE_BYTES=$((PURGE_BYTES + $2))
}

# True when a folder holds anything, or cannot be read (the helper says so):
# an empty folder (a cache cleaned before) costs no program.
purge_has_entries() {
  [ -r "$1" ] && [ -x "$1" ] || return 0
  for purge_he_name in "$1"/* "$1"/.[!.]* "$1"/..?*; do
    if [ -e "$purge_he_name" ] || [ -L "$purge_he_name" ]; then
      return 0
    fi
  done
  return 1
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
  [ -d "$1" ] && purge_has_entries "$1" || return 0
  purge_root "$1" || return 0
  purge_once "contents:$PURGE_ROOT" || return 0
  purge_sweep --contents --folders empty
}

# Removes the regular files directly in a folder whose names match one of the
# patterns, without regard to case; nothing below it, no folders, no links.
# The home folder itself may be named here.
purge_matching() {
  purge_m_dir=$1
  shift
  # Nothing in the folder is called so: no program need look.
  [ -d "$purge_m_dir" ] && purge_any_matching "$purge_m_dir" "$@" || return 0
  purge_root "$purge_m_dir" || return 0
  purge_once "matching:$PURGE_ROOT:$*" || return 0
  purge_m_first=yes
  for purge_m_pattern in "$@"; do
    if [ "$purge_m_first" = yes ]; then
      set --
      purge_m_first=no
    fi
    set -- "$@" --iname "$purge_m_pattern"
  done
  purge_sweep --contents --home-itself --max-depth 1 --regular --folders stay "$@"
}

# False only when no entry directly in the folder $1 matches one of the other
# arguments, patterns, as the helper's case-blind match would (ASCII letters
# in either case, and a leading dot matched by a wildcard). A pattern with a
# bracket, a backslash or a line break is not worked out here, and a folder
# of more than 256 entries is left to the helper, which reads it faster than
# the shell does.
purge_any_matching() {
  purge_am_dir=$1
  shift
  purge_am_globs=
  for purge_am_pattern in "$@"; do
    case $purge_am_pattern in
      *[][\\]* | *"$PURGE_NL"*) return 0 ;;
    esac
    purge_fold "$purge_am_pattern"
    purge_am_globs="$purge_am_globs$PURGE_F$PURGE_NL"
  done
  purge_am_seen=0
  for purge_am_path in "$purge_am_dir"/* "$purge_am_dir"/.[!.]* "$purge_am_dir"/..?*; do
    [ -e "$purge_am_path" ] || [ -L "$purge_am_path" ] || continue
    purge_am_name=${purge_am_path##*/}
    purge_am_seen=$((purge_am_seen + 1))
    [ "$purge_am_seen" -le 256 ] || return 0
    purge_am_rest=$purge_am_globs
    while [ -n "$purge_am_rest" ]; do
      purge_am_glob=${purge_am_rest%%"$PURGE_NL"*}
      purge_am_rest=${purge_am_rest#*"$PURGE_NL"}
      # shellcheck disable=SC2254 # the folded pattern is meant as one
      case $purge_am_name in
        $purge_am_glob) return 0 ;;
      esac
    done
  done
  return 1
}

# A pattern with each ASCII letter made a bracket of both its cases, into
# PURGE_F.
PURGE_CASES=aAbBcCdDeEfFgGhHiIjJkKlLmMnNoOpPqQrRsStTuUvVwWxXyYzZ
purge_fold() {
  purge_fo_rest=$1
  PURGE_F=
  while [ -n "$purge_fo_rest" ]; do
    purge_fo_char=${purge_fo_rest%"${purge_fo_rest#?}"}
    purge_fo_rest=${purge_fo_rest#?}
    case $purge_fo_char in
      [a-z])
        purge_fo_other=${PURGE_CASES#*"$purge_fo_char"}
        purge_fo_other=${purge_fo_other%"${purge_fo_other#?}"}
        ;;
      [A-Z])
        purge_fo_other=${PURGE_CASES%%"$purge_fo_char"*}
        purge_fo_other=${purge_fo_other#"${purge_fo_other%?}"}
        ;;
      *)
        PURGE_F=$PURGE_F$purge_fo_char
        continue
        ;;
    esac
    PURGE_F="${PURGE_F}[$purge_fo_char$purge_fo_other]"
  done
}

# Removes the named entries (files or links, given relative to the folder, at
# most one folder down) of a folder. The home folder itself may be named.
purge_named() {
  purge_n_dir=$1
  shift
  purge_n_any=no
  for purge_n_name in "$@"; do
    if [ -e "$purge_n_dir/$purge_n_name" ] || [ -L "$purge_n_dir/$purge_n_name" ]; then
      purge_n_any=yes
      break
    fi
  done
  # None of them is there: no program need look.
  [ "$purge_n_any" = yes ] || return 0
  purge_root "$purge_n_dir" || return 0
  purge_once "named:$PURGE_ROOT:$*" || return 0
  purge_n_first=yes
  for purge_n_name in "$@"; do
    if [ "$purge_n_first" = yes ]; then
      set --
      purge_n_first=no
    fi
    set -- "$@" --entry "$purge_n_name"
  done
  purge_sweep "$@"
}

# --- Browsers ---------------------------------------------------------------

# True when a live process of this user is called by one of the names (the
# kernel's process name, at most 15 characters); a zombie is not running.
# Sets PURGE_PID. The user's processes are read once, at the first question,
# as lines "pid name". The shell reads a file a byte at a time, so only the
# short comm file of each process is read; the state of one whose name
# matches is looked up then.
PURGE_PROCESSES=
purge_read_processes() {
  [ -z "$PURGE_PROCESSES" ] || return 0
  PURGE_PROCESSES=$PURGE_NL
  for purge_p_dir in /proc/[0-9]*; do
    [ -O "$purge_p_dir" ] || continue
    IFS= read -r purge_p_comm 2>/dev/null <"$purge_p_dir/comm" || continue
    PURGE_PROCESSES="$PURGE_PROCESSES${purge_p_dir#/proc/} $purge_p_comm$PURGE_NL"
  done
}

purge_process_running() {
  purge_read_processes
  for purge_p_name in "$@"; do
    purge_p_rest=$PURGE_PROCESSES
    while :; do
      case $purge_p_rest in
        *[0-9]" $purge_p_name$PURGE_NL"*) ;;
        *) break ;;
      esac
      purge_p_line=${purge_p_rest%%" $purge_p_name$PURGE_NL"*}
      PURGE_PID=${purge_p_line##*"$PURGE_NL"}
      purge_p_rest=${purge_p_rest#*" $purge_p_name$PURGE_NL"}
      purge_p_rest=$PURGE_NL$purge_p_rest
      purge_pid_alive "$PURGE_PID" && return 0
    done
  done
  return 1
}

# True when $1 is the id of a process of the user's that is not a zombie.
purge_pid_alive() {
  case $1 in
    '' | *[!0-9]*) return 1 ;;
  esac
  [ -O "/proc/$1" ] || return 1
  # Name, Umask and then State (the name holds no line break: the kernel
  # shows one as \n).
  while IFS= read -r purge_pa_line; do
    case $purge_pa_line in
      State:*) ;;
      *) continue ;;
    esac
    case ${purge_pa_line#State:} in
      *[ZXx]' ('*) return 1 ;;
    esac
    return 0
  done 2>/dev/null <"/proc/$1/status" || return 1
  return 1
}

# True when Chromium's "SingletonLock" link ("host-pid") names a live process
# of the user's. A lock taken on another host cannot be checked from here and
# counts as held.
purge_chromium_locked() {
  [ -L "$1" ] || return 1
  purge_l_target=$(readlink -- "$1") || return 1
  purge_l_pid=${purge_l_target##*-}
  if [ "${purge_l_target%-*}" != "$(uname -n)" ]; then
    PURGE_PID="$purge_l_pid on ${purge_l_target%-*}"
    return 0
  fi
  case $purge_l_pid in
    '' | *[!0-9]*) return 1 ;;
  esac
  purge_pid_alive "$purge_l_pid" || return 1
  PURGE_PID=$purge_l_pid
  return 0
}

# True when some process holds a POSIX lock on the file, as a running Firefox
# does on its profile's .parentlock (the "lock" link it leaves behind after a
# normal quit names a process id that may since belong to anything). Sets
# PURGE_PID. The kernel's lock table is read once.
PURGE_LOCKS=
purge_posix_locked() {
  purge_real_file "$1" || return 1
  if [ -z "$PURGE_LOCKS" ]; then
    PURGE_LOCKS=$PURGE_NL
    while read -r _ purge_pl_kind _ _ purge_pl_pid purge_pl_file _; do
      [ "$purge_pl_kind" = POSIX ] || continue
      PURGE_LOCKS="$PURGE_LOCKS$purge_pl_file $purge_pl_pid$PURGE_NL"
    done </proc/locks 2>/dev/null || true
  fi
  [ "$PURGE_LOCKS" != "$PURGE_NL" ] || return 1
  # shellcheck disable=SC2046 # "device inode", split on purpose
  set -- $(stat -c '%d %i' -- "$1")
  purge_pl_major=$((($1 >> 8) & 0xfff | (($1 >> 32) & ~0xfff)))
  purge_pl_minor=$((($1 & 0xff) | (($1 >> 12) & ~0xff)))
  purge_pl_key=$(printf '%02x:%02x:%s' "$purge_pl_major" "$purge_pl_minor" "$2")
  case $PURGE_LOCKS in
    *"$PURGE_NL$purge_pl_key "*)
      purge_pl_line=${PURGE_LOCKS#*"$PURGE_NL$purge_pl_key "}
      PURGE_PID=${purge_pl_line%%"$PURGE_NL"*}
      return 0
      ;;
  esac
  return 1
}

# Says once for each browser that it is running and that its files stay.
purge_browser_busy() {
  purge_status 75
  purge_once "busy:$1" || return 0
  purge_bb_browser=$1
  purge_bb_what=${2:-$(purge_t "its files are")}
  purge_say "$(purge_t "\$purge_bb_browser is running (process \$PURGE_PID): \$purge_bb_what left alone; close it and run again")"
  # A lock taken on another host gives no process id of this one.
  case $PURGE_PID in
    '' | *[!0-9]*) purge_record running 0 "$1" ;;
    *) purge_record running "$PURGE_PID" "$1" ;;
  esac
}

# The profile folders listed in a Mozilla profiles.ini, one a line, into
# PURGE_PROFILES: the Path= of each [ProfileN] section, below the file's
# folder unless IsRelative= says 0. Read by the shell (the file is small),
# as Firefox reads it: a line ending in CR is the same line without it.
purge_mozilla_profiles() {
  PURGE_PROFILES=
  [ -f "$1/profiles.ini" ] || return 0
  [ -n "$PURGE_CR" ] || PURGE_CR=$(printf '\r')
  purge_mp_in=no
  purge_mp_path=
  purge_mp_relative=yes
  while IFS= read -r purge_mp_line || [ -n "$purge_mp_line" ]; do
    purge_mp_line=${purge_mp_line%"$PURGE_CR"}
    case $purge_mp_line in
      '['*)
        purge_mozilla_profile "$1"
        purge_mp_in=no
        # [ProfileN] and whatever follows its "]".
        case $purge_mp_line in
          '[Profile'[0-9]*)
            purge_mp_num=${purge_mp_line#\[Profile}
            case ${purge_mp_num#"${purge_mp_num%%[!0-9]*}"} in
              ']'*) purge_mp_in=yes ;;
            esac
            ;;
        esac
        ;;
      Path=*) [ "$purge_mp_in" = no ] || purge_mp_path=${purge_mp_line#Path=} ;;
      IsRelative=*)
        if [ "$purge_mp_in" = yes ]; then
          purge_mp_relative=no
          [ "${purge_mp_line#IsRelative=}" != 1 ] || purge_mp_relative=yes
        fi
        ;;
    esac
  done 2>/dev/null <"$1/profiles.ini" || true
  purge_mozilla_profile "$1"
}

# One profile of purge_mozilla_profiles, once its section has been read.
purge_mozilla_profile() {
  if [ -n "$purge_mp_path" ]; then
    [ "$purge_mp_relative" = no ] || purge_mp_path=$1/$purge_mp_path
    PURGE_PROFILES="$PURGE_PROFILES$purge_mp_path$PURGE_NL"
  fi
  purge_mp_path=
  purge_mp_relative=yes
}

# True when a profile named by profiles.ini is one: a starting point of its
# own, resolved and checked once.
purge_firefox_profile() {
  purge_add_base "$1" firefox
  purge_fp_kind=
  eval "purge_fp_kind=\$PURGE_BK_$PURGE_BN"
  if [ "$purge_fp_kind" != firefox ]; then
    if purge_once "profile:$1"; then
      purge_sp_shown=$1
      purge_say "$(purge_t "skipped \$purge_sp_shown: it is one of the folders the scripts start from, not a profile")"
    fi
    return 1
  fi
  purge_resolve_base "$PURGE_BN"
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
# "Default", "Profile 1", ...; Opera's single profile is the folder itself)
# and its caches.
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

# Calls "$1 folder" for each profile folder of a Chromium user-data folder
# that proves to be one (it holds Preferences); with "any" as the third
# argument, for each folder named like a profile (a cache folder's).
purge_chromium_profiles() {
  for purge_cp_dir in "$2" "$2/Default" "$2"/Profile\ * "$2/Guest Profile" "$2/System Profile"; do
    [ -d "$purge_cp_dir" ] || continue
    if [ "${3:-}" = any ]; then
      [ "$purge_cp_dir" != "$2" ] || [ -d "$2/Cache" ] || continue
    else
      purge_real_file "$purge_cp_dir/Preferences" || continue
    fi
    "$1" "$purge_cp_dir"
  done
  return 0
}

# Runs "$1 line" for each line of $2 (folders are never split on spaces).
purge_each_line() {
  purge_el_fn=$1
  while IFS= read -r purge_el_line; do
    [ -n "$purge_el_line" ] || continue
    "$purge_el_fn" "$purge_el_line"
  done <<EOF
$2
EOF
}

# Calls "$1 folder" for each folder ~/snap/APP/REVISION (not the "current"
# links).
purge_each_snap() {
  for purge_es_dir in "$HOME"/snap/*/*/; do
    purge_es_dir=${purge_es_dir%/}
    if [ -d "$purge_es_dir" ] && [ ! -L "$purge_es_dir" ]; then
      "$1" "$purge_es_dir"
    fi
  done
}

# --- Kept sites -------------------------------------------------------------
# A line "site:NAME" of the keep list keeps the cookies of a site (the path
# rules ignore it: it does not begin with "/"). NAME is a host name in lower
# case ASCII (an internationalised one in its xn-- form), an IPv4 address or
# an IPv6 address, brackets allowed. A host name keeps itself, its
# subdomains and the cookies set for it with a leading dot, and nothing else;
# an address keeps itself alone. Cookies do not tell ports apart, so a site
# is written without one and kept on every port.
#
# A name reaches SQL only once this check has let through nothing but
# letters, digits, ".", "-" and ":", and then as a hexadecimal blob, so that
# no line of the list can change what a statement does. A line that is no
# site stops every change to the cookies: reading it as no site at all would
# sign the user out of the site they meant.

# The kept sites, one a line "KIND NAME" (d a host name, a an address).
PURGE_SITES=
PURGE_SITES_BAD=no
PURGE_SITES_READ=no
# The cookie databases a run changed in place of removing them, or that a
# preview with kept sites would change.
PURGE_EDITED=0

# Why the text $1 is no kept site, into PURGE_SITE_WHY (empty when it is
# one); the name as it is matched into PURGE_SITE (an IPv6 address without
# its brackets) and its kind into PURGE_SITE_KIND.
purge_site_check() {
  PURGE_SITE=$1
  PURGE_SITE_KIND=d
  PURGE_SITE_WHY=
  case $1 in
    '') PURGE_SITE_WHY=$(purge_t "it names no site") ;;
    *://*) PURGE_SITE_WHY=$(purge_t "write the site without its scheme (such as https://)") ;;
    *[[:space:]]*) PURGE_SITE_WHY=$(purge_t "it holds a space or a line break") ;;
    *[!\ -~]*) PURGE_SITE_WHY=$(purge_t "write an internationalised name in its ASCII form (xn--...), as the preview shows it") ;;
    *[*?]*) PURGE_SITE_WHY=$(purge_t "a site takes no wildcard: it keeps its subdomains without one") ;;
    */*) PURGE_SITE_WHY=$(purge_t "write the site alone, without a path") ;;
    *[A-Z]*) PURGE_SITE_WHY=$(purge_t "write it in lower case") ;;
    \[*\]:*) PURGE_SITE_WHY=$(purge_t "write it without a port: cookies do not tell ports apart") ;;
    \[*\]) purge_site_ipv6 "${1#\[}" "]" ;;
    *:*:*) purge_site_ipv6 "$1" ;;
    *:*) PURGE_SITE_WHY=$(purge_t "write it without a port: cookies do not tell ports apart") ;;
    *.) PURGE_SITE_WHY=$(purge_t "write it without the dot at its end") ;;
    .*) PURGE_SITE_WHY=$(purge_t "write it without the dot at its start: a site keeps its subdomains anyway") ;;
    *[!a-z0-9.-]*) PURGE_SITE_WHY=$(purge_t "it holds a character that no host name holds") ;;
    *[!0-9.]*) purge_site_name "$1" ;;
    *) purge_site_ipv4 "$1" ;;
  esac
}

# A host name: labels of letters, digits and inner hyphens, 1 to 63 long,
# 253 in all.
purge_site_name() {
  if [ "${#1}" -gt 253 ]; then
    PURGE_SITE_WHY=$(purge_t "a host name is at most 253 characters long")
    return 0
  fi
  purge_sn_rest=$1.
  while [ -n "$purge_sn_rest" ]; do
    purge_sn_label=${purge_sn_rest%%.*}
    purge_sn_rest=${purge_sn_rest#*.}
    case $purge_sn_label in
      '') PURGE_SITE_WHY=$(purge_t "two dots follow each other") ;;
      -* | *-) PURGE_SITE_WHY=$(purge_t "a part of a host name neither begins nor ends with a hyphen") ;;
    esac
    if [ -z "$PURGE_SITE_WHY" ] && [ "${#purge_sn_label}" -gt 63 ]; then
      PURGE_SITE_WHY=$(purge_t "a part of a host name is at most 63 characters long")
    fi
    [ -z "$PURGE_SITE_WHY" ] || return 0
  done
}

# Four numbers from 0 to 255 without leading zeros.
purge_site_ipv4() {
  PURGE_SITE_KIND=a
  purge_s4_rest=$1.
  purge_s4_count=0
  while [ -n "$purge_s4_rest" ]; do
    purge_s4_part=${purge_s4_rest%%.*}
    purge_s4_rest=${purge_s4_rest#*.}
    purge_s4_count=$((purge_s4_count + 1))
    case $purge_s4_part in
      [0-9] | [1-9][0-9] | 1[0-9][0-9] | 2[0-4][0-9] | 25[0-5]) ;;
      *) purge_s4_count=9 ;;
    esac
  done
  [ "$purge_s4_count" -eq 4 ] ||
    PURGE_SITE_WHY=$(purge_t "it is no IPv4 address (four numbers from 0 to 255) nor a host name")
}

# An IPv6 address in $1, less the "]" given as $2: groups of up to four hex
# digits, at most one "::", the last two groups perhaps an IPv4 address.
purge_site_ipv6() {
  PURGE_SITE_KIND=a
  PURGE_SITE=${1%"${2:-}"}
  PURGE_SITE_WHY=$(purge_t "it is no IPv6 address (write it as the browser shows it, such as ::1 or fe80::1)")
  case $PURGE_SITE in
    *[!0-9a-f:.]* | *:::* | *::*::* | :[!:]* | *[!:]: | '') return 0 ;;
  esac
  purge_s6_rest=$PURGE_SITE:
  purge_s6_groups=0
  purge_s6_gap=no
  while [ -n "$purge_s6_rest" ]; do
    purge_s6_group=${purge_s6_rest%%:*}
    purge_s6_rest=${purge_s6_rest#*:}
    case $purge_s6_group in
      '') purge_s6_gap=yes ;;
      *.*)
        [ -z "$purge_s6_rest" ] || return 0
        (
          PURGE_SITE_WHY=
          purge_site_ipv4 "$purge_s6_group"
          [ -z "$PURGE_SITE_WHY" ]
        ) || return 0
        purge_s6_groups=$((purge_s6_groups + 2))
        ;;
      ? | ?? | ??? | ????) purge_s6_groups=$((purge_s6_groups + 1)) ;;
      *) return 0 ;;
    esac
  done
  if { [ "$purge_s6_gap" = yes ] && [ "$purge_s6_groups" -le 7 ]; } ||
    { [ "$purge_s6_gap" = no ] && [ "$purge_s6_groups" -eq 8 ]; }; then
    PURGE_SITE_WHY=
  fi
}

# Reads the kept sites once: each line of the keep list that begins with
# "site:". A byte 0 becomes a control character, so that it is never lost
# from a name unseen.
purge_read_sites() {
  [ "$PURGE_SITES_READ" = no ] || return 0
  PURGE_SITES_READ=yes
  [ -f "$PURGE_KEEP_FILE" ] || return 0
  purge_rs_status=0
  purge_rs_lines=$(tr '\000' '\001' <"$PURGE_KEEP_FILE" | grep -a -e '^site:') || purge_rs_status=$?
  [ "$purge_rs_status" -le 1 ] || PURGE_SITES_BAD=yes
  while IFS= read -r purge_rs_line; do
    [ -n "$purge_rs_line" ] || continue
    purge_site_check "${purge_rs_line#site:}"
    if [ -n "$PURGE_SITE_WHY" ]; then
      PURGE_SITES_BAD=yes
      purge_rs_shown=$(printf '%s' "$purge_rs_line" | tr '\000-\037\177' '?')
      purge_say "$(purge_t "the keep list's line '\$purge_rs_shown' is no site: \$PURGE_SITE_WHY")"
      continue
    fi
    case $PURGE_NL$PURGE_SITES in
      *"$PURGE_NL$PURGE_SITE_KIND $PURGE_SITE$PURGE_NL"*) ;;
      *) PURGE_SITES="$PURGE_SITES$PURGE_SITE_KIND $PURGE_SITE$PURGE_NL" ;;
    esac
  done <<EOF
$purge_rs_lines
EOF
  if [ "$PURGE_SITES_BAD" = yes ]; then
    purge_say "$(purge_t "no cookies are removed until the keep list's sites are mended")"
  fi
}

# True when the keep list names sites, well or badly.
purge_sites_kept() {
  purge_read_sites
  [ -n "$PURGE_SITES" ] || [ "$PURGE_SITES_BAD" = yes ]
}

# True when the cookies of a browser may be changed to keep the sites: the
# list's sites are all well formed and SQLite's shell is there. Else says
# once for the browser $1 why its cookies stay, and the run fails.
purge_sites_usable() {
  if [ "$PURGE_SITES_BAD" = yes ]; then
    purge_status 1
    return 1
  fi
  command -v sqlite3 >/dev/null 2>&1 && return 0
  purge_status 1
  purge_once "no-sqlite:$1" || return 1
  purge_su_browser=$1
  purge_say "$(purge_t "the cookies of \$purge_su_browser are left as they are: sites are kept, and keeping them needs SQLite's shell sqlite3, which is missing; install it (package sqlite3)")"
  return 1
}

# The SQL that fills temp.kept with the kept sites, each name as a
# hexadecimal blob, into PURGE_KEPT_SQL; with "none" as $1 the table stays
# empty.
purge_kept_sql() {
  PURGE_KEPT_SQL="CREATE TEMP TABLE kept(site TEXT, domain INTEGER);"
  [ "${1:-}" != none ] || return 0
  purge_ks_rest=$PURGE_SITES
  while [ -n "$purge_ks_rest" ]; do
    purge_ks_line=${purge_ks_rest%%"$PURGE_NL"*}
    purge_ks_rest=${purge_ks_rest#*"$PURGE_NL"}
    purge_ks_hex=$(printf '%s' "${purge_ks_line#? }" | od -An -v -tx1 | tr -d ' \n')
    case $purge_ks_line in
      d*) purge_ks_domain=1 ;;
      *) purge_ks_domain=0 ;;
    esac
    PURGE_KEPT_SQL="$PURGE_KEPT_SQL
INSERT INTO temp.kept VALUES (CAST(X'$purge_ks_hex' AS TEXT), $purge_ks_domain);"
  done
}

# The cookie databases: for each kind the table, its host column and the
# columns by which it is known (those of current releases that the browsers
# have long had).
purge_cookie_schema() {
  case $1 in
    mozilla)
      PURGE_CK_TABLE=moz_cookies PURGE_CK_HOST=host
      PURGE_CK_COLUMNS="'id','originAttributes','name','value','host','path','expiry','lastAccessed','creationTime','isSecure','isHttpOnly','sameSite'"
      PURGE_CK_NCOLUMNS=12
      ;;
    *)
      PURGE_CK_TABLE=cookies PURGE_CK_HOST=host_key
      PURGE_CK_COLUMNS="'creation_utc','host_key','name','value','encrypted_value','path','expires_utc','is_secure','is_httponly','last_access_utc','has_expires','is_persistent','priority','samesite'"
      PURGE_CK_NCOLUMNS=14
      ;;
  esac
}

# Keeps the kept sites' cookies in the database $2 (a name, or one folder
# and a name) of profile $1, of the kind $3 (mozilla or chromium), and
# deletes all others; a preview lists each site with its cookies. With
# "quiet" as $4 (a preview while no site is kept) it only lists, and says
# nothing of a database it cannot read.
purge_cookie_store() {
  purge_cs_dir=$1
  purge_cs_name=$2
  case $2 in
    */*)
      purge_cs_dir=$1/${2%/*}
      purge_cs_name=${2##*/}
      ;;
  esac
  [ -e "$purge_cs_dir/$purge_cs_name" ] || [ -L "$purge_cs_dir/$purge_cs_name" ] || return 0
  purge_cs_quiet=${4:-}
  if ! purge_root "$purge_cs_dir"; then
    if [ -z "$purge_cs_quiet" ]; then
      purge_cs_shown=$purge_cs_dir/$purge_cs_name
      purge_say "$(purge_t "left the cookies in \$purge_cs_shown as they are: their folder is not one the scripts may change")"
      purge_status 1
    fi
    return 0
  fi
  purge_once "cookies:$PURGE_ROOT/$purge_cs_name" || return 0
  purge_cookie_schema "$3"
  if [ -n "$purge_cs_quiet" ]; then
    purge_kept_sql none
  else
    purge_kept_sql
  fi
  purge_cs_status=0
  (purge_cookie_edit "$PURGE_ROOT" "$purge_cs_name") || purge_cs_status=$?
  if [ "$purge_cs_status" -ne 0 ]; then
    [ -n "$purge_cs_quiet" ] || purge_status 1
  elif [ -z "$purge_cs_quiet" ]; then
    PURGE_EDITED=$((PURGE_EDITED + 1))
  fi
}

# Whether a cookie's host h (no leading dot, no brackets around an address,
# lower case) is kept.
PURGE_CK_MATCH="EXISTS (SELECT 1 FROM temp.kept k WHERE h = k.site OR
  (k.domain AND substr(h, -length(k.site) - 1) = '.' || k.site))"

# Says why the database stays as it is and ends the subshell.
purge_cookie_fail() {
  purge_cookie_clean
  if [ -z "$purge_cs_quiet" ]; then
    purge_cf_why=$1
    purge_say "$(purge_t "left the cookies in \$purge_ce_shown as they are: \$purge_cf_why")"
  fi
  exit 1
}

# Fails for what SQLite's shell said (its first line, in purge_ce_out).
purge_cookie_unread() {
  purge_cu_said=${purge_ce_out%%"$PURGE_NL"*}
  case $purge_ce_out in
    *malformed* | *"not a database"*)
      purge_cookie_fail "$(purge_t "it is damaged (SQLite: \$purge_cu_said)")"
      ;;
  esac
  purge_cookie_fail "$(purge_t "SQLite could not work on it (\$purge_cu_said)")"
}

# The copy and what SQLite left beside it go, by the helper, once made.
purge_cookie_clean() {
  [ "$purge_ce_made" = yes ] || return 0
  purge_cookie_helper --remove-copy "$purge_ce_copy" >/dev/null 2>&1 || true
}

# Runs the helper on the profile folder that purge_root found, opened by the
# rule as every cleaned folder is (and refused when others may write in it):
# the edit's every rename, removal and change of mode is the helper's.
purge_cookie_helper() {
  purge_ch_kind='' purge_ch_start=''
  eval "purge_ch_kind=\$PURGE_BK_$PURGE_ROOT_BASE purge_ch_start=\$PURGE_BG_$PURGE_ROOT_BASE"
  "$PURGE_SWEEP" --run --name "$PURGE_NAME" --home "$HOME" --start "$purge_ch_kind" \
    "$purge_ch_start" --in "$PURGE_ROOT_REL" "$@"
}

# Fails for the word with which the helper left the database as it was.
purge_cookie_refused() {
  case $1 in
    not-yours) purge_cookie_fail "$(purge_t "its folder is not yours")" ;;
    shared) purge_cookie_fail "$(purge_t "other users may write in its folder")" ;;
    copy) purge_cookie_fail "$(purge_t "the changed copy is not a file of yours")" ;;
    mode) purge_cookie_fail "$(purge_t "the copy could not be given the database's permissions")" ;;
    changed) purge_cookie_fail "$(purge_t "it changed while it was copied; is the browser running?")" ;;
    "in-use "*)
      PURGE_PID=${1#in-use }
      purge_cookie_fail "$(purge_t "it is in use (process \$PURGE_PID)")"
      ;;
    log) purge_cookie_fail "$(purge_t "its log could not be moved aside")" ;;
    place) purge_cookie_fail "$(purge_t "the changed copy could not take its place")" ;;
  esac
  purge_cookie_fail "$(purge_t "the helper could not check it; it said why above")"
}

# SQLite's shell on the copy alone: no start-up file of the user's, no
# link followed, nothing but the database reached (safe mode), the first
# error ends it.
purge_sqlite() {
  sqlite3 -batch -bail -safe -nofollow -init /dev/null -list -separator ' ' "$purge_ce_copy" "$@"
}

# In a subshell: works in the folder $1 (the physical path the helper
# checked) on the database named $2. The shell enters the folder only so
# that SQLite's shell has a path to the copy: it makes the copy there (never
# over a file: set -C) and sqlite3 edits it there, and nothing else is done
# by that path. The folder is checked as it is entered (a real folder of the
# user's that no one else may write in), and again by the helper, which
# opens it by the rule and does every rename, removal and change of mode of
# the edit on its open folder: the copy's mode, the stamp's last comparison,
# the lock's, the logs set aside and put back, the rename over the database
# and the removal of the copies and what is left.
purge_cookie_edit() {
  purge_ce_shown=$1/$2
  purge_ce_db=$2
  purge_ce_copy=.$2.purgely-$$
  purge_ce_made=no
  if ! cd -P -- "$1" 2>/dev/null || [ "$PWD" != "$1" ]; then
    purge_cookie_fail "$(purge_t "its folder is reached through a link")"
  fi
  [ -O . ] || purge_cookie_fail "$(purge_t "its folder is not yours")"
  case $(stat -c %A . 2>/dev/null) in
    d????-??-?) ;;
    *) purge_cookie_fail "$(purge_t "other users may write in its folder")" ;;
  esac
  for purge_ce_file in "$purge_ce_db" "$purge_ce_db-wal" "$purge_ce_db-journal" "$purge_ce_db-shm"; do
    [ "$purge_ce_file" = "$purge_ce_db" ] || [ -e "$purge_ce_file" ] || [ -L "$purge_ce_file" ] ||
      continue
    purge_ce_what=$purge_ce_file
    if [ -L "$purge_ce_file" ]; then
      purge_cookie_fail "$(purge_t "\$purge_ce_what is a symbolic link")"
    elif [ ! -f "$purge_ce_file" ]; then
      purge_cookie_fail "$(purge_t "\$purge_ce_what is not a regular file")"
    elif [ ! -O "$purge_ce_file" ]; then
      purge_cookie_fail "$(purge_t "\$purge_ce_what is not owned by you")"
    elif [ ! -r "$purge_ce_file" ] || [ ! -w "$purge_ce_file" ]; then
      purge_cookie_fail "$(purge_t "\$purge_ce_what is read-only")"
    elif purge_posix_locked "$PWD/$purge_ce_file"; then
      purge_cookie_fail "$(purge_t "\$purge_ce_what is in use (process \$PURGE_PID)")"
    fi
  done
  [ -s "$purge_ce_db" ] || purge_cookie_fail "$(purge_t "the database is empty (zero bytes)")"
  purge_ce_before=$(purge_cookie_helper --stamp "$purge_ce_db") ||
    purge_cookie_fail "$(purge_t "the helper could not check it; it said why above")"

  # The copy, with the journal or write-ahead log that SQLite folds into it
  # when it opens it, so that the original is never written.
  umask 077
  purge_ce_made=yes
  set -C
  for purge_ce_ext in '' -wal -journal; do
    [ -f "$purge_ce_db$purge_ce_ext" ] || continue
    cat -- "$purge_ce_db$purge_ce_ext" >"$purge_ce_copy$purge_ce_ext" 2>/dev/null ||
      purge_cookie_fail "$(purge_t "it could not be copied beside itself (is the disk full?)")"
  done
  set +C

  purge_ce_out=$(purge_sqlite "PRAGMA integrity_check;
SELECT count(*) FROM pragma_table_info('$PURGE_CK_TABLE') WHERE name IN ($PURGE_CK_COLUMNS);" 2>&1) ||
    purge_cookie_unread
  [ "${purge_ce_out%%"$PURGE_NL"*}" = ok ] ||
    purge_cookie_fail "$(purge_t "it is damaged (its integrity check fails)")"
  [ "${purge_ce_out#*"$PURGE_NL"}" = "$PURGE_CK_NCOLUMNS" ] ||
    purge_cookie_fail "$(purge_t "its cookie table is not one this script knows")"

  purge_ce_host="lower(trim(ltrim($PURGE_CK_HOST, '.'), '[]'))"
  if [ "$PURGE_MODE" != run ]; then
    purge_ce_out=$(purge_sqlite "$PURGE_KEPT_SQL
SELECT count(*), $PURGE_CK_MATCH, h FROM (SELECT $purge_ce_host AS h FROM $PURGE_CK_TABLE)
  WHERE h NOT GLOB '*[^a-z0-9.:-]*' AND h != '' GROUP BY h ORDER BY h;" 2>&1) ||
      purge_cookie_unread
    purge_cookie_clean
    purge_cookie_list "$purge_ce_out"
    exit 0
  fi

  purge_ce_out=$(purge_sqlite "PRAGMA secure_delete = ON;
$PURGE_KEPT_SQL
DELETE FROM $PURGE_CK_TABLE WHERE NOT (SELECT $PURGE_CK_MATCH FROM (SELECT $purge_ce_host AS h));
SELECT changes();
PRAGMA integrity_check;" 2>&1) ||
    purge_cookie_unread
  # The lines: the pragma's setting, the cookies deleted, the check.
  purge_ce_count=${purge_ce_out%"$PURGE_NL"*}
  purge_ce_count=${purge_ce_count##*"$PURGE_NL"}
  [ "${purge_ce_out##*"$PURGE_NL"}" = ok ] ||
    purge_cookie_fail "$(purge_t "the changed copy fails its integrity check")"
  if [ -e "$purge_ce_copy-wal" ] || [ -e "$purge_ce_copy-journal" ]; then
    purge_cookie_fail "$(purge_t "SQLite left the changed copy unfinished")"
  fi

  # The copy takes the database's place, the old log and journal going with
  # the old database, only while the original is as it was when it was
  # copied and no one holds it: a browser started meanwhile keeps its
  # cookies. The helper gives the copy the database's mode first and checks
  # the stamp and the locks last, just before it renames.
  purge_ce_said=$(purge_cookie_helper --swap-in "$purge_ce_db" "$purge_ce_copy" "$purge_ce_before") ||
    purge_cookie_refused "$purge_ce_said"
  purge_nt "  removed \$purge_ce_count cookie of the sites not kept from \$purge_ce_shown" \
    "  removed \$purge_ce_count cookies of the sites not kept from \$purge_ce_shown" "$purge_ce_count"
  printf '\n'
  exit 0
}

# Lists the sites of a preview, from lines "count kept host": a record each
# for programs, a line each for people, below the database they are in (a
# browser may have several profiles, each with the same sites).
purge_cookie_list() {
  if [ "$PURGE_MODE" = preview ] && [ -n "$1" ]; then
    printf '  %s\n' "$(purge_t "sites with cookies in \$purge_ce_shown:")" >&4
  fi
  while read -r purge_cl_count purge_cl_kept purge_cl_host; do
    [ -n "$purge_cl_host" ] || continue
    if [ "$purge_cl_kept" = 1 ]; then
      purge_record site-kept "$purge_cl_count" "$purge_cl_host"
      purge_cl_note=' (kept)'
    else
      purge_record site "$purge_cl_count" "$purge_cl_host"
      purge_cl_note=
    fi
    [ "$PURGE_MODE" = preview ] || continue
    purge_cl_cookies=$(purge_nt "\$purge_cl_count cookie" "\$purge_cl_count cookies" "$purge_cl_count")
    printf '  %10s  site:%s%s\n' "$purge_cl_cookies" "$purge_cl_host" "$purge_cl_note" >&4
  done <<EOF
$1
EOF
}

# --- The end of a run -------------------------------------------------------

purge_notify() {
  command -v notify-send >/dev/null 2>&1 || return 0
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ] ||
    return 0
  timeout 10 notify-send --app-name=Purgely --icon=purgely "$1" "$2" >/dev/null 2>&1 || true
}

# Prints the summary, shows it as a notification after a real run, and ends
# the script with the worst status met.
purge_finish() {
  purge_human "$PURGE_BYTES"
  if [ "$PURGE_MODE" != run ]; then
    if [ "$PURGE_COUNT" -eq 0 ] && [ "$PURGE_EDITED" -gt 0 ]; then
      # The sites' own lines above say how many cookies would go.
      purge_fi_text=$(purge_nt "Preview: would remove the cookies of the sites not kept from \$PURGE_EDITED database. Nothing was removed." \
        "Preview: would remove the cookies of the sites not kept from \$PURGE_EDITED databases. Nothing was removed." "$PURGE_EDITED")
    elif [ "$PURGE_COUNT" -eq 0 ]; then
      purge_fi_text=$(purge_t "Preview: nothing to remove.")
    else
      purge_fi_text=$(purge_nt "Preview: would remove \$PURGE_COUNT entry, \$PURGE_H in all. Nothing was removed." \
        "Preview: would remove \$PURGE_COUNT entries, \$PURGE_H in all. Nothing was removed." "$PURGE_COUNT")
    fi
  elif [ "$PURGE_COUNT" -eq 0 ] && [ "$PURGE_EDITED" -gt 0 ]; then
    purge_fi_text=$(purge_nt "Removed the cookies of the sites not kept from \$PURGE_EDITED database." \
      "Removed the cookies of the sites not kept from \$PURGE_EDITED databases." "$PURGE_EDITED")
  elif [ "$PURGE_COUNT" -eq 0 ]; then
    purge_fi_text=$(purge_t "Nothing to remove.")
  else
    purge_fi_text=$(purge_nt "Removed \$PURGE_COUNT entry, freed \$PURGE_H." \
      "Removed \$PURGE_COUNT entries, freed \$PURGE_H." "$PURGE_COUNT")
  fi
  if [ "$PURGE_MODE" = preview0 ]; then
    printf '%s: %s\n' "$PURGE_TITLE" "$purge_fi_text" >&2
  else
    printf '%s: %s\n' "$PURGE_TITLE" "$purge_fi_text"
  fi
  if [ "$PURGE_TOTALS" = yes ]; then
    { printf '%s %s %s\n' "$PURGE_COUNT" "$PURGE_BYTES" "$PURGE_STATUS" >&3; } 2>/dev/null || true
  elif [ "$PURGE_MODE" = run ]; then
    purge_notify "Purgely: $PURGE_TITLE" "$purge_fi_text"
  fi
  exit "$PURGE_STATUS"
}
