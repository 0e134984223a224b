#!/usr/bin/env bash
# Every clean-up script against a fake user's world: a preview changes
# nothing and lists exactly what the real run then removes; the run removes
# what its item names and nothing else (every other entry of the world keeps
# its type, mode, owner, size, change time and link target, and the victim and
# the bookmarks their checksums); a second run finds nothing. Then 7.bat runs
# them all on a fresh world, with one notification.
#
#   test_clean.sh SCRIPTS_DIR
set -uo pipefail
source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"

world_setup "$1"
world_build

C=home/.cache-xdg
FF=$C/mozilla/firefox/abcd1234.default-esr
ELSE=home/Profiles/elsewhere.default
CR=home/.config/chromium
CRC=$C/chromium
TRASH=home/.local/share/Trash
FFP=home/.config/mozilla/firefox/abcd1234.default-esr

# What each script must remove, relative to the world; a folder ends in "/".
# Another user's file keeps the folder it is in.
declare -A EXPECTED
EXPECTED[2.bat]="
$FF/cache2/entries/81C2DBFA9D99F6A0AB3B77C0213CCAC6162E9489
$FF/cache2/entries/98AED27BFC19FE761C3316CDFC85365C691E7841
$FF/cache2/entries/-rf
$FF/cache2/entries/line\\nbreak
$FF/cache2/entries/file-link
$FF/cache2/doomed/
$FF/cache2/--preview
$FF/cache2/folder-link
$FF/startupCache/startupCache.8.little
$FF/startupCache/webext.sc.lz4
$FF/thumbnails/4f1a.png
$ELSE/cache2/entries/E1
$ELSE/cache2/entries/
$ELSE/startupCache/startupCache.8.little
home/snap/firefox/common/.cache/mozilla/firefox/snap0001.default/cache2/entries/S1
home/snap/firefox/common/.cache/mozilla/firefox/snap0001.default/cache2/entries/"

EXPECTED[1.bat]="
$CR/ShaderCache/data_0
$CR/GrShaderCache/data_1
$CR/GraphiteDawnCache/data_2
$CR/component_crx_cache/abc_1.crx3
$CR/extensions_crx_cache/def_2.crx
$CR/Default/GPUCache/data_0
$CR/Default/DawnCache/data_0
$CR/Profile 1/GPUCache/data_0
$CR/Profile 1/DawnCache/data_0
$CR/Profile 2/GPUCache/data_0
$CR/Profile 2/DawnCache/data_0
$CR/Default/Code Cache/js/index
$CR/Default/Code Cache/js/
$CR/Default/Cache/Cache_Data/f_000001
$CR/Default/Cache/Cache_Data/
$CRC/Default/Cache/Cache_Data/index
$CRC/Default/Cache/Cache_Data/data_0
$CRC/Default/Cache/Cache_Data/
$CRC/Default/Code Cache/js/index-dir/the-real-index
$CRC/Default/Code Cache/js/index-dir/
$CRC/Default/Code Cache/js/
$CRC/Default/Code Cache/wasm/index
$CRC/Default/Code Cache/wasm/
$CRC/Profile 1/Cache/Cache_Data/f_000002
$CRC/Profile 1/Cache/Cache_Data/
$C/google-chrome/Default/Cache/Cache_Data/f_000003
$C/google-chrome/Default/Cache/Cache_Data/
$CR/Default/Service Worker/CacheStorage/abc/index
$CR/Default/Service Worker/CacheStorage/abc/
$CR/Default/Service Worker/ScriptCache/index
$CR/Default/Shared Dictionary/cache/index
home/.config/opera/GPUCache/data_0
home/.config/opera/ShaderCache/data_0
$C/opera/Cache/Cache_Data/f_000004
$C/opera/Cache/Cache_Data/"

EXPECTED[6.bat]="
$TRASH/files/report.odt
$TRASH/files/old project/notes.txt
$TRASH/files/old project/
$TRASH/files/linked folder
$TRASH/info/report.odt.trashinfo
$TRASH/info/old project.trashinfo
$TRASH/expunged/half-gone
$TRASH/directorysizes
home/snap/gedit/712/.local/share/Trash/files/snapped.txt
home/snap/gedit/712/.local/share/Trash/info/snapped.txt.trashinfo"

EXPECTED[5.bat]="
home/.local/share/recently-used.xbel (emptied)
home/.local/share/RecentDocuments/report.odt.desktop
home/.local/share/RecentDocuments/photo.jpg.desktop
home/snap/gedit/712/.local/share/recently-used.xbel (emptied)
home/.recently-used.xbel
home/.recently-used
home/.kde/share/apps/RecentDocuments/old.txt.desktop
home/.kde4/share/apps/RecentDocuments/older.txt.desktop"

