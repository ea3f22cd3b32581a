#!/usr/bin/env bash
# A program's manual page tells every option its --help names, and
# renders without a warning.
#   manual_page_test.sh PROGRAM PAGE
set -euo pipefail
program=$1
page=$2
missing=0
for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  # In the page's source every "-" of an option stands as "\-".
  if ! grep -qF -- "${option//-/\\-}" "$page"; then
    echo "the manual page does not tell $option" >&2
    missing=1
  fi
done
warnings=$(groff -k -man -Tutf8 -wall "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  missing=1
fi
exit $missing
