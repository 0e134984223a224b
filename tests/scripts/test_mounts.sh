#!/usr/bin/env bash
# File systems mounted inside what a script cleans are left whole, mount
# point and all; trash folders on other mounted file systems are emptied when
# the desktop trash rules allow (sticky .Trash, own .Trash-UID), and left
# otherwise.
# Needs root to mount; the mounts live in a mount namespace of the test's own.
#
#   test_mounts.sh SCRIPTS_DIR
set -uo pipefail

source "$(dirname "$0")/world.sh"
world_enter_namespace "$@"
world_setup "$1"
world_build

# mount_here FOLDER OWNER: a small empty file system owned by OWNER.
mount_here() {
  mkdir -p "$1"
  mount -t tmpfs -o "size=1m,uid=$2,gid=$2,mode=0755" purgely-test "$1"
}
mount_here "$W/world/probe" 0 || skip_test "tmpfs cannot be mounted here"
umount "$W/world/probe" && rmdir "$W/world/probe"

C=$H/.cache-xdg
FF=$C/mozilla/firefox/abcd1234.default-esr
CRC=$C/chromium/Default/Cache/Cache_Data

# Inside caches and a temporary folder: empty mount points of the user's,
# which a script would otherwise take for folders to remove, and one with a
# space in its name that holds a file.
mount_here "$FF/cache2/mnt" "$U"
mount_here "$CRC/mount point" "$U"
echo data >"$CRC/mount point/inside"
chown "$U:$U" "$CRC/mount point/inside"
mount_here /tmp/mounted "$U"

# Other file systems with trash folders, good and bad.
mkdir -p "$W/world/media"
for n in 1 2 3 4 5 6; do mount_here "$W/world/media/usb$n" 0; done
mktrash() { # TRASH-FOLDER OWNER NAME
  mkdir -p "$1/files" "$1/info"
  echo data >"$1/files/$3"
  echo "[Trash Info]" >"$1/info/$3.trashinfo"
  chown -R "$2:$2" "$1"
}
mktrash "$W/world/media/usb1/.Trash-$U" "$U" a
echo "4096 1 a" >"$W/world/media/usb1/.Trash-$U/directorysizes"
chown "$U:$U" "$W/world/media/usb1/.Trash-$U/directorysizes"
mkdir -m 1777 "$W/world/media/usb2/.Trash"
mktrash "$W/world/media/usb2/.Trash/$U" "$U" b
mkdir -m 0777 "$W/world/media/usb3/.Trash"
mktrash "$W/world/media/usb3/.Trash/$U" "$U" c
mkdir -p "$W/world/elsewhere/$U/files"
echo data >"$W/world/elsewhere/$U/files/d"
chown -R "$U:$U" "$W/world/elsewhere"
ln -s "$W/world/elsewhere" "$W/world/media/usb4/.Trash"
mktrash "$W/world/media/usb5/.Trash-$U" "$OTHER" e
ln -s "$W/world/victim" "$W/world/media/usb6/.Trash-$U"
# A disk whose name holds a space, as desktops mount a labelled stick.
mount_here "$W/world/media/USB DISK" 0
mktrash "$W/world/media/USB DISK/.Trash-$U" "$U" f

run_script 2.bat --preview
check "2.bat --preview lists no mount point: $(listing "$RUN_OUT" | grep mnt)" \
  bash -c '! grep -q "/mnt/" <<<"$1"' _ "$(listing "$RUN_OUT")"
preview=$(listing "$RUN_OUT")
run_script 2.bat
check "2.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "2.bat removes what its preview listed" test "$(listing "$RUN_OUT")" = "$preview"
check "2.bat keeps the mount point in the cache" mountpoint -q "$FF/cache2/mnt"
check "2.bat cleans the cache around it" test ! -e "$FF/startupCache/webext.sc.lz4"

run_script 1.bat --preview
preview=$(listing "$RUN_OUT")
run_script 1.bat
check "1.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "1.bat removes what its preview listed" test "$(listing "$RUN_OUT")" = "$preview"
check "1.bat keeps what is on the file system mounted in the cache" test -f "$CRC/mount point/inside"
check "1.bat cleans the cache around it" test ! -e "$CRC/index"

run_script 4.bat --preview
preview=$(listing "$RUN_OUT")
run_script 4.bat
check "4.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "4.bat removes what its preview listed" test "$(listing "$RUN_OUT")" = "$preview"
check "4.bat keeps an old, empty mount point of the user's" mountpoint -q /tmp/mounted

before=$(manifest)
run_script 6.bat --preview
preview=$(listing "$RUN_OUT")
check "6.bat --preview removes nothing" test "$(manifest)" = "$before"
run_script 6.bat
check "6.bat ends with 0 (got $RUN_STATUS: $RUN_ERR)" test "$RUN_STATUS" -eq 0
check "6.bat removes what its preview listed" test "$(listing "$RUN_OUT")" = "$preview"
check "6.bat empties a .Trash-\$uid of the user's" \
  test ! -e "$W/world/media/usb1/.Trash-$U/files/a" -a ! -e "$W/world/media/usb1/.Trash-$U/info/a.trashinfo"
check "6.bat keeps its folders" test -d "$W/world/media/usb1/.Trash-$U/files" -a -d "$W/world/media/usb1/.Trash-$U/info"
check "6.bat removes its directorysizes" test ! -e "$W/world/media/usb1/.Trash-$U/directorysizes"
check "6.bat empties .Trash/\$uid below a sticky .Trash" test ! -e "$W/world/media/usb2/.Trash/$U/files/b"
check "6.bat keeps .Trash/\$uid below a .Trash without the sticky bit" test -e "$W/world/media/usb3/.Trash/$U/files/c"
check "6.bat says so: $RUN_ERR" grep -q "usb3/.Trash: it lacks the sticky bit" <<<"$RUN_ERR"
check "6.bat keeps what a linked .Trash leads to" test -e "$W/world/elsewhere/$U/files/d"
check "6.bat keeps another user's .Trash-\$uid" test -e "$W/world/media/usb5/.Trash-$U/files/e"
check "6.bat keeps what a linked .Trash-\$uid leads to" test -e "$W/world/victim/precious.txt"
check "6.bat empties the trash of a disk whose name holds a space" \
  test ! -e "$W/world/media/USB DISK/.Trash-$U/files/f" -a ! -e "$W/world/media/USB DISK/.Trash-$U/info/f.trashinfo"
check "6.bat empties the home trash as well" test ! -e "$H/.local/share/Trash/files/report.odt"
run_script 6.bat
check "a second 6.bat removes nothing" test -z "$(listing "$RUN_OUT")"

finish
