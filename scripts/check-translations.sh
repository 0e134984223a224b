#!/usr/bin/env bash
# Fails when a translation is not complete: a text of the program or of the
# scripts that the translation files lack (what scripts/update-translations.sh
# would add or drop), one left unfinished, obsolete or fuzzy, or a desktop
# entry or AppStream text without every language, or a language the program
# ships without its manual, or with a manual whose headings or paragraphs do
# not match the English one in number.
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

scripts/update-translations.sh --into "$work"
for ts in translations/purgely_*.ts; do
  cmp -s "$ts" "$work/$(basename "$ts")" ||
    fail "$ts is not up to date with the sources; run scripts/update-translations.sh:
$(diff -u "$ts" "$work/$(basename "$ts")" | head -40)"
  if grep -nE 'type="(unfinished|vanished|obsolete)"' "$ts"; then
    fail "$ts has unfinished or obsolete texts (above)"
  fi
done
languages=()
for po in translations/scripts/*.po; do
  languages+=("$(basename "$po" .po)")
  cmp -s "$po" "$work/scripts-$(basename "$po")" ||
    fail "$po is not up to date with the scripts; run scripts/update-translations.sh:
$(diff -u "$po" "$work/scripts-$(basename "$po")" | head -40)"
  left=$(msgattrib --untranslated "$po"; msgattrib --only-fuzzy "$po")
  [ -z "$left" ] || fail "$po has untranslated or fuzzy messages:
$left"
  msgfmt --check -o /dev/null "$po" || fail "$po does not compile"
done

desktop=resources/desktop/purgely.desktop
metainfo=resources/desktop/com.kestrolan.Purgely.metainfo.xml.in
for language in "${languages[@]}"; do
  for key in Name GenericName Comment Keywords; do
    grep -q "^$key\[$language\]=." "$desktop" || fail "$desktop has no ${key}[${language}]"
  done
  for tag in summary p li; do
    english=$(grep -c "<$tag>" "$metainfo" || true)
    translated=$(grep -c "<$tag xml:lang=\"$language\">" "$metainfo" || true)
    [ "$english" = "$translated" ] ||
      fail "$metainfo has $english <$tag> in English but $translated in $language"
  done
done

# The help viewer shows Purgely.<language>.rtf to a user of that language. A
# translated manual keeps the English one's structure, so a heading or
# paragraph lost or added in translating shows in the counts.
manual=resources/help/Purgely.rtf
# Paragraphs are counted as control words, so that \pard and a run of
# \par\par count right.
count() {
  case $1 in
  headings) grep -cF '\sb200\sa80\keepn\b\fs24' "$2" || true ;;
  paragraphs) { grep -oE '\\[a-z]+' "$2" || true; } | grep -cxF '\par' || true ;;
  esac
}
shipped=$(sed -n 's/^set(PURGELY_LANGUAGES \(.*\))$/\1/p' translations/CMakeLists.txt)
[ -n "$shipped" ] || fail "translations/CMakeLists.txt names no PURGELY_LANGUAGES"
for language in $shipped; do
  translated=resources/help/Purgely.$language.rtf
  if [ ! -f "$translated" ]; then
    fail "$translated is missing: the manual is not translated into $language"
    continue
  fi
  for count in headings paragraphs; do
    english=$(count "$count" "$manual")
    theirs=$(count "$count" "$translated")
    [ "$english" = "$theirs" ] ||
      fail "$translated has $theirs $count, the English manual $english"
  done
done
exit "$failed"
