#!/usr/bin/env bash
# MASKTEST EINGABE in the window of the test launcher under a virtual X server: the number and
# text fields are answered by real key presses, the position by a click of the left mouse
# button on an entry of its list, and the answer file the program writes is checked.
# Usage: window_test.sh PATH/TO/korvine-pc-test. Exits 77 (skipped) when no X server can start.
set -u
prog=${1:?usage: window_test.sh korvine-pc-test}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start
source "$(dirname "$0")/window_files.sh"
masktest_files "$work/c"

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
source "$X_SESSION_LIB"
"$prog" --window --drive "C=$work/c" --cd C MASKTEST EINGABE >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
step type --delay 50 '42'
step key Return
step type --delay 50 '3,25'
step key Return
step type --delay 50 '2.5E6'
step key Return
step type --delay 50 'Beton'
step key Return
# POSITION: its list opens under the field; POS 05 is the fifth entry, row 13, columns 30-37
# (cell 32: pixel 252, 175).
step mousemove --window "$win" $(to_window 252 175)
click
# BAUSTOFFE: the first material marked with the keys, ESC ends the marking.
step key Down
step key Return
step key Escape
step type 'n'
step key Return
x_end $pid
INSIDE

answers_written() {
  x_session_file_holds "$work/c/MASKTEST.TXT" \
    'GANZZAHL=42\r\nREELL=3.25\r\nEXPONENT=0.2500E+07\r\nTEXT=Beton\r\nLISTE=POS 05\r\nAUSWAHL=100\r\nJANEIN=N\r\n'
}
x_session_tries answers_written "the mask was answered in the window" \
  "the mask was not answered" "$prog" "$work"
