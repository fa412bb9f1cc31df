#!/usr/bin/env bash
# The exe's import table: the libraries Windows loads before the program
# starts. comdlg32 must not be among them (it brings in the printing stack,
# megabytes resident for a dialog most sessions never open); it must still be
# named as a delayed import, so the open and save dialogs load it when asked.
#   check-imports.sh EXE
set -euo pipefail
exe="$1"
imports="$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p')"
[ -n "$imports" ] || { echo "no import table read from $exe" >&2; exit 1; }
if grep -qix 'comdlg32.dll' <<<"$imports"; then
  echo "comdlg32.dll is loaded at start-up:" $imports >&2
  exit 1
fi
if ! grep -aqi 'comdlg32\.dll' "$exe"; then
  echo "comdlg32.dll is not named anywhere in $exe: the file dialogs are not linked" >&2
  exit 1
fi
echo "imports at start-up:" $imports
