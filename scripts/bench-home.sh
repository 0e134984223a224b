# shellcheck shell=bash
# Sourced by the clean-up scripts' benchmarks (bench-scripts.sh,
# bench-scheduled.sh), run as root in a mount namespace of their own.
#
#   bench_home BUILD_DIR   a tmpfs at /mnt ($W) holding the scripts with the
#                          helper from BUILD_DIR, an empty private /tmp and
#                          /var/tmp, and the paths of a fake home: $H, its
#                          Firefox cache $FF and its Chromium cache $CR
#   fill_home FILES KEEP [COMMAND...]
#                          the fake home anew, owned by $BENCH_UID: one
#                          profile of each browser, FILES cache files between
#                          them (written by COMMAND python3, when given), and a
#                          keep list of KEEP paths outside them in
#                          $H/.config-keep

bench_home() {
  mount -t tmpfs -o size=2g,mode=0755 purgely-bench /mnt
  mount -t tmpfs -o mode=1777 purgely-bench-tmp /tmp
  mount -t tmpfs -o mode=1777 purgely-bench-vartmp /var/tmp
  W=/mnt
  mkdir -p "$W/scripts"
  cp "$PWD"/resources/batch/linux/*.bat "$PWD/resources/batch/linux/purgely-lib.sh" \
    "$1/run/purgely-sweep" "$W/scripts/"
  H=$W/home
  # The folders 2.bat and 1.bat empty, and where the files lie in them.
  FF=$H/.cache/mozilla/firefox/bench.default/cache2
  CR=$H/.cache/chromium/Default/Cache
}

fill_home() {
  local files=$1 keep=$2
  shift 2
  rm -rf "$H"
  mkdir -p "$H/.mozilla/firefox/bench.default" "$H/.config/chromium/Default" "$FF/entries" \
    "$CR/Cache_Data" "$H/.config-keep/Kestrolan"
  seq -f "$H/elsewhere/kept-%g" "$keep" >"$H/.config-keep/Kestrolan/Purgely.keep"
  printf '[Profile0]\nName=bench\nIsRelative=1\nPath=bench.default\n' >"$H/.mozilla/firefox/profiles.ini"
  echo 'user_pref("a", 1);' >"$H/.mozilla/firefox/bench.default/prefs.js"
  echo '{}' >"$H/.config/chromium/Default/Preferences"
  "$@" python3 - "$FF/entries" "$CR/Cache_Data" "$files" <<'EOF'
import os, sys
ff, cr, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
block = b"x" * 200
for i in range(n):
    folder = ff if i % 2 else cr
    with open(os.path.join(folder, "%040X" % (i * 2654435761 % 2**160)), "wb") as f:
        f.write(block)
EOF
  chown -R "$BENCH_UID:$BENCH_UID" "$H"
}
