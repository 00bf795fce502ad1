#!/usr/bin/env bash
# The window front end under a virtual X server: types a command line into the interactive
# command interpreter with xdotool on a German layout (umlaut and AltGr included) and checks the file the command wrote.
# Usage: window_test.sh PATH/TO/korvine-pc. Exits 77 (skipped) when no X server can start.
set -u
pc=${1:?usage: window_test.sh korvine-pc}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_prerequisites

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

expected=$(printf 'h\x84llo\r\n' | od -An -tx1)
out_written() {
  local actual
  actual=$(od -An -tx1 "$work/c/OUT.TXT" 2>/dev/null)
  rm -f "$work/c/OUT.TXT"
  [ "$expected" = "$actual" ] && return 0
  echo "OUT.TXT held [$actual], expected [$expected]"
  return 1
}
x_session_tries out_written "the typed command line reached the program" \
  "the typed command line did not reach the program" "$pc" "$work"
