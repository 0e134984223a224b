#!/usr/bin/env bash
# Brings every translation file up to date with the sources: the program's
# translations/purgely_LANGUAGE.ts (Qt's lupdate) and the clean-up scripts'
# translations/scripts/LANGUAGE.po (GNU gettext's xgettext and msgmerge). New
# texts arrive untranslated, texts gone from the sources are dropped; then
# translate the new ones (Qt Linguist, or any .po editor) until
#   ctest -R translations_complete
# passes.
#
#   scripts/update-translations.sh             update the files in place
#   scripts/update-translations.sh --into DIR  write the updated files into DIR
#                                              and leave the checked-in ones alone
set -euo pipefail
cd "$(dirname "$0")/.."

into=
if [ "${1:-}" = --into ]; then
  into=$2
fi

lupdate=${LUPDATE:-}
if [ -z "$lupdate" ]; then
  lupdate=$(command -v lupdate 2>/dev/null || true)
  [ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program: every source but the scripts' helper, whose messages are the
# scripts' (below). English holds only the plural forms.
find src -path src/sweep -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort \
  >"$work/sources.lst"
options=(-no-obsolete -locations none -silent -I src "@$work/sources.lst")
for ts in translations/purgely_*.ts; do
  target=$ts
  if [ -n "$into" ]; then
    target=$into/$(basename "$ts")
    cp "$ts" "$target"
  fi
  language=$(basename "$ts" .ts)
  language=${language#purgely_}
  extra=()
  [ "$language" != en ] || extra=(-pluralonly)
  "$lupdate" "${options[@]}" "${extra[@]}" -target-language "$language" -ts "$target" 2>/dev/null
done

# The scripts: their messages (purge_t, purge_g, purge_nt) and each one's
# title and --help text, which are set before the library is read.
scripts=resources/batch/linux
python3 - "$scripts" >"$work/script-texts.sh" <<'PY'
import glob, re, sys
for path in sorted(glob.glob(sys.argv[1] + '/*.bat')):
    text = open(path, encoding='utf-8').read()
    for name in ('PURGE_TITLE', 'PURGE_HELP'):
        for value in re.findall(r'^' + name + r'="((?:[^"\\]|\\.)*)"', text, re.M):
            value = re.sub(r'\\([$`"\\])', r'\1', value)
            print("purge_g '" + value.replace("'", "'\\''") + "'")
PY
xgettext --language=Shell --from-code=UTF-8 --no-location --sort-output \
  --keyword=purge_t --keyword=purge_g --keyword=purge_nt:1,2 \
  --package-name=Purgely --msgid-bugs-address=purgely@kestrolan.com \
  -o "$work/purgely-scripts.pot" "$scripts/purgely-lib.sh" "$scripts"/*.bat "$work/script-texts.sh"
# The scripts' helper says its messages from the same catalogues.
xgettext --language=C++ --from-code=UTF-8 --no-location --sort-output --join-existing \
  --keyword= --keyword=sentence:1 --keyword=laterSentence:1 --flag=sentence:1:no-c-format \
  -o "$work/purgely-scripts.pot" src/sweep/main.cpp src/core/fs/sweep_unix.cpp \
  src/core/fs/sweepwalk_unix.cpp
for po in translations/scripts/*.po; do
  target=$po
  if [ -n "$into" ]; then
    target=$into/scripts-$(basename "$po")
    cp "$po" "$target"
  fi
  msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-location --sort-output \
    "$target" "$work/purgely-scripts.pot"
  # What the sources no longer say goes, as lupdate's -no-obsolete does.
  msgattrib --no-obsolete --sort-output -o "$target" "$target"
done
