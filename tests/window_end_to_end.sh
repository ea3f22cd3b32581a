#!/usr/bin/env bash
# The window program in a real X server, used as a person would, by a user
# who cannot write the program's folder (as with an installed program; when
# run as root, the program runs as "nobody"): on a 1280 x 1024 screen it
# opens at its designed place in a folder with the sample files, Return in
# the first field reads them, a row is ticked with the space bar, Alt+S
# writes the report beside the parcels file, the closing box is confirmed
# and the program ends with status 0. Then once more, read by a click on
# "Czytaj" and closed: status 0 and no report. Last, on a 1024 x 768
# screen, started elsewhere with the files on its command line and one
# more that it passes by with a line on standard error: all of the window
# is on the screen, the files given are read and counted, and "Otwórz
# raport" (Alt+O) hands the report to a viewer that stays open while the
# program ends. Without a display, the options are answered as the
# command-line tool answers them. An
# installed program, started once more there with no files, starts with
# the files it last read.
#
#   window_end_to_end.sh PROGRAM EXAMPLES_FOLDER CLOSE_WINDOW_TOOL [installed]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_window_search.sh"
# Absolute: the test works in a folder of its own.
program=$(realpath "$1")
examples=$(realpath "$2")
close_window=$(realpath "$3")
installed=${4:-}

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# --help, --version and an unknown option answer on the terminal, with no
# display at all.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY)
"${no_display[@]}" "$program" --help | grep -q '^Użycie: zestawnica' || fail "no help"
"${no_display[@]}" "$program" --version | grep -q '^zestawnica ' || fail "no version"
status=0
"${no_display[@]}" "$program" --foo 2>"$work/usage.log" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option without a display: status $status"
grep -q '^zestawnica: nieznana opcja --foo\.$' "$work/usage.log" || fail "no usage error: $(cat "$work/usage.log")"

# A display of our own, on the first free number, with a screen of $1
# (WIDTHxHEIGHT); the one started before ends first.
start_x() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  local display=
  for number in $(seq 90 140); do
    if [ ! -e "/tmp/.X$number-lock" ] && [ ! -e "/tmp/.X11-unix/X$number" ]; then
      display=":$number"
      break
    fi
  done
  [ -n "$display" ] || fail "no free X display"
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 100); do
    xdotool getmouselocation >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "Xvfb did not start"
}
start_x 1280x1024

# The program in a folder its user cannot write, the files in one they can.
mkdir "$work/bin" "$work/data"
cp "$program" "$work/bin/zestawnica"
cp "$examples/Dzialki.edz" "$examples/Punkty.acs" "$work/data/"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work"
  chown -R nobody:nogroup "$work/data"
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod 555 "$work/bin"
fi
cd "$work/data"
# An installed program keeps the files last read in the user's
# configuration folder: one of the test's own.
export XDG_CONFIG_HOME="$work/data/.config"

height() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p'; }
# The window's place and size: "X Y WIDTH HEIGHT".
place() {
  xdotool getwindowgeometry "$window" |
    sed -n -e 's/.*Position: \([-0-9]*\),\([-0-9]*\).*/\1 \2/p' -e 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' |
    tr '\n' ' '
}

# Starts the program with the arguments given and waits for its window.
start() {
  "${run_as[@]}" "$work/bin/zestawnica" "$@" >"$work/program.log" 2>&1 &
  app_pid=$!
  window=$(find_window '^Statystyka$' 20 --onlyvisible) ||
    fail "the window did not appear"
  start_height=$(height)
}

# Waits for "Czytaj" to grow the window by one row per attribute.
expect_grown() {
  for _ in $(seq 100); do
    [ "$(height)" -gt "$start_height" ] && break
    sleep 0.1
  done
  grown=$(height)
  [ "$grown" -gt "$start_height" ] || fail "the window did not grow after Czytaj"
}

# Waits for the program to end and checks its exit status.
expect_exit_status_0() {
  local status=0
  timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the program did not end"
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# Return in the first field, which has the focus, reads; the fourth row
# (ZRD) becomes current by a click on its name, the space bar ticks it,
# and Alt+S runs "Statystyka".
read_tick_and_start_count() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
  xdotool key Return
  expect_grown
  local rows=8
  local row=$(((grown - start_height) / rows))
  xdotool mousemove --window "$window" 120 $((start_height + 3 * row + row / 2)) click 1
  sleep 0.5
  xdotool key space
  sleep 0.5
  xdotool key alt+s
}