EXPECTED[4.bat]="
/tmp/old.txt
/tmp/olddir/nested/old2.txt
/tmp/olddir/nested/
/tmp/olddir/
/tmp/empty-old/
/tmp/-rf
/tmp/line\\nbreak.tmp
/var/tmp/old-in-var.txt
home/tmp-own/old-in-tmpdir.txt
$C/thumbnails/large/0a1b.png
$C/thumbnails/large/
$C/thumbnails/fail/gnome-thumbnail-factory/2c3d.png
$C/thumbnails/fail/gnome-thumbnail-factory/
$C/thumbnails/fail/
home/.thumbnails/normal/4e5f.png
home/.thumbnails/normal/"

EXPECTED[3.bat]="
$FFP/cookies.sqlite
$FFP/cookies.sqlite-wal
$FFP/cookies.sqlite-shm
$ELSE/cookies.sqlite
home/.mozilla/firefox/legacy01.default-release/cookies.sqlite
home/.mozilla/firefox/legacy01.default-release/cookies.sqlite-journal
home/snap/firefox/common/.mozilla/firefox/snap0001.default/cookies.sqlite
$CR/Default/Cookies
$CR/Default/Cookies-journal
$CR/Default/Extension Cookies
$CR/Default/Network/Cookies
$CR/Default/Network/Cookies-journal
$CR/Profile 1/Cookies
$CR/Profile 1/Cookies-journal
$CR/Profile 1/Network/Cookies
$CR/Profile 2/Cookies
$CR/Profile 2/Cookies-journal
home/.config/google-chrome/Default/Cookies
home/.config/opera/Cookies"

EXPECTED[8.bat]="
home/notes.old
home/REPORT.TMP
home/thesis.bak
home/mscreate.dir
home/draft.---"

EXPECTED[9.bat]=""
EXPECTED[10.bat]=""

# The expected paths of a script, absolute and sorted, as a listing shows them.
expected_paths() {
  local line
  while IFS= read -r line; do
    case $line in
      '') ;;
      /*) printf '%s\n' "$line" ;;
      *) printf '%s\n' "$W/world/$line" ;;
    esac
  done <<<"${EXPECTED[$1]}" | LC_ALL=C sort
}

notifications() {
  grep -c . "$W/aux/notify.log" || true
}

# An XML parser's view of a recent-documents list: "xbel N" for a valid list
# with N bookmarks.
xbel_state() {
  python3 -c 'import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
print(root.tag, len(root.findall("bookmark")))' "$1" 2>&1
}

check "the world's list holds two bookmarks to begin with" \
  test "$(xbel_state "$H/.local/share/recently-used.xbel")" = "xbel 2"
PRECIOUS=$(precious_sums)
check "the world holds bookmarks and a victim to guard" \
  test "$(printf '%s\n' "$PRECIOUS" | grep -c .)" -ge 12

# In item order, as a run of every item launches them.
for script in 2.bat 1.bat 6.bat 5.bat 4.bat 3.bat 8.bat 9.bat 10.bat; do
  before=$(manifest)
  expected=$(expected_paths "$script")
  removed=$(printf '%s\n' "$expected" | sed 's/ (emptied)$//')
  notified=$(notifications)

  run_script "$script" --preview
  check "$script --preview ends with status 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  check "$script --preview removes nothing" test "$(manifest)" = "$before"
  preview=$(listing "$RUN_OUT")
  check "$script --preview lists what must go:
$(diff <(printf '%s\n' "$expected") <(listed_paths "$RUN_OUT"))" \
    test "$(listed_paths "$RUN_OUT")" = "$expected"
  check "$script --preview shows a total" grep -q '^[^ ].*: Preview: ' <<<"$RUN_OUT"
  check "$script --preview shows no notification" test "$(notifications)" -eq "$notified"

  run_script "$script"
  check "$script ends with status 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
  check "$script removes exactly what its preview listed:
$(diff <(printf '%s\n' "$preview") <(listing "$RUN_OUT"))" test "$(listing "$RUN_OUT")" = "$preview"
  after=$(manifest)
  check "$script removes what must go and keeps everything else:
$(diff <(manifest_without "$before" "$removed") <(manifest_without "$after" "$removed"))" \
    test "$(manifest_without "$after" "$removed")" = "$(manifest_without "$before" "$removed")"
  gone=yes
  while IFS= read -r path; do
    [ -n "$path" ] || continue
    path=${path%/}
    path=${path//\\n/$'\n'}
    if [ -e "$path" ] || [ -L "$path" ]; then
      [ "$script" = 5.bat ] && [ "${path##*/}" = recently-used.xbel ] && continue
      gone=no
      echo "still there: $path"
    fi
  done <<<"$removed"
  check "$script leaves none of what must go" test "$gone" = yes
  if [ -n "$expected" ]; then
    check "$script reports what it freed" grep -Eq '^[^ ].*: Removed [0-9]+ entr(y|ies), freed ' <<<"$RUN_OUT"
  fi
  check "$script shows one notification" test "$(notifications)" -eq $((notified + 1))

  run_script "$script"
  check "a second $script ends with status 0" test "$RUN_STATUS" -eq 0
  check "a second $script removes nothing: $(listing "$RUN_OUT")" test -z "$(listing "$RUN_OUT")"
  check "a second $script says so" grep -q ': Nothing to remove\.$' <<<"$RUN_OUT"
  check "a second $script changes nothing" test "$(manifest)" = "$after"
