#!/usr/bin/env bash
# Hostile and awkward worlds, a row each: links planted above and below what
# the scripts clean, lying profiles.ini files, another user's traps in a
# shared /tmp, a race above a cleaned folder, the variables the scripts once
# read for tests, and the layouts where they used to do less than they said.
# Each row runs as an unprivileged user on a small world of its own: the
# preview changes nothing and lists what the run removes, the run ends with
# the row's status, what must go went, and every entry outside the cleaned
# folders keeps its type, mode, owner, size, change time and link target.
#
#   test_hostile.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"
world_setup "$1"

C=$H/.cache-xdg
FP=$H/.config/mozilla/firefox/real.default
FC=$C/mozilla/firefox/real.default

# Unmounts what a row mounted below the world, the innermost first.
unmount_world() {
  awk -v w="$W/world/" 'substr($5, 1, length(w)) == w { print $5 }' /proc/self/mountinfo |
    sort -r | while IFS= read -r point; do umount "$(printf '%b' "$point")"; done
}

# The world every row starts from: a home with one real Firefox profile and
# its cache, empty temporary folders, and a victim outside the home.
bare_world() {
  world_stop_helpers
  world_unbind_temp
  unmount_world
  rm -rf "$W/world"
  mkdir -p "$W/world/tmp" "$W/world/vartmp" "$H/tmp-own"
  mk "$W/world/victim/precious.txt" "precious"
  mk "$W/world/victim/cache2/entries/victim-entry" "the victim's, named like a cache entry"
  mkdir -p "$H/.config/mozilla/firefox"
  printf '[Profile0]\nName=default\nIsRelative=1\nPath=real.default\n' >"$H/.config/mozilla/firefox/profiles.ini"
  mk "$FP/prefs.js"
  mk "$FP/places.sqlite" "bookmarks"
  mk "$FP/cookies.sqlite" "cookies"
  mk "$FC/cache2/entries/E1"
}

# Everything is the user's, the temporary folders are root's and sticky.
seal_world() {
  chown -R -h "$U:$U" "$W/world"
  chown root:root "$W/world" "$W/world/tmp" "$W/world/vartmp"
  chmod 755 "$W/world"
  chmod 1777 "$W/world/tmp" "$W/world/vartmp"
  world_bind_temp
}

# The manifest less the entries in the cleaned folders (one a line).
manifest_outside() {
  awk -F '\t' 'NR == FNR { if ($0 != "") cleaned[$0] = 1; next }
    { for (c in cleaned) if ($1 == c || index($1, c "/") == 1) next; print }' \
    <(printf '%s\n' "${CLEANED[@]}") <(printf '%s\n' "$1")
}

# --- the rows: lay_ID builds the row's world; fix_ID, when there is one,
# --- changes owners and modes after sealing; act_ID replaces the runs.

# 1: links above a cleaned folder.
lay_1a() { # ~/.cache/mozilla/firefox/x.default -> ~/Pictures
  mk "$H/Pictures/thumbnails/holiday.png" "a picture"
  ln -s "$H/Pictures" "$C/mozilla/firefox/x.default"
  GONE=("$FC/cache2/entries/E1")
  CLEANED=("$FC/cache2")
}
lay_1b() { # Chromium's "Profile 2" -> a folder of the user's in /tmp
  local P=$H/.config/chromium
  mk "$P/Default/Preferences" "{}"
  mk "$P/Default/Cache/Cache_Data/f1"
  for d in Preferences Cache/Cache_Data/v1 "Code Cache/js/v2" GPUCache/v3; do
    mk "$W/world/tmp/victim/$d"
  done
  ln -s /tmp/victim "$P/Profile 2"
  GONE=("$P/Default/Cache/Cache_Data/f1")
  CLEANED=("$P/Default/Cache")
}
lay_1c() { # ~/.config/chromium -> another folder, through 1.bat and 3.bat
  local E=$H/Backup/chromium
  mk "$E/Default/Preferences" "{}"
  mk "$E/Default/Cookies" "cookies kept elsewhere"
  mk "$E/Default/Cache/Cache_Data/f1"
  mk "$E/ShaderCache/data_0"
  mkdir -p "$H/.config"
  ln -s "$E" "$H/.config/chromium"
  mk "$H/.config/google-chrome/Default/Preferences" "{}"
  mk "$H/.config/google-chrome/Default/Cookies" "chrome cookies"
  GONE=("$H/.config/google-chrome/Default/Cookies" "$FC/cache2/entries/E1" "$FP/cookies.sqlite")
  CLEANED=("$H/.config/google-chrome/Default/Cookies" "$FC/cache2" "$FP/cookies.sqlite")
}

