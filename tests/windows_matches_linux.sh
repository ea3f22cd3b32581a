#!/usr/bin/env bash
# The Windows tool, run under Wine, writes byte for byte what the Linux
# tool writes: every format and encoding, the list of the records to fix,
# the catalogue, a report or a list to standard output and a points file
# read from standard input, on the examples and on a generated county, and
# ends with the same exit status. A workbook's parts are compared unpacked,
# where only the time of the run may differ.
#
#   windows_matches_linux.sh LINUX_CLI WINDOWS_CLI.exe EXAMPLES GENERATE_DATA
#
# The Windows tool runs in the Wine prefix beside it (its build folder's).
set -euo pipefail
linux_cli=$(realpath "$1")
windows_cli=$(realpath "$2")
examples=$(realpath "$3")
generate_data=$(realpath "$4")
wine_run=$(realpath "$(dirname "$0")/../scripts/wine-run")
wine_prefix=$(dirname "$windows_cli")/wine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/examples" "$work/county"
cp "$examples"/Dzialki.edz "$examples"/Punkty.acs "$work/examples/"
# The benchmark's county: 500 x 500 parcels in blocks of 50.
"$generate_data" 500 500 50 1 "$work/county" >/dev/null

# Each case: its name, then the options; the outputs are the files named
# out.* and the standard output. Standard input is the points file.
cases=(
  "text|-A -o out.txt"
  "text-utf8|-A -e utf-8 -o out.txt"
  "csv|-A -f csv -o out.csv"
  "csv-cp1250|-A -f csv -e cp1250 -o out.csv"
  "xlsx|-A -f xlsx -o out.xlsx"
  "diagnostics|-a ZRD -a stb --diagnostics=out.list.csv -o out.txt"
  "diagnostics-xlsx|-A -f xlsx --diagnostics=out.list.csv -o out.xlsx"
  "stdout|-a RZG -o -"
  "diagnostics-stdout|-a ZRD -a stb --diagnostics=- -o out.txt"
  "stdin|-p - -a BPP -o out.txt"
  "list|-l"
  "unknown-attribute|-a NIEMA -o out.txt"
)

# The parts of a workbook in their order, then each part under a "== part"
# header, with the run's time (the document's stamps and the time cell
# that ends the last sheet) blanked.
unpacked() {
  local folder=$1.unpacked part
  unzip -Z1 "$1"
  unzip -q "$1" -d "$folder"
  (cd "$folder" && find . -type f | LC_ALL=C sort) | while read -r part; do
    echo "== $part"
    sed -E -e 's#(<dcterms:(created|modified)[^>]*>)[^<]*#\1#g' \
      -e '/<sheetData>/ s#(.*<c [^>]*><v>)[0-9]+\.[0-9]+(</v></c></row></sheetData>)#\1\2#' "$folder/$part"
  done
  rm -rf "$folder"
}

failures=0
for data in examples county; do
  for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -ra options <<<"${entry#*|}"
    for side in linux windows; do
      run=$work/$data/$name/$side
      mkdir -p "$run"
      ln -s ../../Dzialki.edz ../../Punkty.acs "$run/"
      status=0
      if [ $side = linux ]; then
        (cd "$run" && "$linux_cli" -q "${options[@]}" <Punkty.acs >stdout 2>/dev/null) || status=$?
      else
        (cd "$run" && "$wine_run" "$wine_prefix" "$windows_cli" -q "${options[@]}" <Punkty.acs >stdout 2>/dev/null) ||
          status=$?
      fi
      echo "$status" >"$run/status"
      if [ -f "$run/out.xlsx" ]; then
        unpacked "$run/out.xlsx" >"$run/out.xlsx.parts"
        rm "$run/out.xlsx"
      fi
      rm "$run/Dzialki.edz" "$run/Punkty.acs"
    done
    if ! diff -r "$work/$data/$name/linux" "$work/$data/$name/windows" >"$work/diff" 2>&1; then
      echo "FAIL $data $name: the Windows tool's outputs differ from the Linux tool's:"
      head -n 20 "$work/diff"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] && echo "The Windows tool writes what the Linux tool writes."
exit $((failures > 0))
