#!/usr/bin/env bash
# TAMBEL in the window of korvine-pc under a virtual X server, started from the sample medium
# after GRAFMODE as the medium's start batch starts it: the document is scrolled with the arrow
# keys, button 2 is clicked with the left mouse button, and C:\VORIDAN, its marker and the
# final snapshot (the scrolled document under the preparation's window) are checked.
# Usage: window_test.sh PATH/TO/korvine-pc. Exits 77 (skipped) when no X server can start.
set -u
pc=${1:?usage: window_test.sh korvine-pc}
source "$(dirname "$0")/../../tests/support/x_session.sh"
x_session_start
bash "$(dirname "$0")/../../samples/make_medium.sh" "$work/d" || exit 1
printf 'GRAFMODE\r\nTAMBEL\r\n' >"$work/d/FRONT.BAT"

cat >"$work/inside.sh" <<'INSIDE'
set -u
pc=$1 work=$2
source "$X_SESSION_LIB"
rm -rf "$work/snaps" "$work/c"/*
"$pc" --window --drive "C=$work/c" --drive "D=$work/d" --cd D --snap-dir "$work/snaps" \
  --log "$work/commands.txt" FRONT.BAT >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
x_window $pid
# Twenty lines down: line 21 stands on the list's last row, the window shows lines 10 to 21.
for _ in $(seq 20); do xdotool key Down; sleep 0.1; done
sleep 0.5
# Button 2 in row 23, columns 40-72 of the text screen (cell 55: pixel 436, 315).
step mousemove --window "$win" $(to_window 436 315)
click
x_end $pid
INSIDE

prepared() {
  local ok=0 f
  x_session_file_holds "$work/c/VORIDAN/CDROM.TXT" '3\r\n' || ok=1
  for f in "$work/d/KORVINE/VORIDAN"/*; do
    cmp -s "$f" "$work/c/VORIDAN/$(basename "$f")" || { echo "not copied: $(basename "$f")"; ok=1; }
  done
  grep -q 'Die Installation wird vorbereitet' "$work/snaps/final.txt" 2>/dev/null ||
    { echo "final snapshot without the preparation's window"; ok=1; }
  grep -q 'Pfeil ab / Pfeil auf   eine Zeile weiter' "$work/snaps/final.txt" 2>/dev/null &&
    ! grep -q 'KORVINE - Hinweise zur Installation' "$work/snaps/final.txt" ||
    { echo "final snapshot without the scrolled document:"; cat "$work/snaps/final.txt"; ok=1; }
  [ -s "$work/err.txt" ] && { echo "standard error:"; cat "$work/err.txt"; ok=1; }
  return $ok
}
x_session_tries prepared "TAMBEL scrolled and prepared C:\\VORIDAN in the window" \
  "TAMBEL did not prepare C:\\VORIDAN in the window" "$pc" "$work"
