#!/usr/bin/env bash
# The window front end under a virtual X server: types a command line into the interactive
# command interpreter with xdotool on a German layout (umlaut and AltGr included) and checks the file the command wrote.
# Usage: window_test.sh PATH/TO/korvine-pc. Exits 77 (skipped) when no X server can start.
set -u
pc=${1:?usage: window_test.sh korvine-pc}
skip() { echo "SKIPPED: $*"; exit 77; }
command -v xvfb-run >/dev/null || skip "xvfb-run is not installed (./run setup installs it)"
command -v xdotool >/dev/null || skip "xdotool is not installed (./run setup installs it)"

# In a sanitizer build: the session-bus library SDL loads keeps a few allocations to the end,
# which the leak checker would report as the program's.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/c"
printf 'KORVINE-PC PROGRAM COMMAND\r\n' >"$work/c/COMMAND.COM"

cat >"$work/inside.sh" <<'INSIDE'
set -u
pc=$1 work=$2
# A German keyboard: the umlaut and AltGr+sharp-s (the backslash) come from real keys.
setxkbmap de 2>/dev/null || true
"$pc" --window --drive C="$work/c" --snap-dir "$work/snaps" 'C:\COMMAND.COM' \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
win=""
for _ in $(seq 50); do
  win=$(xdotool search --name korvine-pc 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/err.txt"; kill $pid; exit 1; }
xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1
# The umlaut as its own key of the German layout: typed as text, xdotool may remap a spare key
# for it, and a window can miss the key while its keymap is being changed.
xdotool type --delay 20 'ECHO h'
sleep 0.2
xdotool key adiaeresis
sleep 0.2
xdotool type --delay 20 'llo> C:\OUT.TXT'
xdotool key Return
xdotool type --delay 20 'EXIT'
xdotool key Return
for _ in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
  echo "FAIL: the program did not end"; kill $pid; exit 1
fi
wait $pid
echo "exit code $?"
INSIDE

# A real X session under a loaded machine can lose a key now and then: up to three tries.
expected=$(printf 'h\x84llo\r\n' | od -An -tx1)
for try in 1 2 3; do
  rm -f "$work/c/OUT.TXT"
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$pc" "$work" >"$work/log.txt" 2>&1
  rc=$?
  if grep -q "xvfb-run: error" "$work/log.txt"; then skip "no X server could start"; fi
  cat "$work/log.txt"
  if [ $rc -ne 0 ]; then
    echo "try $try: the window run failed"; cat "$work/err.txt" 2>/dev/null
    continue
  fi
  actual=$(od -An -tx1 "$work/c/OUT.TXT" 2>/dev/null)
  if [ "$expected" = "$actual" ]; then
    echo "PASS: the typed command line reached the program"
    exit 0
  fi
  echo "try $try: OUT.TXT holds [$actual], expected [$expected]"
done
echo "FAIL: the typed command line did not reach the program in three tries"
exit 1
