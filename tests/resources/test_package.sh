#!/usr/bin/env bash
# The Debian package: cpack builds it, it holds the program, the delivered
# scripts and sounds, the launcher, the desktop entry, the icons, the AppStream
# data and the man page, its dependencies come from dpkg-shlibdeps, lintian
# finds no error in it, and its launcher finds the program beside it.
#
#   test_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2

fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack dpkg-deb lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; echo "0 passed, 0 failed"; exit 0; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$work/purgely_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work")"
passed=1

contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for path in ./usr/bin/purgely ./usr/lib/purgely/purgely ./usr/lib/purgely/purgely-lib.sh \
  ./usr/lib/purgely/purgely-sweep \
  ./usr/lib/purgely/1.bat ./usr/lib/purgely/10.bat ./usr/lib/purgely/click.wav \
  ./usr/lib/purgely/Purgely.rtf ./usr/lib/purgely/Purgely.de.rtf ./usr/lib/purgely/Purgely.fr.rtf \
  ./usr/share/applications/purgely.desktop ./usr/share/metainfo/com.kestrolan.Purgely.metainfo.xml \
  ./usr/share/icons/hicolor/128x128/apps/purgely.png ./usr/share/icons/hicolor/32x32/apps/purgely.png \
  ./usr/share/man/man1/purgely.1.gz ./usr/share/doc/purgely/copyright; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
passed=$((passed + 1))

depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks the Qt libraries: $depends"
grep -q 'libsodium' <<<"$depends" || fail "Depends lacks libsodium: $depends"
grep -q 'libcanberra0' <<<"$depends" || fail "Depends lacks libcanberra0: $depends"
grep -q 'sqlite3' <<<"$depends" || fail "Depends lacks sqlite3, which keeps the kept sites' cookies: $depends"
passed=$((passed + 1))

lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors: $(grep '^E: ' "$work/lintian.log")"
fi
passed=$((passed + 1))

# The launcher of the unpacked package starts the program beside it, in the
# user's folder, with the scripts and their library copied there.
dpkg-deb -x "$deb" "$work/root"
cat >"$work/root/usr/lib/purgely/purgely" <<STUB
#!/bin/sh
pwd >"$work/started-in"
STUB
XDG_DATA_HOME=$work/data "$work/root/usr/bin/purgely"
[ "$(cat "$work/started-in")" = "$work/data/Purgely" ] || fail "the launcher did not start the program"
[ -f "$work/data/Purgely/purgely-lib.sh" ] && [ -f "$work/data/Purgely/3.bat" ] ||
  fail "the launcher did not copy the scripts"
passed=$((passed + 1))
echo "$passed passed, 0 failed"
