#!/usr/bin/env bash
# The demo's take-over under a virtual X server: KORVINE_DEMO_UNTIL=input runs the installation
# and the project part headless up to MASKTEST's input screen, then the demo opens the window at
# the program that was running (CHAIN.BAT, which names MASKTEST); real key presses give span and
# load, MASKTEST hands back to MENUTEST, and leaving the menu ends the chain. The result file,
# the CHAIN.BAT that ended the chain and the demo's report of the take-over are checked.
# Usage: demo_take_over_window_test.sh PATH/TO/korvine-pc-test. Exits 77 (skipped) when no X
# server can start.
set -u
prog=${1:?usage: demo_take_over_window_test.sh korvine-pc-test}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/support/x_session.sh"
x_session_start

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2 demo=$3
source "$X_SESSION_LIB"
KORVINE_PC=$prog KORVINE_DEMO_DIR=$work/demo KORVINE_DEMO_UNTIL=input "$demo" \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
# The medium is made and the headless part runs before the window opens.
x_window $pid 600
sleep 2
step type 6
step key Return
step type --delay 50 '12.5'
step key Return
# Back in MENUTEST: leave; the chain ends.
sleep 3
step key Escape
x_end $pid
INSIDE

taken_over() {
  local d=$work/demo
  if ! grep -q '^== in a window: CHAIN.BAT' "$work/out.txt"; then
    echo "the demo did not take over at CHAIN.BAT:"; cat "$work/out.txt"
    return 1
  fi
  grep -q '^== screen input' "$work/out.txt" || { echo "no headless screen 'input'"; return 1; }
  x_session_file_holds "$d/e/KORVINE/1/D1/DAT0001.003" \
    'POSITION=TRAEGER 1\r\nL=6.000\r\nQ=12.500\r\nMMAX=56.250\r\n' &&
    x_session_file_holds "$d/c/KORVINE/CHAIN.BAT" \
      '                              \r\n                              \r\n' &&
    grep -q 'MASKTEST' "$d/command.window.log" &&
    grep -q "FELDMOMENT  MAX M = Q \* L \* L / 8 =     56.250 KNM" "$d/printer.window.txt"
}
x_session_tries taken_over "the demo handed over to the window at MASKTEST's input" \
  "the take-over did not compute the position" "$prog" "$work" "$here/../samples/demo.sh"
