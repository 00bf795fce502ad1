#!/usr/bin/env bash
# The suite's round trip in the window of the test launcher under a virtual X server: the
# installation from the sample medium runs headless from samples/install.keys, then the
# installed C:\START.BAT runs in the window, answered by real key presses: a new position in
# MENUTEST, its calculation, span and load in MASKTEST, leaving the menu. The result file and
# the CHAIN.BAT that ended the chain are checked.
# Usage: suite_window_test.sh PATH/TO/korvine-pc-test. Exits 77 (skipped) when no X server can start.
set -u
prog=${1:?usage: suite_window_test.sh korvine-pc-test}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/support/x_session.sh"
x_session_start
"$here/../samples/make_medium.sh" "$work/d" || exit 1
mkdir -p "$work/installed/c" "$work/installed/e"
"$prog" --mouse none --drive C="$work/installed/c" --drive D="$work/d" \
  --drive E="$work/installed/e" --cd D --keys "$here/../samples/install.keys" INSTALL.BAT \
  >"$work/install.txt" 2>&1 || { echo "FAIL: the installation"; cat "$work/install.txt"; exit 1; }

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
source "$X_SESSION_LIB"
rm -rf "$work/c" "$work/e" && cp -r "$work/installed/c" "$work/c" && cp -r "$work/installed/e" "$work/e"
"$prog" --window --mouse none --drive "C=$work/c" --drive "E=$work/e" --cd C 'C:\START.BAT' \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
sleep 1
step type 1
step type --delay 50 'TRAEGER 1'
step key Return
step key Return
step key Return
step key Return
step type 4
step type --delay 50 'TRAEGER 1'
step key Next
step type 3
step type N
step key Return
step key Return
# CHAIN.BAT hands over to MASKTEST.
sleep 2
step type 6
step key Return
step type --delay 50 '12.5'
step key Return
# Back in MENUTEST: leave; the chain ends.
sleep 2
step key Escape
x_end $pid
INSIDE

computed() {
  x_session_file_holds "$work/e/KORVINE/1/D1/DAT0001.003" \
    'POSITION=TRAEGER 1\r\nL=6.000\r\nQ=12.500\r\nMMAX=56.250\r\n' &&
    x_session_file_holds "$work/c/KORVINE/CHAIN.BAT" \
      '                              \r\n                              \r\n'
}
x_session_tries computed "the round trip ran in the window" \
  "the round trip did not compute the position" "$prog" "$work"
