#!/usr/bin/env bash
# FELDTEST in the window front end under a virtual X server: the fields are answered by real key
# presses, the colour by a click of the left mouse button on its item, and the answer file the
# program writes is checked. Waits are generous so that a loaded machine passes as well.
# Usage: window_test.sh PATH/TO/feldtest-window. Exits 77 (skipped) when no X server can start.
set -u
prog=${1:?usage: window_test.sh feldtest-window}
skip() { echo "SKIPPED: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (./run setup installs it)"
command -v xdotool >/dev/null || skip "xdotool is not installed (./run setup installs it)"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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

# A real X session under a loaded machine can lose an event now and then: up to three tries.
expected=$(printf 'NAME=Meier\r\nMENGE=12\r\nFARBE=4\r\nEXTRAS=000\r\nSPEICHERN=J\r\nENDE=0\r\n' | od -An -tx1)
for try in 1 2 3; do
  rm -f "$work/c/FELDTEST.TXT"
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$prog" "$work" >"$work/log.txt" 2>&1
  rc=$?
  if grep -q "xvfb-run: error" "$work/log.txt"; then skip "no X server could start"; fi
  cat "$work/log.txt"
  if [ $rc -ne 0 ]; then
    echo "try $try: the window run failed"; cat "$work/err.txt" 2>/dev/null
    continue
  fi
  actual=$(od -An -tx1 "$work/c/FELDTEST.TXT" 2>/dev/null)
  if [ "$expected" = "$actual" ]; then
    echo "PASS: the sample program was answered in the window"
    exit 0
  fi
  echo "try $try: FELDTEST.TXT holds:"; cat "$work/c/FELDTEST.TXT" 2>/dev/null
done
echo "FAIL: the sample program was not answered in three tries"
exit 1