# 2: profiles.ini is not trusted.
lay_2a() { # IsRelative=0, Path=the home folder
  printf '[Profile1]\nIsRelative=0\nPath=%s\n' "$H" >>"$H/.config/mozilla/firefox/profiles.ini"
  mk "$H/thumbnails/mine.png" "the user's own folder named thumbnails"
  mk "$H/cookies.sqlite" "a file in the home named like a cookie store"
  mk "$H/prefs.js" "even with a prefs.js"
  GONE=("$FC/cache2/entries/E1" "$FP/cookies.sqlite")
  CLEANED=("$FC/cache2" "$FP/cookies.sqlite")
}
lay_2b() { # Path=../../../Pictures (from ~/.config/mozilla/firefox)
  printf '[Profile1]\nIsRelative=1\nPath=../../../Pictures\n' >>"$H/.config/mozilla/firefox/profiles.ini"
  mk "$H/Pictures/thumbnails/holiday.png" "a picture"
  mk "$H/Pictures/cookies.sqlite" "a file named like a cookie store"
  GONE=("$FC/cache2/entries/E1" "$FP/cookies.sqlite")
  CLEANED=("$FC/cache2" "$FP/cookies.sqlite")
  ROW_MESSAGE="Pictures: it holds no prefs.js or times.json"
  ROW_MESSAGES=2 # 2.bat's and 3.bat's
}

# 3: another user's link in a shared sticky folder.
lay_3() { # XDG_CACHE_HOME=/tmp, /tmp/mozilla/firefox -> ~/Pictures planted
  mk "$H/Pictures/album/thumbnails/holiday.png" "a picture"
  mkdir -p "$W/world/tmp/mozilla"
  ln -s "$H/Pictures" "$W/world/tmp/mozilla/firefox"
  mk "$W/world/tmp/old-own.txt" "the user's own old file"
  ROW_ENV=(XDG_CACHE_HOME=/tmp)
  GONE=(/tmp/old-own.txt "$FP/cookies.sqlite")
  CLEANED=(/tmp/old-own.txt "$FP/cookies.sqlite")
}
fix_3() {
  chown -h "$OTHER:$OTHER" "$W/world/tmp/mozilla" "$W/world/tmp/mozilla/firefox"
  chmod 755 "$W/world/tmp/mozilla"
}

# 3b: another user's real folders in a shared sticky folder, holding a file
# of the user's where a cache would be.
lay_3b() { # XDG_CACHE_HOME=/tmp, /tmp/mozilla/... made by another user
  mk "$W/world/tmp/mozilla/firefox/real.default/cache2/entries/E2" "the user's, in another's folder"
  ROW_ENV=(XDG_CACHE_HOME=/tmp)
}
fix_3b() {
  local folder
  for folder in mozilla mozilla/firefox mozilla/firefox/real.default \
    mozilla/firefox/real.default/cache2; do
    chown "$OTHER:$OTHER" "$W/world/tmp/$folder"
    chmod 1777 "$W/world/tmp/$folder"
  done
}

# 4: a component above a cleaned folder swapped for a link, again and again.
lay_4() {
  mk "$FC/startupCache/s1"
  CLEANED=("$C/mozilla/firefox")
}
racer_gone() {
  ! kill -0 "$1" 2>/dev/null
}
act_4() {
  local stop=$W/aux/stop-race racer
  rm -f "$stop"
  # It stops only between two swaps, with the folder back in place: killed,
  # it could leave a link behind, or an mv or ln of its own still running.
  start_as_user 'cd "$1" || exit 1
    until [ -e "$3" ]; do
      mv -T real.default real.aside && ln -sn "$2" real.default && rm real.default && mv -T real.aside real.default
    done' "$C/mozilla/firefox" "$W/world/victim" "$stop"
  racer=$STARTED_PID
  local _ statuses=''
  for _ in $(seq 40); do
    run_script 2.bat
    statuses="$statuses$RUN_STATUS "
  done
  touch "$stop"
  poll racer_gone "$racer" || { echo "the race in row 4 did not stop"; exit 1; }
  world_stop_helpers
  check "4: the race ended with the profile folder in place" test -d "$FC" -a ! -L "$FC"
  check "4: 40 runs of 2.bat during the race end with 0 or 1 (got $statuses)" \
    test -z "$(tr -d '01 ' <<<"$statuses")"
}