done

# 8.bat lets the shell look for a matching name before it starts find, so a
# name must count there exactly as find's -iname counts it: each of these,
# alone in the home folder, matches only through its case or a leading dot.
rm -rf "$H/others.old" "$H/folder.bak" "$H/link.bak"
for name in .Hidden.BAK ..twice.tmp .old Notes.OLD MSCreate.Dir; do
  mk "$H/$name"
  chown "$U:$U" "$H/$name"
  run_script 8.bat
  check "8.bat removes $name when nothing else matches (status $RUN_STATUS: $RUN_ERR)" \
    test ! -e "$H/$name" -a "$RUN_STATUS" -eq 0
done

# The recent-documents lists are empty, valid lists of the user's alone.
for XBEL in "$H/.local/share/recently-used.xbel" "$H/snap/gedit/712/.local/share/recently-used.xbel"; do
  check "$XBEL is a valid, empty list (got $(xbel_state "$XBEL"))" test "$(xbel_state "$XBEL")" = "xbel 0"
  check "$XBEL is the user's, mode 0600" test "$(stat -c '%u %a' "$XBEL")" = "$U 600"
  check "no temporary file is left beside it" \
    test "$(find "${XBEL%/*}" -maxdepth 1 -name '.recently-used*' | wc -l)" -eq 0
done
check "the victim and the bookmarks are byte for byte unchanged" test "$(precious_sums)" = "$PRECIOUS"

# Delete-all on a fresh world: every item in table order, one notification.
world_stop_helpers
world_build
: >"$W/aux/notify.log"
before=$(manifest)
all_expected=$(for script in 2.bat 1.bat 6.bat 5.bat 4.bat 3.bat 8.bat; do
  expected_paths "$script"
done | LC_ALL=C sort)

run_script 7.bat --preview
check "7.bat --preview ends with status 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "7.bat --preview removes nothing" test "$(manifest)" = "$before"
check "7.bat --preview lists every item's removals:
$(diff <(printf '%s\n' "$all_expected") <(listed_paths "$RUN_OUT"))" \
  test "$(listed_paths "$RUN_OUT")" = "$all_expected"
preview=$(listing "$RUN_OUT")

run_script 7.bat
check "7.bat ends with status 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "7.bat removes exactly what its preview listed:
$(diff <(printf '%s\n' "$preview") <(listing "$RUN_OUT"))" test "$(listing "$RUN_OUT")" = "$preview"
order=$(sed -n 's/^\([^ ][^:]*\): .*/\1/p' <<<"$RUN_OUT" | tr '\n' '|')
check "7.bat runs the items in table order, then sums up (got $order)" test "$order" = \
  "Mozilla browser caches|Chromium browser caches|Trash|Recent documents|Temporary files|Browser cookies|Home folder clutter|Custom clean-up 1|Custom clean-up 2|Delete all|"
count=$(grep -c . <<<"$(listing "$RUN_OUT")")
check "7.bat's summary counts every removal" grep -q "^Delete all: Removed $count entries, freed " <<<"$RUN_OUT"
check "7.bat shows one notification for the whole run" test "$(notifications)" -eq 1
check "7.bat's notification is its summary" grep -q "|Purgely: Delete all|Removed $count entries" "$W/aux/notify.log"
removed=$(printf '%s\n' "$all_expected" | sed 's/ (emptied)$//')
after=$(manifest)
check "7.bat keeps everything else" \
  test "$(manifest_without "$after" "$removed")" = "$(manifest_without "$before" "$removed")"
run_script 7.bat
check "a second 7.bat removes nothing" test -z "$(listing "$RUN_OUT")"
check "a second 7.bat changes nothing" test "$(manifest)" = "$after"
check "the victim and the bookmarks are still unchanged" test "$(precious_sums)" = "$PRECIOUS"

finish
