#!/usr/bin/env bash
# FELDTEST in the window front end under a virtual X server: the fields are answered by real key
# presses and the yes/no question by a click of the right mouse button, and the answer file the
# program writes is checked.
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
for _ in $(seq 50); do
  win=$(xdotool search --name korvine-pc 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/err.txt"; kill $pid; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
step() { xdotool "$@"; sleep 0.3; }
step type --delay 30 'Meier'
step key Return
step type --delay 30 '12'
step key Return
step key Down
step key Return
step key Escape
step type 'j'
# The right button anywhere off the question's items accepts the answer.
step mousemove --window "$win" 320 240
step click 3
step key Next
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  echo "FAIL: the program did not end"; kill $pid; exit 1
fi
wait $pid
echo "exit code $?"
INSIDE

xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$prog" "$work" >"$work/log.txt" 2>&1
rc=$?
if grep -q "xvfb-run: error" "$work/log.txt"; then skip "no X server could start"; fi
cat "$work/log.txt"
[ $rc -eq 0 ] || { echo "FAIL: the window run failed"; cat "$work/err.txt" 2>/dev/null; exit 1; }
expected=$(printf 'NAME=Meier\r\nMENGE=12\r\nFARBE=2\r\nEXTRAS=000\r\nSPEICHERN=J\r\nENDE=0\r\n' | od -An -tx1)
actual=$(od -An -tx1 "$work/c/FELDTEST.TXT" 2>/dev/null)
if [ "$expected" != "$actual" ]; then
  echo "FAIL: FELDTEST.TXT holds:"; cat "$work/c/FELDTEST.TXT" 2>/dev/null
  exit 1
fi
echo "PASS: the sample program was answered in the window"
