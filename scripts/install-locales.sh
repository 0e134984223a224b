#!/usr/bin/env bash
# Generates the given UTF-8 locales with Debian's locales package (with sudo
# when not root) when the system lacks them; a fresh machine has only C.UTF-8.
#   scripts/install-locales.sh de_DE.UTF-8 fr_FR.UTF-8
set -euo pipefail

have() {
  # locale -a writes "de_DE.utf8" for "de_DE.UTF-8".
  local wanted=${1%%.*}.utf8
  locale -a 2>/dev/null | grep -qxi -- "$wanted"
}

missing=()
for name in "$@"; do
  have "$name" || missing+=("$name")
done
((${#missing[@]})) || exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
for name in "${missing[@]}"; do
  line="$name UTF-8"
  if ! grep -qx -- "$line" /etc/locale.gen 2>/dev/null; then
    if grep -qx -- "# $line" /etc/locale.gen 2>/dev/null; then
      "${sudo[@]}" sed -i "s/^# $line\$/$line/" /etc/locale.gen
    else
      echo "$line" | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  fi
done
echo "Generating locales: ${missing[*]}"
"${sudo[@]}" locale-gen >/dev/null
