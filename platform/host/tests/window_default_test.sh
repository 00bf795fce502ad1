#!/usr/bin/env bash
# The window a person gets by default: a display is there and --window is not given, so the
# window opens when the program first waits. PAUSE waits for a key; Enter typed with xdotool
# ends it with exit code 0, the final snapshot is written as in a headless run, and standard
# error stays empty. The virtual X server runs no window manager: the Enter comes the way a
# desktop tool types into a window (activate it, then type), with the pointer away from the
# window, and the window takes its announcement as the active window back when it closes. A second run is ended by SIGTERM while it waits: exit code 130 and the
# message of an interrupted run, not of a closed window.
# Usage: window_default_test.sh PATH/TO/korvine-pc. Exits 77 (skipped) when no X server can start.
set -u
pc=${1:?usage: window_default_test.sh korvine-pc}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start

cat >"$work/inside.sh" <<'INSIDE'
set -u
pc=$1 work=$2
rm -rf "$work/snaps" "$work/snaps2"
wait_for_window() {
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --name korvine-pc 2>/dev/null | head -1)
    [ -n "$win" ] && return 0
    sleep 0.1
  done
  return 1
}
wait_for_end() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then echo "FAIL: the program did not end"; kill -9 "$1"; fi
}

"$pc" --drive C="$work/c" --snap-dir "$work/snaps" PAUSE >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
wait_for_window || { echo "FAIL: no window appeared"; cat "$work/err.txt"; kill $pid; exit 1; }
sleep 0.5
xdotool mousemove 1000 740
xdotool windowactivate --sync "$win" key Return
wait_for_end $pid
wait $pid
echo "$?" >"$work/rc.txt"
xdotool getactivewindow >"$work/active.txt" 2>/dev/null

"$pc" --drive C="$work/c" --snap-dir "$work/snaps2" PAUSE >/dev/null 2>"$work/err2.txt" &
pid=$!
wait_for_window || { echo "FAIL: no window appeared"; kill $pid; exit 1; }
sleep 0.5
kill -TERM $pid
wait_for_end $pid
wait $pid
echo "$?" >"$work/rc2.txt"
INSIDE

runs_ended_right() {
  local ok=0
  [ "$(cat "$work/rc.txt" 2>/dev/null)" = 0 ] || { echo "exit code $(cat "$work/rc.txt" 2>/dev/null), expected 0"; ok=1; }
  [ -s "$work/err.txt" ] && { echo "standard error:"; cat "$work/err.txt"; ok=1; }
  [ -f "$work/snaps/final.png" ] && grep -q "Press any key" "$work/snaps/final.txt" ||
    { echo "no final snapshot of the window"; ok=1; }
  [ -s "$work/active.txt" ] && { echo "the closed window is still announced active"; ok=1; }
  [ "$(cat "$work/rc2.txt" 2>/dev/null)" = 130 ] || { echo "SIGTERM: exit code $(cat "$work/rc2.txt" 2>/dev/null), expected 130"; ok=1; }
  grep -q "the run was interrupted" "$work/err2.txt" || { echo "SIGTERM said:"; cat "$work/err2.txt"; ok=1; }
  [ -f "$work/snaps2/final.png" ] || { echo "no final snapshot after SIGTERM"; ok=1; }
  return $ok
}
x_session_tries runs_ended_right "the window opened on the first wait took the key; SIGTERM ended a run" \
  "the default window did not work" "$pc" "$work"