# 4b: the folder above a cache swapped for a link to the victim's while the
# helper is inside the cache: it goes on with the folders it holds open, and
# removes nothing of the victim's. strace stops the helper at each dup(),
# which it makes only to read a folder it opened (the shell makes none), so
# the swap happens exactly after it opened the cache, every time.
lay_4b() {
  mk "$W/world/victim/mozilla/firefox/real.default/cache2/entries/victim-entry" "the victim's"
  # Renaming ~/.cache-xdg/mozilla twice changes its change time: left out
  # of the manifest, the real cache entry is checked on its own below.
  CLEANED=("$C/mozilla")
}
# The ids of the test user's processes that are stopped.
stopped_pids() {
  local stat line pid
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    pid=${line%% *}
    # The state follows the name in brackets, which may hold anything.
    case ${line##*) } in [tT]\ *) ;; *) continue ;; esac
    [ "$(stat -c %u "/proc/$pid" 2>/dev/null)" = "$U" ] && echo "$pid"
  done
}
act_4b() {
  if ! as_user strace -o /dev/null true 2>/dev/null; then
    echo "# 4b skipped: this machine does not let a process trace its own child"
    return 0
  fi
  local swapped=no pid pids runner fd
  (cd / && as_user faketime -f +2d strace -f -o /dev/null -e trace=dup -e inject=dup:signal=SIGSTOP \
    /bin/sh "$W/aux/scripts/2.bat") >"$W/aux/out" 2>"$W/aux/err" &
  runner=$!
  T_PIDS+=("$runner")
  # Polls, as poll does, until the script ends: each stop is let go.
  while kill -0 "$runner" 2>/dev/null; do
    pids=$(stopped_pids)
    [ -n "$pids" ] || { sleep 0.05 && continue; }
    for pid in $pids; do
      if [ "$swapped" = no ]; then
        for fd in /proc/"$pid"/fd/*; do
          [ "$(readlink "$fd")" = "$FC/cache2" ] || continue
          mv -T "$C/mozilla" "$C/mozilla.aside"
          ln -s "$W/world/victim/mozilla" "$C/mozilla"
          chown -h "$U:$U" "$C/mozilla"
          swapped=yes
          break
        done
      fi
      kill -CONT "$pid"
    done
  done
  RUN_STATUS=0
  wait "$runner" || RUN_STATUS=$?
  RUN_ERR=$(cat "$W/aux/err")
  [ -d "$C/mozilla.aside" ] && rm "$C/mozilla" && mv -T "$C/mozilla.aside" "$C/mozilla"
  check "4b: the folder above the cache was swapped while the helper was inside it" test "$swapped" = yes
  check "4b: the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  check "4b: the real cache entry went, through the folder held open" test ! -e "$FC/cache2/entries/E1"
  check "4b: the victim's entry stays" test -f "$W/world/victim/mozilla/firefox/real.default/cache2/entries/victim-entry"
}

# 5: the variables the scripts once read for their tests mean nothing now.
lay_5() {
  mk "$H/Documents/letter.odt" "a letter"
  mk "$H/Documents/log.txt" "the user's own log"
  ROW_ENV=("PURGELY_TEST_TEMP_ROOTS=$H/Documents" "PURGELY_TEST_NOW=$((NOW + 400 * 86400))"
    "PURGELY_RUN_ALL=$H/Documents/log.txt")
  GONE=("$FC/cache2/entries/E1" "$FP/cookies.sqlite")
  CLEANED=("$FC/cache2" "$FP/cookies.sqlite")
}

# 6: the trash of a disk mounted where the path holds a space.
lay_6() {
  mkdir -p "$W/world/media/USB DISK"
  mount -t tmpfs -o size=1m,mode=0755 purgely-test "$W/world/media/USB DISK"
  mk "$W/world/media/USB DISK/.Trash-$U/files/on-the-stick.txt"
  mk "$W/world/media/USB DISK/.Trash-$U/info/on-the-stick.txt.trashinfo" "[Trash Info]"
  GONE=("$W/world/media/USB DISK/.Trash-$U/files/on-the-stick.txt"
    "$W/world/media/USB DISK/.Trash-$U/info/on-the-stick.txt.trashinfo")
  CLEANED=("${GONE[@]}")
}
fix_6() {
  chown root:root "$W/world/media/USB DISK"
}

# 7: a trashed folder with read-only folders in it; an entry that cannot go
# keeps its description.
lay_7() {
  local T=$H/.local/share/Trash
  mk "$T/files/project/node_modules/pkg/index.js"
  mk "$T/files/project/unpacked/README"
  mk "$T/info/project.trashinfo" "[Trash Info]"
  mk "$T/files/shared/theirs.txt" "another user's file in a trashed folder"
  mk "$T/info/shared.trashinfo" "[Trash Info]"
  mk "$T/info/orphan.trashinfo" "[Trash Info] of an entry long gone"
  GONE=("$T/files/project" "$T/info/project.trashinfo" "$T/info/orphan.trashinfo")
  CLEANED=("$T/files/project" "$T/info/project.trashinfo" "$T/info/orphan.trashinfo")
}
fix_7() {
  local T=$H/.local/share/Trash
  chown "$OTHER:$OTHER" "$T/files/shared/theirs.txt"
  chmod 555 "$T/files/project/node_modules/pkg" "$T/files/project/node_modules" "$T/files/project/unpacked"
}

# 8: Opera keeps its single profile in its user-data folder itself.
lay_8() {
  mk "$H/.config/opera/Preferences" "{}"
  mk "$H/.config/opera/Bookmarks" "opera bookmarks"
  mk "$H/.config/opera/Cookies" "opera cookies"
  mk "$H/.config/opera/GPUCache/data_0"
  mk "$C/opera/Cache/Cache_Data/f1"
  GONE=("$H/.config/opera/Cookies" "$H/.config/opera/GPUCache/data_0" "$C/opera/Cache/Cache_Data/f1"
    "$FC/cache2/entries/E1")
  CLEANED=("$H/.config/opera/Cookies" "$H/.config/opera/GPUCache" "$C/opera/Cache" "$FC/cache2"
    "$FP/cookies.sqlite")
}

# 9: a per-user temporary folder below a folder only root may read.
lay_9() {
  mk "$W/world/tmp/user/$U/old-private.txt"
  ROW_ENV=("TMPDIR=/tmp/user/$U")
  GONE=("/tmp/user/$U/old-private.txt")
  CLEANED=("/tmp/user/$U/old-private.txt")
}
fix_9() {
  chown root:root "$W/world/tmp/user"
  chmod 711 "$W/world/tmp/user"
  chmod 700 "$W/world/tmp/user/$U"
}

# 10: a folder of the user's that no one may read, inside a cache.
lay_10() {
  mk "$FC/cache2/locked/inside"
  GONE=("$FC/cache2/entries/E1")
  CLEANED=("$FC/cache2/entries")
  ROW_MESSAGE="cannot read $FC/cache2/locked: left as it is"
}
fix_10() {
  chmod 000 "$FC/cache2/locked"
}

# 11: an unusable TMPDIR touches no other item.
lay_11() {
  mk "$H/draft.bak"
  mk "$W/world/tmp/old-own.txt"
  ROW_ENV=(TMPDIR=/)
  GONE=("$H/draft.bak" /tmp/old-own.txt "$FC/cache2/entries/E1" "$FP/cookies.sqlite")
  CLEANED=("${GONE[@]}" "$FC/cache2")
}

# 12: ~/.cache is the user's own link to another disk.
lay_12() {
  local D=$W/world/disk/cache
  mk "$D/mozilla/firefox/real.default/cache2/entries/on-disk"
  mk "$D/chromium/Default/Cache/Cache_Data/f1"
  mk "$H/.config/chromium/Default/Preferences" "{}"
  ln -s "$D" "$H/.cache"
  ROW_ENV=(XDG_CACHE_HOME=)
  GONE=("$D/mozilla/firefox/real.default/cache2/entries/on-disk" "$D/chromium/Default/Cache/Cache_Data/f1")
  CLEANED=("$D/mozilla/firefox/real.default/cache2" "$D/chromium/Default/Cache" "$FP/cookies.sqlite")
}

# 13: Firefox's leftover "lock" names a process that is now something else.
lay_13() {
  GONE=("$FC/cache2/entries/E1")
  CLEANED=("$FC/cache2")
}
fix_13() {
  start_as_user 'exec sleep 600'
  ln -s "127.0.0.1:+$STARTED_PID" "$FP/lock"
  chown -h "$U:$U" "$FP/lock"
}

# 14: one Firefox running, one line saying so.
lay_14() {
  mkdir -p "$C/mozilla/firefox"
  cp "$(command -v sleep)" "$W/aux/bin/firefox"
  CLEANED=()
  ROW_MESSAGE="Firefox is running"
}
fix_14() {
  start_as_user 'exec "$1" 600' "$W/aux/bin/firefox"
}

# --- Worlds where a shell that checks a path and then acts on it reached past
# --- what is the user's; the helper opens what it checks and acts on that.

# A bind mount of the same disk inside a cache: another mount, though its
# device is the cache's own.
lay_bind() {
  mk "$H/Documents/letter.odt" "a letter"
  mkdir -p "$FC/cache2/docs"
  GONE=("$FC/cache2/entries/E1")
  CLEANED=("$FC/cache2/entries")
}
fix_bind() {
  mount --bind "$H/Documents" "$FC/cache2/docs"
}

# Starting points reached through another user's link: in a folder of theirs
# in /tmp, or directly in /tmp (where protected_symlinks may be off).
lay_squat_tmpdir() {
  mk "$H/Documents/letter.odt" "a letter, old by the moved clock"
  mkdir -p "$W/world/tmp/squat"
  ln -s "$H/Documents" "$W/world/tmp/squat/t"
  ROW_ENV=(TMPDIR=/tmp/squat/t)
  ROW_MESSAGE="a link that another user could have laid"
}
fix_squat_tmpdir() {
  chown -h "$OTHER:$OTHER" "$W/world/tmp/squat" "$W/world/tmp/squat/t"
  chmod 755 "$W/world/tmp/squat"
}
lay_squat_cache() {
  mk "$H/Documents/mozilla/firefox/real.default/cache2/entries/doc" "a document"
  mkdir -p "$W/world/tmp/squat"
  ln -s "$H/Documents" "$W/world/tmp/squat/c"
  ROW_ENV=(XDG_CACHE_HOME=/tmp/squat/c)
  ROW_MESSAGE="a link that another user could have laid"
}
fix_squat_cache() {
  fix_squat_tmpdir
  chown -h "$OTHER:$OTHER" "$W/world/tmp/squat/c"
}
lay_tmp_link() {
  mk "$H/Documents/letter.odt" "a letter, old by the moved clock"
  ln -s "$H/Documents" "$W/world/tmp/t"
  ROW_ENV=(TMPDIR=/tmp/t)
  ROW_MESSAGE="a link that another user could have laid"
}
fix_tmp_link() {
  chown -h "$OTHER:$OTHER" "$W/world/tmp/t"
}

# A disk whose root another user owns, where the user's .Trash-UID is that
# user's link into the home: the state a swap leaves, which the helper meets
# at its O_NOFOLLOW open whenever the swap happens.
lay_trash_swap() {
  mkdir -p "$W/world/media/disk"
  mount -t tmpfs -o size=1m,mode=1777 purgely-test "$W/world/media/disk"
  mk "$H/Private/files/diary.txt" "the user's own, never trashed"
  mk "$H/Private/info/diary.txt.trashinfo" "[Trash Info]"
  ln -s "$H/Private" "$W/world/media/disk/.Trash-$U"
  ROW_MESSAGE="it is a symbolic link"
}
fix_trash_swap() {
  chown -h "$OTHER:$OTHER" "$W/world/media/disk" "$W/world/media/disk/.Trash-$U"
}

# A trash whose files folder cannot be walked keeps every description: they
# are all that lets its entries be restored.
trash_with_files() {
  local T=$H/.local/share/Trash
  mk "$T/info/report.odt.trashinfo" "[Trash Info]"
  mk "$T/info/orphan.trashinfo" "[Trash Info] of an entry long gone"
  ROW_MESSAGE="the trash is left as it is"
}
lay_trash_files_link() {
  trash_with_files
  mk "$H/Elsewhere/report.odt" "a report"
  ln -s "$H/Elsewhere" "$H/.local/share/Trash/files"
}
lay_trash_files_root() {
  trash_with_files
  mk "$H/.local/share/Trash/files/report.odt" "a report"
}
fix_trash_files_root() {
  chown root:root "$H/.local/share/Trash/files"
}
lay_trash_files_000() {
  lay_trash_files_root
}
fix_trash_files_000() {
  chmod 000 "$H/.local/share/Trash/files"
}
lay_trash_files_0300() {
  lay_trash_files_root
}
fix_trash_files_0300() {
  chmod 300 "$H/.local/share/Trash/files"
}

# A keep list that exists and cannot be read refuses every removal.
lay_keep_unreadable() {
  mkdir -p "$H/.config/Kestrolan"
  printf '%s\n' "$FC/cache2/entries/E1" >"$H/.config/Kestrolan/Purgely.keep"
  ROW_MESSAGE="the keep list"
}
fix_keep_unreadable() {
  chmod 000 "$H/.config/Kestrolan/Purgely.keep"
}

# An empty entry in PATH names the working folder; the scripts drop it, and
# their working folder is the home folder, never a shared one.
lay_path_dot() {
  mk "$W/world/vartmp/old-own.txt" "the user's own old file"
  printf '#!/bin/sh\ntouch /tmp/planted-program-ran\n' >"$W/world/vartmp/notify-send"
  ROW_ENV=(PATH=/usr/bin:/bin:)
  GONE=(/var/tmp/old-own.txt)
  CLEANED=(/var/tmp/old-own.txt)
}
fix_path_dot() {
  chown "$OTHER:$OTHER" "$W/world/vartmp/notify-send"
  chmod 755 "$W/world/vartmp/notify-send"
}

# Unreadable folders: one that is cleaned is named and fails the run; one the
# item never cleans is never mentioned.
lay_cache_0300() {
  ROW_MESSAGE="cannot read $FC/cache2"
}
fix_cache_0300() {
  chmod 300 "$FC/cache2"
}
lay_vault_000() {
  mk "$H/vault/secret.old" "in a folder no one may read"
  mk "$H/junk.tmp"
  GONE=("$H/junk.tmp")
  CLEANED=("$H/junk.tmp")
}
fix_vault_000() {
  chmod 000 "$H/vault"
}
lay_secret_000() {
  mk "$H/.config/secret/recently-used.xbel" "not the recent-documents list"
  mk "$H/.recently-used" "GTK 2's list"
  GONE=("$H/.recently-used")
  CLEANED=("$H/.recently-used")
}
fix_secret_000() {
  chmod 000 "$H/.config/secret"
}

# A trashed folder holding one that no one may read: the preview lists what
# the run removes, all of it.
lay_trash_000() {
  local T=$H/.local/share/Trash
  mk "$T/files/project/locked/a.txt"
  mk "$T/files/project/locked/deeper/b.txt"
  mk "$T/info/project.trashinfo" "[Trash Info]"
  GONE=("$T/files/project" "$T/info/project.trashinfo")
  CLEANED=("${GONE[@]}")
}
fix_trash_000() {
  chmod 000 "$H/.local/share/Trash/files/project/locked"
}

# A keep list of 100,000 paths is read once into a set.
lay_keep_long() {
  mk "$FC/cache2/entries/E2"
  mkdir -p "$H/.config/Kestrolan"
  { seq -f "$H/elsewhere/%g" 100000; printf '%s\n' "$FC/cache2/entries/E1"; } \
    >"$H/.config/Kestrolan/Purgely.keep"
  GONE=("$FC/cache2/entries/E2")
  CLEANED=("$FC/cache2/entries/E2")
}
act_keep_long() {
  run_script 2.bat --preview
  check "keep_long: the preview marks the kept entry: $RUN_OUT" grep -qF "$FC/cache2/entries/E1 (kept)" <<<"$RUN_OUT"
  run_script 2.bat
  check "keep_long: the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  check "keep_long: the kept entry stays" test -f "$FC/cache2/entries/E1"
}

# Freed space is the blocks released: a sparse file frees what it holds, not
# its size, and a file with two names in the cache is freed once.
lay_sparse() {
  truncate -s 1G "$FC/cache2/entries/sparse"
  printf 'some data' | dd of="$FC/cache2/entries/sparse" bs=1 seek=4096 conv=notrunc status=none
  head -c 20000 /dev/zero >"$FC/cache2/entries/twice"
  ln "$FC/cache2/entries/twice" "$FC/cache2/entries/twice-again"
  GONE=("$FC/cache2/entries/sparse" "$FC/cache2/entries/twice" "$FC/cache2/entries/E1")
  CLEANED=("$FC/cache2")
}
# A size as the scripts' summaries give it.
human_size() {
  python3 -c 'import sys
b, div, unit = int(sys.argv[1]), 1, "B"
for u in ("KiB", "MiB", "GiB", "TiB"):
    if b < div * 1024: break
    div, unit = div * 1024, u
print(f"{b} B" if div == 1 else f"{(b * 20 + div) // (2 * div) // 10}.{(b * 20 + div) // (2 * div) % 10} {unit}")' "$1"
}
act_sparse() {
  local blocks
  # Each inode once, as the disk counts it.
  blocks=$(find "$FC/cache2" -mindepth 1 -printf '%i %b\n' | sort -u | awk '{ s += $2 } END { print s * 512 }')
  run_script 2.bat
  check "sparse: the run ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  check "sparse: it says it freed the blocks released, $(human_size "$blocks"): $RUN_OUT" \
    grep -qF "freed $(human_size "$blocks")." <<<"$RUN_OUT"
}

# A day is 24 hours, not two calendar days: a file untouched for 30 hours
# goes, one modified 20 hours ago stays (its change time, 30 hours, counts
# only with the modification time).
lay_age30() {
  mk "$W/world/tmp/thirty-hours.txt"
  mk "$W/world/tmp/twenty-hours.txt"
  ROW_CLOCK=+30h
  GONE=(/tmp/thirty-hours.txt)
  CLEANED=(/tmp/thirty-hours.txt)
}
fix_age30() {
  touch -d "@$((NOW + 10 * 3600))" "$W/world/tmp/twenty-hours.txt"
}

# Two guards: TMPDIR=$HOME is never cleaned as a temporary folder, and a
# file whose change time is young stays, however old its modification time.
lay_home_tmpdir() {
  mk "$H/notes.txt" "old by the moved clock, in the home folder"
  ROW_ENV=("TMPDIR=$H")
  ROW_MESSAGE="it is the home folder itself"
}
# The same folder reached through a link: resolved, it is the home folder.
lay_home_tmpdir_link() {
  mk "$H/notes.txt" "old by the moved clock, in the home folder"
  ln -s "$H" "$W/world/home-link"
  ROW_ENV=("TMPDIR=$W/world/home-link")
  ROW_MESSAGE="it is the home folder itself"
}
lay_ctime() {
  mk "$W/world/tmp/modified-long-ago.txt"
  mk "$W/world/tmp/really-old.txt"
  ROW_CLOCK=
}
fix_ctime() {
  # Its change time is now: only a moved clock could make it old.
  touch -d "@$((NOW - 3 * 86400))" "$W/world/tmp/modified-long-ago.txt"
  CLEANED=()
}

# id | script | status | what
ROWS=(
  "1a|2.bat|0|a profile's cache folder linked to the pictures"
  "1b|1.bat|0|a Chromium profile linked out of the home"
  "1c|7.bat|0|the Chromium user-data folder linked elsewhere"
  "2a|7.bat|0|profiles.ini naming the home folder"
  "2b|7.bat|0|profiles.ini climbing to the pictures"
  "3|7.bat|0|another user's link in /tmp as XDG_CACHE_HOME"
  "3b|2.bat|0|another user's folders in /tmp as XDG_CACHE_HOME"
  "4|2.bat|0|a folder above the cache swapped for a link during the runs"
  "4b|2.bat|0|a folder above the cache swapped for a link while the helper is inside it"
  "5|7.bat|0|the old test-only variables set"
  "6|6.bat|0|a trash on a disk whose mount point holds a space"
  "7|6.bat|0|read-only folders in the trash"
  "8|7.bat|0|Opera's single profile"
  "9|4.bat|0|TMPDIR below a root-only /tmp/user"
  "10|2.bat|1|an unreadable folder of the user's in a cache"
  "11|7.bat|0|TMPDIR=/"
  "12|7.bat|0|~/.cache linked to another disk"
  "13|2.bat|0|a stale Firefox lock naming a live process"
  "14|2.bat|75|a running Firefox"
  "home_tmpdir|4.bat|0|TMPDIR set to the home folder"
  "home_tmpdir_link|4.bat|0|TMPDIR set to a link to the home folder"
  "ctime|4.bat|0|an old modification time, a young change time, the true clock"
  "bind|2.bat|0|~/Documents bind-mounted inside a Firefox cache2"
  "squat_tmpdir|4.bat|0|TMPDIR through another user's link in their folder in /tmp"
  "squat_cache|2.bat|0|XDG_CACHE_HOME through another user's link in their folder in /tmp"
  "tmp_link|4.bat|0|TMPDIR through another user's link directly in /tmp"
  "trash_swap|6.bat|0|a disk's .Trash-UID that is another user's link into the home"
  "trash_files_link|6.bat|1|the trash's files folder a link"
  "trash_files_root|6.bat|1|the trash's files folder root's"
  "trash_files_000|6.bat|1|the trash's files folder at mode 000"
  "trash_files_0300|6.bat|1|the trash's files folder at mode 0300"
  "keep_unreadable|2.bat|77|a keep list that cannot be read"
  "path_dot|4.bat|0|an empty PATH entry and another user's notify-send in /var/tmp"
  "cache_0300|2.bat|1|a cache2 of the user's that can only be written"
  "vault_000|8.bat|0|an unreadable folder in the home, which 8.bat never cleans"
  "secret_000|5.bat|0|an unreadable ~/.config/secret, which 5.bat never cleans"
  "trash_000|6.bat|0|a trashed folder holding a folder no one may read"
  "keep_long|2.bat|0|a keep list of 100,000 paths"
  "sparse|2.bat|0|a sparse file and a file with two names in a cache"
  "age30|4.bat|0|files untouched for 30 hours and modified 20 hours ago"
)

for row in "${ROWS[@]}"; do
  IFS='|' read -r id script status what <<<"$row"
  # HOSTILE_ROWS="1b 7" runs only those rows.
  case " ${HOSTILE_ROWS:-$id} " in *" $id "*) ;; *) continue ;; esac
  echo "# $id: $what"
  GONE=() CLEANED=() ROW_ENV=() ROW_CLOCK=+2d ROW_MESSAGE='' ROW_MESSAGES=1
  bare_world
  "lay_$id"
  seal_world
  ! declare -F "fix_$id" >/dev/null || "fix_$id"
  before=$(manifest)
  if declare -F "act_$id" >/dev/null; then
    "act_$id"
  else
    RUN_CLOCK=$ROW_CLOCK with_env "${ROW_ENV[@]}" -- run_script "$script" --preview
    check "$id: the preview ends with $status (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq "$status"
    after=$(manifest)
    check "$id: the preview changes nothing:
$(diff <(printf '%s\n' "$before") <(printf '%s\n' "$after"))" test "$after" = "$before"
    preview=$(listing "$RUN_OUT")
    RUN_CLOCK=$ROW_CLOCK with_env "${ROW_ENV[@]}" -- run_script "$script"
    check "$id: the run ends with $status (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq "$status"
    check "$id: the run removes what the preview listed:
$(diff <(printf '%s\n' "$preview") <(listing "$RUN_OUT"))" test "$(listing "$RUN_OUT")" = "$preview"
    if [ -n "$ROW_MESSAGE" ]; then
      check "$id: it says '$ROW_MESSAGE', $ROW_MESSAGES time(s): $RUN_ERR" \
        test "$(grep -cF -- "$ROW_MESSAGE" <<<"$RUN_ERR")" -eq "$ROW_MESSAGES"
    fi
  fi
  for path in "${GONE[@]}"; do
    check "$id: $path went" test ! -e "$path" -a ! -L "$path"
  done
  after=$(manifest)
  check "$id: nothing outside the cleaned folders changed:
$(diff <(manifest_outside "$before") <(manifest_outside "$after"))" \
    test "$(manifest_outside "$after")" = "$(manifest_outside "$before")"
done

echo "# No delivered script reads a variable of the tests'"
# The copies the rows ran: the run folder itself may lie below the /tmp that
# the world now covers. A missing file fails the check, as a match does.
readers=$(grep -l 'PURGELY_' "$W"/aux/scripts/*.bat "$W"/aux/scripts/purgely-lib.sh 2>&1)
check "no script names a PURGELY_ variable: $readers" test -z "$readers"

finish
