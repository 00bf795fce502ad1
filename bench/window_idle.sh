#!/usr/bin/env bash
# The processor time a program waiting for a key takes in the window: korvine-pc runs
# PAUSE in a window under a virtual X server, and its user and system time over 5 seconds is
# given as a share of one core (goal: at most 2 %).
#   KORVINE_BUILD  build folder (default: build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KORVINE_BUILD:-$root/build}
pc=$build/launcher/korvine-pc
[ -x "$pc" ] || { echo "bench: $pc not found; build first (./run build)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "bench: xvfb-run is missing (./run setup)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvine-idle.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/c"

cat >"$tmp/inside.sh" <<'INSIDE'
set -eu
pc=$1 dir=$2
"$pc" --window --drive C="$dir" PAUSE >/dev/null 2>&1 &
pid=$!
sleep 1  # the window is open and the program waits
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(cpu)
sleep 5
t1=$(cpu)
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
awk -v a="$t0" -v b="$t1" -v hz="$(getconf CLK_TCK)" \
  'BEGIN {p = (b - a) / hz / 5 * 100; printf "%-34s %5.2f %% of one core over 5 s  (goal <= 2 %%)%s\n", "window, waiting for a key", p, (p <= 2) ? "" : "  MISSED"}'
INSIDE
xvfb-run -a -s "-screen 0 1024x768x24" bash "$tmp/inside.sh" "$pc" "$tmp/c"
