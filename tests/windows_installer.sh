#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own made
# afresh beside it (wine-msi/): installed quietly per machine, the
# installed tool run on the installed examples writes what the Linux tool
# writes; the Start menu's shortcut and the file types' keys are there,
# and another program's association of .edz stays that program's; a newer
# version installed over it replaces it, leaving one product listed;
# uninstalled, nothing of it is left in Program Files, the Start menu or
# the registry, and the other program's association stays.
#
#   windows_installer.sh INSTALLER.msi FILES ICON LINUX_CLI EXAMPLES
#
# FILES and ICON are what the installer was built from
# (scripts/windows-msi): the newer version is built from them.
set -euo pipefail
msi=$(realpath "$1")
files=$(realpath "$2")
icon=$(realpath "$3")
linux_cli=$(realpath "$4")
examples=$(realpath "$5")
make_msi=$(realpath "$(dirname "$0")/../scripts/windows-msi")

work=$(mktemp -d)
export WINEPREFIX=$(dirname "$msi")/wine-msi WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko to install, and no shortcuts copied into the Linux
# desktop's menus.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
wine=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver -k || true; rm -rf "$work"' EXIT
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
"$wine" wineboot --init >/dev/null 2>&1

drive_c=$WINEPREFIX/drive_c
installed=$drive_c/Program\ Files/Zestawnica
program='C:\Program Files\Zestawnica\zestawnica.exe'
classes='HKLM\Software\Classes'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The data of the value $2 of the key $1 ("" for the key's own value);
# fails when there is none.
value() {
  local output data
  if [ -z "$2" ]; then
    output=$("$wine" reg query "$1" /ve) || return 1
  else
    output=$("$wine" reg query "$1" /v "$2") || return 1
  fi
  data=$(printf '%s\n' "$output" | tr -d '\r' | sed -n 's/^    .*    REG_[A-Z_]*    //p')
  # reg's word for a key's own value that was never set.
  [ -z "$2" ] && [ "$data" = "(value not set)" ] && return 1
  printf '%s\n' "$data"
}

# Fails unless the value $2 of the key $1 holds $3.
expect_value() {
  local data
  data=$(value "$1" "$2") || { fail "no value '$2' in $1"; return 0; }
  [ "$data" = "$3" ] || fail "$1 '$2' holds '$data', not '$3'"
}

# The Start menu's shortcuts named Zestawnica, for all users or the user
# (Wine puts a per-machine product's into the user's own menu).
shortcuts() {
  find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" "$drive_c/users" \
    -path '*/Start Menu/Programs/Zestawnica.lnk' 2>/dev/null
}

# The installed products named Zestawnica, as "version code" lines.
products() {
  "$wine" reg query "$uninstall" /s | tr -d '\r' | awk '
    /^HKEY_/ { key = $0; sub(/.*\\/, "", key) }
    $1 == "DisplayName" && $3 == "Zestawnica" { named[key] = 1 }
    $1 == "DisplayVersion" { version[key] = $3 }
    END { for (key in named) print version[key], key }'
}

# Another program has taken .edz before.
"$wine" reg add "$classes\\.edz" /ve /d Geodeta.Dzialki /f >/dev/null

# Installed.
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with status $?"
for file in zestawnica.exe zestawnica-cli.exe COPYING "Czytaj mnie.txt" przyklady/Dzialki.edz przyklady/Punkty.acs; do
  [ -f "$installed/$file" ] || fail "not installed: $file"
done

# The installed tool on the installed examples.
mkdir "$work/linux" "$work/windows"
(cd "$work/linux" && "$linux_cli" -q -d "$examples/Dzialki.edz" -p "$examples/Punkty.acs" -A \
  --diagnostics=do_poprawy.csv -o raport.txt)
(cd "$work/windows" && "$wine" 'C:\Program Files\Zestawnica\zestawnica-cli.exe' -q \
  -d 'C:\Program Files\Zestawnica\przyklady\Dzialki.edz' -p 'C:\Program Files\Zestawnica\przyklady\Punkty.acs' -A \
  --diagnostics=do_poprawy.csv -o raport.txt) || fail "the installed tool ended with status $?"
diff -r "$work/linux" "$work/windows" >/dev/null ||
  fail "the installed tool's report differs from the Linux tool's"

# The Start menu's shortcut starts the window program.
mapfile -t links < <(shortcuts)
if [ ${#links[@]} -ne 1 ]; then
  fail "${#links[@]} shortcuts Zestawnica.lnk in the Start menu, not 1"
elif ! grep -qaF "$program" "${links[0]}"; then
  fail "the shortcut does not point at $program"
fi

# The file types: offered to "Otwórz za pomocą", the extension's own
# default value left to the program that took it.
command="\"$program\" \"%1\""
for type in edz acs; do
  expect_value "$classes\\Zestawnica.$type\\shell\\open\\command" "" "$command"
  expect_value "$classes\\.$type\\OpenWithProgids" "Zestawnica.$type" ""
  expect_value "$classes\\Applications\\zestawnica.exe\\SupportedTypes" ".$type" ""
done
expect_value "$classes\\Zestawnica.edz" FriendlyTypeName "@C:\\Program Files\\Zestawnica\\zestawnica.exe,-101"
expect_value "$classes\\Applications\\zestawnica.exe\\shell\\open\\command" "" "$command"
expect_value "$classes\\.edz" "" Geodeta.Dzialki
value "$classes\\.acs" "" >/dev/null && fail "the installer set the default value of .acs"
mapfile -t before < <(products)
[ ${#before[@]} -eq 1 ] || fail "${#before[@]} products Zestawnica listed after installing, not 1"

# A newer version over it.
version=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }')
newer=${version%.*}.$((${version##*.} + 1))
"$make_msi" "$files" "$icon" "$newer" "$work/newer.msi"
"$wine" msiexec /i "$work/newer.msi" /qn || fail "msiexec /i of version $newer ended with status $?"
mapfile -t after < <(products)
if [ ${#after[@]} -ne 1 ]; then
  fail "${#after[@]} products Zestawnica listed after the upgrade, not 1: ${after[*]}"
elif [ "${after[0]%% *}" != "$newer" ] || [ "${after[0]}" = "${before[0]:-}" ]; then
  fail "listed after the upgrade: ${after[0]}, not version $newer of a product of its own"
fi
[ -f "$installed/zestawnica.exe" ] && [ -f "$installed/przyklady/Punkty.acs" ] ||
  fail "files missing after the upgrade"
[ "$(shortcuts | wc -l)" -eq 1 ] || fail "not one shortcut after the upgrade"

# Uninstalled: nothing left.
"$wine" msiexec /x "$work/newer.msi" /qn || fail "msiexec /x ended with status $?"
[ ! -e "$installed" ] || fail "left in Program Files: $(cd "$installed" && find . | tr '\n' ' ')"
[ -z "$(shortcuts)" ] || fail "shortcut left: $(shortcuts)"
for key in Zestawnica.edz Zestawnica.acs Applications\\zestawnica.exe .edz\\OpenWithProgids .acs; do
  "$wine" reg query "$classes\\$key" >/dev/null && fail "key left: $classes\\$key"
done
expect_value "$classes\\.edz" "" Geodeta.Dzialki
[ -z "$(products)" ] || fail "product still listed: $(products)"

[ "$failures" -eq 0 ] && echo "The installer installs, upgrades and uninstalls cleanly."
exit $((failures > 0))
