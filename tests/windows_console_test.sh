#!/usr/bin/env bash
# The Windows tool, run under Wine in a console (the one Wine makes on a
# terminal), shows the report's Polish letters in either encoding, as a
# Windows console shows characters whatever its code page.
#
#   windows_console_test.sh WINDOWS_CLI.exe EXAMPLES
#
# The Windows tool runs in the Wine prefix beside it (its build folder's).
set -euo pipefail
windows_cli=$(realpath "$1")
examples=$(realpath "$2")
wine_run=$(realpath "$(dirname "$0")/../scripts/wine-run")
wine_prefix=$(dirname "$windows_cli")/wine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$examples"
for encoding in utf-8 cp1250; do
  command=$(printf '%q ' "$wine_run" "$wine_prefix" "$windows_cli" -A -q -o - -e "$encoding")
  LANG=C.UTF-8 script -qec "$command" "$work/console" </dev/null >/dev/null
  if ! grep -q "ślad po znaku błedna wartość RZG" "$work/console"; then
    echo "-e $encoding: the console does not show the Polish letters of the report:" >&2
    grep -a "RZG" "$work/console" >&2 || true
    exit 1
  fi
done
