#!/usr/bin/env bash
# FELDTEST in the window front end under a virtual X server: the fields are answered by real key
# presses, the colour by a click of the left mouse button on its item, and the answer file the
# program writes is checked. Waits are generous so that a loaded machine passes as well.
# Usage: window_test.sh PATH/TO/feldtest-window. Exits 77 (skipped) when no X server can start.
set -u
prog=${1:?usage: window_test.sh feldtest-window}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
source "$X_SESSION_LIB"
"$prog" "$work/c" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
step type --delay 50 'Meier'
step key Return
step type --delay 50 '12'
step key Return
# FARBE: the item BLAU in row 11, columns 30..39 of the text screen (cell 32: pixel 252, 147).
step mousemove --window "$win" $(to_window 252 147)
click
# EXTRAS: Return off the items keeps the marks.
step key Return
step type 'j'
step key Return
step key Next
x_end $pid
INSIDE

answers_written() {
  x_session_file_holds "$work/c/FELDTEST.TXT" \
    'NAME=Meier\r\nMENGE=12\r\nFARBE=4\r\nEXTRAS=000\r\nSPEICHERN=J\r\nENDE=0\r\n'
}
x_session_tries answers_written "the sample program was answered in the window" \
  "the sample program was not answered" "$prog" "$work"
