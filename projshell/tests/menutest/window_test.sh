#!/usr/bin/env bash
# MENUTEST MASKE in the window of the test launcher under a virtual X server, on a project of
# 1,000 positions: a new position, then in its input mask the knob of the position library list
# is dragged with the mouse from the top of its track to the bottom, and the last position but
# one of the list (position 1,000) is clicked; the data file the program writes is checked.
# Usage: window_test.sh PATH/TO/korvine-pc-test PATH/TO/menutest-fixture. Exits 77 (skipped)
# when no X server can start.
set -u
prog=${1:?usage: window_test.sh korvine-pc-test menutest-fixture}
fixture=${2:?usage: window_test.sh korvine-pc-test menutest-fixture}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start
"$fixture" "$work/c" 1000 || exit 1

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
source "$X_SESSION_LIB"
"$prog" --window --drive "C=$work/c" --cd C --dir 'C=\KORVINE' MENUTEST MAUS MASKE \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
step type '1'
step type --delay 50 'NEU'
step key Return
step key Return
step key Return
step key Return
# STUECK and WERT as they stand.
step key Return
step key Return
# POSITION: the list of 1,001 entries at column 40 from row 12, ten lines; the scroll bar at
# column 58 (pixels 456-471), its knob at the top of the track (row 13), the track ending on
# row 20. The knob is held, moved down in steps and let go at the track's bottom.
step mousemove --window "$win" $(to_window 462 178)
xdotool mousedown 1
sleep 0.6
for y in 190 205 220 235 250 265 280; do
  xdotool mousemove --window "$win" $(to_window 462 $y)
  sleep 0.1
done
sleep 0.3
step mouseup 1
# Position 1,000 on row 20.
step mousemove --window "$win" $(to_window 360 273)
click
# The text window: PgDn, the continue key; then ESC at the main menu ends the program.
step key Next
step key Return
step key Escape
x_end $pid
INSIDE

data_written() {
  x_session_file_holds "$work/c/KORVINE/1/D1/DAT1001.001" \
    'MENUTEST DATEN NEU             \r\nSTUECK 1\r\nWERT 0\r\nPOSITION POS 1000\r\nTEXT 1 MENUTEST TEXT\r\n'
}
x_session_tries data_written "the knob was dragged to the list's end in the window" \
  "the list's end was not reached by the knob" "$prog" "$work"
