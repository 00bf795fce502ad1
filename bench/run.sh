#!/usr/bin/env bash
# Whole-run benchmark of korvine-pc against the host tools, in one go:
#   (a) a wildcard COPY of 5,000 files of 4 KB, and COPY of one 200 MB file (its data copied by
#       the kernel, as cp does), against cp
#   (b) PKUNZIP -o of a 100 MB archive of 2,000 files, against unzip -o
#   (c) opening a file in a folder of 20,000 files against a folder of 100 (bench_dos_lookup)
#   (c2) the position search, the free count and a new position in a library of 1,000
#       positions against 10 (bench_projshell_library)
#   (c3) a help window from a help index of 2,000 entries against 20 (bench_help_lookup)
#   (c4) paging the position library list of 1,000 positions against 30, and opening the
#       take-over position list of 1,000 positions against 10 (bench_projshell_lists)
#   (d) the headless installation of a medium of 5,000 files, 200 MB (install_bench.sh)
#   (e) the suite's round trip against the installation alone (round_trip_bench.sh)
# Each figure is the median of a few runs; ratios are ours / host.
#   KORVINE_BUILD  build folder (default: build)     BENCH_RUNS  runs per figure (default: 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KORVINE_BUILD:-$root/build}
pc=$build/launcher/korvine-pc
lookup=$build/bench/bench_dos_lookup
runs=${BENCH_RUNS:-5}
for t in "$pc" "$lookup"; do
  [ -x "$t" ] || { echo "bench: $t not found; build first (./run build)" >&2; exit 2; }
done
for t in zip unzip cp; do
  command -v "$t" >/dev/null || { echo "bench: $t is missing (./run setup)" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvine-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

now() { date +%s.%N; }
# median SECONDS... -> the middle value
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# timed PREPARE COMMAND...: runs PREPARE (not timed), then the command, $runs times; prints the median
timed() {
  local prepare=$1 times=() t0 t1
  shift
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    times+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  done
  median "${times[@]}"
}
report() {  # report NAME OURS HOST GOAL
  awk -v n="$1" -v o="$2" -v h="$3" -v g="$4" \
    'BEGIN {r = o / h; printf "%-34s ours %7.3f s  host %7.3f s  ratio %5.2f  (goal <= %s)%s\n", n, o, h, r, g, (r <= g) ? "" : "  MISSED"}'
}

echo "bench: building the test data in $tmp"
mkdir -p "$tmp/src/SMALL" "$tmp/src/BIG" "$tmp/zip" "$tmp/parts"
head -c $((5000 * 4096)) /dev/urandom | split -b 4096 -d -a 4 --additional-suffix=.DAT - "$tmp/src/SMALL/F"
head -c $((200 * 1024 * 1024)) /dev/urandom >"$tmp/src/BIG/BIG.BIN"
# 2,000 files of 50 KB of text that deflates to about three quarters (the first head ends
# the pipe early, hence no pipefail here).
set +o pipefail
head -c $((75 * 1024 * 1024)) /dev/urandom | base64 -w 76 | head -c $((2000 * 51200)) |
  split -b 51200 -d -a 4 --additional-suffix=.TXT - "$tmp/parts/F"
set -o pipefail
(cd "$tmp/parts" && zip -q -r "$tmp/zip/ARC.ZIP" .)
rm -rf "$tmp/parts"
printf 'KORVINE-PC PROGRAM PKUNZIP\r\n' >"$tmp/zip/PKUNZIP.EXE"
echo "bench: $runs runs per figure, median"

fresh='rm -rf "$tmp/dst"; mkdir "$tmp/dst"'
ours=$(timed "$fresh" "$pc" --drive C="$tmp/src" --drive D="$tmp/dst" COPY 'C:\SMALL\*.DAT' 'D:\')
host=$(timed "$fresh" cp "$tmp"/src/SMALL/*.DAT "$tmp/dst/")
[ "$(ls "$tmp/dst" | wc -l)" -eq 5000 ] || echo "bench: cp left $(ls "$tmp/dst" | wc -l) files" >&2
report "COPY *.DAT (5,000 x 4 KB)" "$ours" "$host" 1.3

ours=$(timed "$fresh" "$pc" --drive C="$tmp/src" --drive D="$tmp/dst" COPY 'C:\BIG\BIG.BIN' 'D:\')
cmp -s "$tmp/src/BIG/BIG.BIN" "$tmp/dst/BIG.BIN" || echo "bench: COPY of BIG.BIN differs" >&2
host=$(timed "$fresh" cp "$tmp/src/BIG/BIG.BIN" "$tmp/dst/")
report "COPY BIG.BIN (200 MB)" "$ours" "$host" 1.1

ours=$(timed "$fresh" "$pc" --drive C="$tmp/zip" --drive D="$tmp/dst" PKUNZIP -o 'C:\ARC.ZIP' 'D:\')
[ "$(ls "$tmp/dst" | wc -l)" -eq 2000 ] || echo "bench: PKUNZIP left $(ls "$tmp/dst" | wc -l) files" >&2
host=$(timed "$fresh" unzip -o -q "$tmp/zip/ARC.ZIP" -d "$tmp/dst")
report "PKUNZIP -o (2,000 files, 100 MB)" "$ours" "$host" 1.3

"$lookup" "$tmp/lookup"

# The position library of a project of 1,000 positions against one of 10.
"$build/bench/bench_projshell_library" "$tmp/library"

# The shell's scroll lists: library list pages and the take-over list's opening.
if [ -x "$build/bench/bench_projshell_lists" ]; then "$build/bench/bench_projshell_lists" "$tmp/lists"; fi

# A help window from a help index of 2,000 entries against one of 20.
if [ -x "$build/bench/bench_help_lookup" ]; then "$build/bench/bench_help_lookup" "$tmp/help"; fi

# The whole headless installation of a large medium against cp -r and unzip.
KORVINE_BUILD=$build "$here/install_bench.sh"

# The suite's round trip against the installation alone, from the same key script.
KORVINE_BUILD=$build "$here/round_trip_bench.sh"

# The window's processor time while a program waits for a key.
KORVINE_BUILD=$build "$here/window_idle.sh"

# The adapter and the device primitives against plain writes into four plane arrays.
for b in vga_bench devices_bench; do
  if [ -x "$build/bench/bench_$b" ]; then "$build/bench/bench_$b"; fi
done

# The selection-table dialog's page down in a table of 500 lines against one of 20.
"$build/bench/bench_table_dialog_bench"