# Waits for a window named by the pattern $1 and presses the key $2 in it.
answer_window() {
  local answered
  answered=$(find_window "$1" 20 --onlyvisible) || return 1
  xdotool windowfocus --sync "$answered" 2>/dev/null || true
  sleep 0.3
  xdotool key "$2"
}

# read_tick_and_start_count, and the closing box answered with the key $1
# (Return: OK).
read_tick_and_count() {
  local answer=${1:-Return}
  read_tick_and_start_count
  box=$(find_window '^Komunikat$' 20 --onlyvisible) ||
    fail "no closing message box (was the row ticked?)"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key "$answer"
  expect_exit_status_0
}

report="$work/data/wkz_zestawnica.txt"
# The report beside the parcels file, with its tables.
expect_report() {
  [ -f "$report" ] || fail "no report beside the parcels file"
  [ ! -e "$work/bin/wkz_zestawnica.txt" ] || fail "a report in the program's folder"
  grep -q '^ZRD' "$report" || fail "the report has no ZRD table"
  grep -q '^| gmina |' "$report" || fail "the report has no total row"
}

start
read -r x y _ <<<"$(place)"
[ "$x $y" = "582 191" ] || fail "the window opened at $x,$y, not at its designed place"
read_tick_and_count
expect_report
echo "PASS: report of $(wc -l <"$report") lines"

# Read by a click on "Czytaj"; closing the window ends the program without
# a report.
rm "$report"
start
xdotool mousemove --window "$window" 409 41 click 1
expect_grown
"$close_window" "$window"
expect_exit_status_0
[ ! -e "$report" ] || fail "closing the window wrote a report"
echo "PASS: closed without a report"

# A parcels folder its user cannot write either: the error box tells why,
# and Return in the save dialog that follows keeps the report in the
# documents folder it proposes; the program then ends as after any report.
chmod 555 "$work/data"
mkdir -p "$work/home/Documents"
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$work/home"
HOME="$work/home" start
read_tick_and_start_count
answer_window '^Zestawnica$' Return || fail "no error box for a folder that cannot take the report"
answer_window '^Zapisz raport jako…$' Return || fail "no dialog to save the report elsewhere"
answer_window '^Komunikat$' Return || fail "no closing box after the report saved elsewhere"
expect_exit_status_0
grep -q '^ZRD' "$work/home/Documents/wkz_zestawnica.txt" || fail "no report in the documents folder"
[ ! -e "$report" ] || fail "a report in a folder that cannot take it"
chmod 755 "$work/data"
echo "PASS: the report kept in the documents where its folder is closed"

# A small screen, the program started in another folder with the files
# given on its command line.
start_x 1024x768
# The desktop's launcher: one that stays, as a viewer does, until the test
# ends it.
mkdir "$work/viewer"
viewer_log="$work/data/viewer.log"
printf '#!/bin/sh\necho $$ "$1" >"%s"\nexec sleep 60\n' "$viewer_log" >"$work/viewer/xdg-open"
chmod 755 "$work/viewer" "$work/viewer/xdg-open"
cd /
PATH="$work/viewer:$PATH" start "$work/data/Dzialki.edz" "$work/data/Punkty.acs" "$work/data/notes.txt"
read -r x y width height <<<"$(place)"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le 1024 ] && [ $((y + height)) -le 768 ] ||
  fail "the window at $x,$y, ${width}x$height, is not all on a 1024 x 768 screen"
grep -qF "zestawnica: pomijam plik $work/data/notes.txt " "$work/program.log" ||
  fail "the third file was not told as passed by: $(cat "$work/program.log")"
read_tick_and_count alt+o
expect_report
for _ in $(seq 50); do
  [ -s "$viewer_log" ] && break
  sleep 0.1
done
read -r viewer_pid viewed <"$viewer_log" || fail "the report was not handed to the viewer"
kill "$viewer_pid" 2>/dev/null || fail "the viewer did not stay open"
[ "$viewed" = "$report" ] || fail "the viewer was handed $viewed"
echo "PASS: at 1024 x 768, the files from the command line counted, the report handed to the viewer"

if [ "$installed" = installed ]; then
  start
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 0.5
  xdotool key Return
  expect_grown
  "$close_window" "$window"
  expect_exit_status_0
  echo "PASS: started with the files last read"
fi
