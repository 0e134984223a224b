#!/usr/bin/env bash
# The installed launcher starts the program in the user's own Purgely folder,
# with the delivered files copied there once and the user's edits kept.
set -euo pipefail
launcher=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
program_dir=$work/program
mkdir -p "$program_dir"
printf 'delivered\n' > "$program_dir/2.bat"
printf 'library\n' > "$program_dir/purgely-lib.sh"
printf 'RIFF' > "$program_dir/click.wav"
printf '#!/bin/sh\n' > "$program_dir/purgely-sweep"
chmod +x "$program_dir/purgely-sweep"
printf '{\\rtf1 guide 1}' > "$program_dir/Purgely.rtf"
# A stand-in for the program that records where and how it was started.
cat > "$program_dir/purgely" <<STUB
#!/bin/sh
pwd > "$work/started-in"
echo "\$@" > "$work/arguments"
STUB
chmod +x "$program_dir/purgely"

export PURGELY_PROGRAM_DIR=$program_dir XDG_DATA_HOME=$work/data
user_dir=$work/data/Purgely

fail() { echo "FAIL: $*"; exit 1; }

"$launcher" -style fusion
[ "$(cat "$work/started-in")" = "$user_dir" ] || fail "started in $(cat "$work/started-in")"
[ "$(cat "$work/arguments")" = "-style fusion" ] || fail "arguments not passed on"
[ "$(cat "$user_dir/2.bat")" = delivered ] || fail "batch file not copied"
[ -f "$user_dir/click.wav" ] || fail "sound not copied"
[ "$(cat "$user_dir/purgely-lib.sh")" = library ] || fail "script library not copied"
[ "$(readlink "$user_dir/purgely-sweep")" = "$program_dir/purgely-sweep" ] ||
  fail "the scripts' helper is not linked from the program's folder"

printf 'edited by the user\n' > "$user_dir/2.bat"
printf 'library edited by the user\n' > "$user_dir/purgely-lib.sh"
rm "$user_dir/click.wav"
"$launcher"
[ "$(cat "$user_dir/2.bat")" = "edited by the user" ] || fail "user's batch file overwritten"
[ "$(cat "$user_dir/purgely-lib.sh")" = "library edited by the user" ] ||
  fail "user's script library overwritten"
[ -f "$user_dir/click.wav" ] || fail "a missing file is not copied again"

# An upgrade that moves the program moves the helper's link with it.
mv "$program_dir" "$work/program2"
program_dir=$work/program2
export PURGELY_PROGRAM_DIR=$program_dir
"$launcher"
[ "$(readlink "$user_dir/purgely-sweep")" = "$program_dir/purgely-sweep" ] ||
  fail "the helper's link does not follow the program"

# The manual follows the program: a newer delivered one replaces the copy, an
# older one does not.
printf '{\\rtf1 guide 2}' > "$program_dir/Purgely.rtf"
touch -d '2 minutes ago' "$user_dir/Purgely.rtf"
"$launcher"
[ "$(cat "$user_dir/Purgely.rtf")" = '{\rtf1 guide 2}' ] || fail "newer manual not delivered"
printf 'kept' > "$user_dir/Purgely.rtf"
touch -d '2 minutes ago' "$program_dir/Purgely.rtf"
"$launcher"
[ "$(cat "$user_dir/Purgely.rtf")" = kept ] || fail "an older manual replaced a newer copy"
echo "launcher: 1 passed, 0 failed"
