#!/usr/bin/env bash
# A clean-up script in French: its title, summary and refusal in the user's
# language (LANG=fr_FR.UTF-8, through the delivered .mo files), while what a
# program reads of it, --preview0 and the exit status, stays byte for byte
# what it is in English.
#
#   test_french.sh RUN_DIR
set -u
run_dir=$1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
locale -a | grep -qix 'fr_FR.utf8' || fail "the fr_FR.UTF-8 locale is missing (scripts/setup.sh makes it)"

tmp=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
mkdir "$tmp/scripts" "$tmp/home"
cp -R "$run_dir"/*.bat "$run_dir"/purgely-lib.sh "$run_dir"/purgely-sweep "$run_dir"/locale "$tmp/scripts/" ||
  fail "the run folder $run_dir lacks the scripts or their translations"
printf 'x' >"$tmp/home/stray.tmp"
printf 'yy' >"$tmp/home/other.bak"

# The scripts refuse root; as root they run as nobody, in a home of nobody's.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$tmp/home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
run() { # LANG ARGS...
  local lang=$1
  shift
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" LANG="$lang" "${as_user[@]}" \
    sh "$tmp/scripts/8.bat" "$@" 2>"$tmp/err"
}

french=$(run fr_FR.UTF-8 --preview) || fail "the French preview ended with status $?: $(cat "$tmp/err")"
case $french in
  *"Fichiers superflus du dossier personnel: Aperçu : supprimerait 2 entrées, "*" en tout. Rien n'a été supprimé."*) ;;
  *) fail "the preview's summary is not in French: $french" ;;
esac
english=$(run C.UTF-8 --preview) || fail "the English preview failed"
case $english in
  *"Home folder clutter: Preview: would remove 2 entries, "*) ;;
  *) fail "without a French locale the summary is not English: $english" ;;
esac

run fr_FR.UTF-8 --preview0 >"$tmp/fr0"
french_status=$?
run C.UTF-8 --preview0 >"$tmp/en0"
english_status=$?
cmp -s "$tmp/fr0" "$tmp/en0" || fail "--preview0 differs between French and English"
[ -s "$tmp/fr0" ] || fail "--preview0 listed nothing"
[ "$french_status" -eq "$english_status" ] || fail "the status differs: $french_status and $english_status"

run fr_FR.UTF-8 --frobnicate >/dev/null
status=$?
[ "$status" -eq 64 ] || fail "an unknown option ended with $status, not 64"
grep -q "option inconnue '--frobnicate'" "$tmp/err" || fail "the refusal is not in French: $(cat "$tmp/err")"
run fr_FR.UTF-8 --help >"$tmp/help" || fail "--help failed"
grep -q '^Utilisation : sh 8.bat' "$tmp/help" || fail "--help is not in French: $(head -3 "$tmp/help")"

# The language is the one GNU gettext picks from the user's settings, also
# where the script starts no gettext because no catalogue could serve them:
# LANGUAGE first (any of its names), unless the locale is C; then LC_ALL,
# LC_MESSAGES and LANG.
while read -r language settings; do
  # shellcheck disable=SC2086 # the settings, split on purpose
  said=$(env -i PATH=/usr/bin:/bin HOME="$tmp/home" $settings "${as_user[@]}" \
    sh "$tmp/scripts/8.bat" --preview 2>"$tmp/err") || fail "8.bat failed under $settings"
  case $language/$said in
    french/*"Fichiers superflus du dossier personnel: Aperçu"* | english/*"Home folder clutter: Preview"*) ;;
    *) fail "under $settings the summary is not in $language: $said" ;;
  esac
done <<'EOF'
french LANG=C.UTF-8 LANGUAGE=fr
french LANG=C.UTF-8 LANGUAGE=it:fr
english LANG=fr_FR.UTF-8 LANGUAGE=it
english LANG=C LANGUAGE=fr
french LANG=C.UTF-8 LC_MESSAGES=fr_FR.UTF-8
french LANG=C.UTF-8 LC_ALL=fr_FR.UTF-8
english LANG=fr_FR.UTF-8 LC_ALL=C.UTF-8
EOF

# Where GNU gettext is not installed, a French user reads English, and
# nothing else changes.
mkdir "$tmp/no-gettext"
for tool in /usr/bin/* /bin/*; do
  case ${tool##*/} in
    gettext | gettext.sh | ngettext | envsubst) ;;
    *) [ -e "$tmp/no-gettext/${tool##*/}" ] || ln -s "$tool" "$tmp/no-gettext/${tool##*/}" ;;
  esac
done
without=$(env -i PATH="$tmp/no-gettext" HOME="$tmp/home" LANG=fr_FR.UTF-8 "${as_user[@]}" \
  "$tmp/no-gettext/sh" "$tmp/scripts/8.bat" --preview 2>"$tmp/err")
status=$?
case $without in
  *"Home folder clutter: Preview: would remove 2 entries, "*) ;;
  *) fail "without gettext the summary is not English (status $status): $without $(cat "$tmp/err")" ;;
esac
[ "$status" -eq "$french_status" ] || fail "without gettext the status is $status, not $french_status"

# The helper speaks from the scripts' catalogues too, and in English where
# it finds none beside it; its status never changes.
mkdir "$tmp/bare"
cp "$run_dir/purgely-sweep" "$tmp/bare/" || fail "no helper in $run_dir"
sweep() { # HELPER USER_LC_ALL
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" LC_ALL=C PURGE_USER_LC_ALL="$2" "${as_user[@]}" \
    "$1" --preview --start own relative/path --contents 2>&1
}
for helper in "$tmp/scripts/purgely-sweep" "$tmp/bare/purgely-sweep"; do
  for lang in fr_FR.UTF-8 C; do
    said=$(sweep "$helper" "$lang")
    status=$?
    [ "$status" -eq 2 ] || fail "$helper in $lang ended with $status, not 2: $said"
    expected="purgely-sweep: skipped relative/path: not an absolute path"
    [ "$lang/$helper" = "fr_FR.UTF-8/$tmp/scripts/purgely-sweep" ] &&
      expected="purgely-sweep: relative/path ignoré : ce n'est pas un chemin absolu"
    [ "$said" = "$expected" ] || fail "$helper in $lang said '$said', not '$expected'"
  done
done
# With no locale of the user's own in PURGE_USER_LC_ALL, LANG tells.
said=$(env -i PATH=/usr/bin:/bin LANG=fr_FR.UTF-8 LC_ALL=C PURGE_USER_LC_ALL= "${as_user[@]}" \
  "$tmp/scripts/purgely-sweep" --bogus 2>&1)
[ "$said" = "purgely-sweep: utilisation : voir l'en-tête de son code source" ] ||
  fail "the helper's usage is not in French under LANG: $said"

echo "PASS: the script speaks French, its machine output does not change"
