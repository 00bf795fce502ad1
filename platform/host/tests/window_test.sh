#!/usr/bin/env bash
# The window front end under a virtual X server: types a command line into the interactive
# command interpreter with xdotool on a German layout (umlaut and AltGr included) and checks the file the command wrote.
# Usage: window_test.sh PATH/TO/korvine-pc. Exits 77 (skipped) when no X server can start.
set -u
pc=${1:?usage: window_test.sh korvine-pc}
source "$(dirname "$0")/../../../tests/support/x_session.sh"
x_session_start
printf 'KORVINE-PC PROGRAM COMMAND\r\n' >"$work/c/COMMAND.COM"

cat >"$work/inside.sh" <<'INSIDE'
set -u
pc=$1 work=$2
source "$X_SESSION_LIB"
# A German keyboard: the umlaut and AltGr+sharp-s (the backslash) come from real keys.
setxkbmap de 2>/dev/null || true
"$pc" --window --drive C="$work/c" --snap-dir "$work/snaps" 'C:\COMMAND.COM' \
  >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid 50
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
x_end $pid
INSIDE

out_written() {
  x_session_file_holds "$work/c/OUT.TXT" 'h\x84llo\r\n'
}
x_session_tries out_written "the typed command line reached the program" \
  "the typed command line did not reach the program" "$pc" "$work"
