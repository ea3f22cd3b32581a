#!/usr/bin/env bash
# The Windows window under Wine, on the X display that DISPLAY names, used
# as a person would with the keyboard: on a desktop of 1280 x 1024 it
# opens at its designed place; the paths of the examples are typed into
# its fields, Return on "Czytaj" reads them and the window grows, Tab
# reaches the list, "+" ticks every coded attribute, Alt+S counts, Return closes the
# closing box and the program ends. Its report, written in the program's
# folder, equals the Linux tool's for all the coded attributes.
#
#   windows_window_end_to_end.sh WINDOW.exe LINUX_CLI EXAMPLES
#
# The program runs in the Wine prefix beside it (its build folder's).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_window_search.sh"
window_exe=$(realpath "$1")
linux_cli=$(realpath "$2")
examples=$(realpath "$3")
export WINEPREFIX=$(dirname "$window_exe")/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64

work=$(mktemp -d)
desktop_pid=
cleanup() {
  [ -n "$desktop_pid" ] && kill "$desktop_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

mkdir "$work/program" "$work/dane"
cp "$window_exe" "$work/program/zestawnica.exe"
cp "$examples"/Dzialki.edz "$examples"/Punkty.acs "$work/dane/"
# A desktop of Wine's own draws the window's frame, which no window
# manager does here; its name is the run's.
desktop=e2e$$
(cd "$work" && exec "$wine" explorer.exe /desktop="$desktop",1280x1024 "$(winepath -w "$work/program/zestawnica.exe" 2>/dev/null)") \
  >/dev/null 2>&1 &
desktop_pid=$!

window=$(find_window '^Statystyka$' 60) || fail "no window"
# Where the window stands and how tall it is, in X, Y and HEIGHT.
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { print "X=" $NF } /Absolute upper-left Y/ { print "Y=" $NF }
    /^ *Height:/ { print "HEIGHT=" $NF }'
}
eval "$(geometry)"
[ "$X" = 582 ] && [ "$Y" = 191 ] || fail "opened at $X,$Y, not at 582,191"
first_height=$HEIGHT

# A click on the panel activates the window, whose focus goes to the
# parcels field.
xdotool mousemove $((X + 6)) $((Y + HEIGHT - 8)) click 1
sleep 0.5
for file in Dzialki.edz Punkty.acs; do
  xdotool key --delay 20 End shift+Home BackSpace
  xdotool type --delay 20 "$(winepath -w "$work/dane/$file" 2>/dev/null)"
  xdotool key Tab Tab  # past the browse button to what follows
done
# Past the disabled "Statystyka", the focus is on "Czytaj".
xdotool key Return
for _ in $(seq 100); do
  eval "$(geometry)"
  [ "$HEIGHT" -gt "$first_height" ] && break
  sleep 0.1
done
[ "$HEIGHT" -gt "$first_height" ] || fail "the window did not grow after reading"

xdotool key Tab  # the list
xdotool type "+"
xdotool key alt+s
box=$(find_window '^Komunikat$' 60) || fail "no closing box"
xdotool key --window "$box" Return
for _ in $(seq 100); do
  xdotool search --name '^Statystyka$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --name '^Statystyka$' >/dev/null 2>&1 && fail "the program did not end"

[ -f "$work/program/wkz_zestawnica.txt" ] || fail "no report in the program's folder"
(cd "$work/dane" && "$linux_cli" -q -A -o "$work/linux.txt")
cmp "$work/program/wkz_zestawnica.txt" "$work/linux.txt" || fail "the window's report differs from the Linux tool's"
echo "PASS: the window's report equals the Linux tool's"
