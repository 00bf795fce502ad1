#!/usr/bin/env bash
# FELDTEST in the window front end under a virtual X server: the fields are answered by real key
# presses, the colour by a click of the left mouse button on its item, and the answer file the
# program writes is checked. Waits are generous so that a loaded machine passes as well.
# Usage: window_test.sh PATH/TO/feldtest-window. Exits 77 (skipped) when no X server can start.
set -u
prog=${1:?usage: window_test.sh feldtest-window}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_prerequisites

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"

cat >"$work/inside.sh" <<'INSIDE'
set -u
prog=$1 work=$2
"$prog" "$work/c" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=""
for _ in $(seq 200); do
  win=$(xdotool search --name korvine-pc 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/err.txt"; kill $pid; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1
# The 640 x 350 picture stands in the window at 4:3, centred; (px, py) of the picture becomes a
# point of the window.
eval "$(xdotool getwindowgeometry --shell "$win")"
pw=$WIDTH ph=$((WIDTH * 3 / 4))
if [ $ph -gt $HEIGHT ]; then ph=$HEIGHT pw=$((HEIGHT * 4 / 3)); fi
to_window() { echo $(( (WIDTH - pw) / 2 + ($1 * 2 + 1) * pw / 1280 )) $(( (HEIGHT - ph) / 2 + ($2 * 2 + 1) * ph / 700 )); }
step() { xdotool "$@"; sleep 0.5; }
step type --delay 50 'Meier'
step key Return
step type --delay 50 '12'
step key Return
# FARBE: the item BLAU in row 11, columns 30..39 of the text screen (cell 32: pixel 252, 147).
step mousemove --window "$win" $(to_window 252 147)
# Press and release as separate events with a short pause (well below the 0.35 s of a hold):
# the window hands the program the button state at each of its polls, and a press and release
# that reach it in one batch of events would leave no press to be seen.
xdotool mousedown 1; sleep 0.1; step mouseup 1
# EXTRAS: Return off the items keeps the marks.
step key Return
step type 'j'
step key Return
step key Next
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  echo "FAIL: the program did not end"; kill $pid; exit 1
fi
wait $pid
echo "exit code $?"
INSIDE

expected=$(printf 'NAME=Meier\r\nMENGE=12\r\nFARBE=4\r\nEXTRAS=000\r\nSPEICHERN=J\r\nENDE=0\r\n' | od -An -tx1)
answers_written() {
  local actual
  actual=$(od -An -tx1 "$work/c/FELDTEST.TXT" 2>/dev/null)
  [ "$expected" = "$actual" ] && return 0
  echo "FELDTEST.TXT held:"; cat "$work/c/FELDTEST.TXT" 2>/dev/null
  rm -f "$work/c/FELDTEST.TXT"
  return 1
}
x_session_tries answers_written "the sample program was answered in the window" \
  "the sample program was not answered" "$prog" "$work"
