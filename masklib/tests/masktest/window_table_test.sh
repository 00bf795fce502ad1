#!/usr/bin/env bash
# MASKTEST TABELLE in the window of the test launcher under a virtual X server, with the real
# mouse: the thumb of the 40-line table dragged from the top of the track to its last row
# (lines 29-40 shown, line 29 current), then the left button held on the top arrow for about
# 1.5 s (the window scrolls back line by line after half a second, about 18 lines a second)
# and Enter. The line taken must lie between 2 and 24: well before line 29 (the hold
# repeated) and not at line 1 (the repeat is paced and stops with the release).
# Usage: window_table_test.sh PATH/TO/korvine-pc-test. Exits 77 (skipped) when no X server can
# start.
set -u
prog=${1:?usage: window_table_test.sh korvine-pc-test}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start
source "$(dirname "$0")/window_files.sh"
masktest_files "$work/c"

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
source "$X_SESSION_LIB"
"$prog" --window --drive "C=$work/c" --cd C MASKTEST TABELLE >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
# The bar's column 58 is pixel 460; the thumb stands on row 4 (pixel 49), the track's last row
# is row 18 (pixel 245), the top arrow row 3 (pixel 35).
step mousemove --window "$win" $(to_window 460 49)
xdotool mousedown 1
sleep 0.3
for y in 100 150 200 245; do step mousemove --window "$win" $(to_window 460 $y); done
step mouseup 1
step mousemove --window "$win" $(to_window 460 35)
xdotool mousedown 1
sleep 1.5
step mouseup 1
step key Return
x_end $pid
INSIDE

line_taken() {
  local text n
  text=$(tr -d '\r' <"$work/c/MASKTEST.TXT" 2>/dev/null)
  n=$(sed -n 's/^TABELLE=\([0-9]*\) HEB .*/\1/p' <<<"$text")
  if [ -n "$n" ] && [ "$n" -ge 2 ] && [ "$n" -le 24 ]; then echo "line taken: $n"; return 0; fi
  echo "MASKTEST.TXT held: $text"
  rm -f "$work/c/MASKTEST.TXT"
  return 1
}
x_session_tries line_taken "the thumb was dragged and the arrow held in the window" \
  "the table did not follow the mouse" "$prog" "$work"
