#!/bin/sh
# shellcheck source-path=SCRIPTDIR disable=SC2317 # (its functions are called back)
# Item "Recycle Bin Items": the trash of the user who runs it, laid out as
# freedesktop.org desktops keep it.
set -eu
LC_ALL=C
export LC_ALL

PURGE_TITLE="Trash"
PURGE_HELP="Empties your trash, where freedesktop.org desktops keep it:
\$XDG_DATA_HOME/Trash (~/.local/share/Trash by default) and, on every other
mounted file system, \$top/.Trash/\$uid (only when \$top/.Trash is a real
folder with the sticky bit, not a link) and \$top/.Trash-\$uid (only when it is
yours and not a link). In each, the files, info and expunged folders are
emptied and kept, and the directorysizes cache is removed."

# shellcheck source=purgely-lib.sh
. "$(dirname -- "$0")/purgely-lib.sh"
purge_start "$@"

empty_trash() {
  for part in files info expunged; do
    purge_contents "$1/$part"
  done
  purge_named "$1" directorysizes
}

# A trash folder on another file system lies outside the home and temporary
# folders; once it has passed the trash checks above it may be cleaned.
other_trash() {
  if [ -L "$1" ] || [ ! -d "$1" ]; then
    return 0
  fi
  if [ "$(stat -c %u -- "$1")" != "$PURGE_UID" ]; then
    purge_say "skipped $1: it is not owned by you"
    return 0
  fi
  trash=$(realpath -e -- "$1") || return 0
  PURGE_EXTRA_AREAS="$PURGE_EXTRA_AREAS$trash$PURGE_NL"
  empty_trash "$trash"
}

top_trashes() {
  top=$1
  [ "$top" != / ] || top=
  shared=$top/.Trash
  if [ -d "$shared" ] && [ ! -L "$shared" ]; then
    case $(stat -c %A -- "$shared") in
      d????????[tT]) other_trash "$shared/$PURGE_UID" ;;
      *) purge_say "skipped $shared: it lacks the sticky bit" ;;
    esac
  elif [ -L "$shared" ]; then
    purge_say "skipped $shared: it is a symbolic link"
  fi
  other_trash "$top/.Trash-$PURGE_UID"
}

empty_trash "$PURGE_DATA/Trash"

# Mount points of real file systems; pseudo file systems hold no trash, and
# an automounter would mount at a mere look. A mount point whose name the
# mount table escapes (a space, a line break) is passed over.
MOUNTS=$(awk '{
    for (i = 7; i <= NF && $i != "-"; i++) ;
    type = $(i + 1)
    if (type ~ /^(proc|sysfs|devtmpfs|devpts|cgroup2?|securityfs|pstore|bpf|debugfs|tracefs|mqueue|hugetlbfs|fusectl|configfs|autofs|binfmt_misc|efivarfs|nsfs|rpc_pipefs|ramfs)$/) next
    if ($5 ~ /\\/) next
    print $5
  }' /proc/self/mountinfo 2>/dev/null | sort -u)
purge_each_line top_trashes "$MOUNTS"
purge_finish
