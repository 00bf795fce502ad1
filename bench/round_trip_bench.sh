#!/usr/bin/env bash
# The suite's round trip against the installation alone, in one run, from the same key script:
# samples/install.keys answers the installation from the sample medium (INSTALL.BAT), and the
# whole round trip (F:\RUNDEMO.BAT: the installation, then START.BAT of the installed tree with
# MENUTEST and MASKTEST handing over through CHAIN.BAT) runs install.keys followed by
# samples/suite.keys. Both run headless in korvine-pc-test on fresh drives, alternately; each
# figure is the median of a few runs. The ratio is round trip / installation alone: the project
# part should cost no more than the installation (ratio at most 2).
#   KORVINE_BUILD  build folder (default: build)     BENCH_RUNS  runs per figure (default: 5)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KORVINE_BUILD:-$root/build}
pc=$build/launcher/korvine-pc-test
runs=${BENCH_RUNS:-5}
[ -x "$pc" ] || { echo "bench: $pc not found; build first (./run build)" >&2; exit 2; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvine-round-trip-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
"$root/samples/make_medium.sh" "$tmp/d"
mkdir -p "$tmp/f"
sed 's/$/\r/' "$root/samples/RUNDEMO.BAT" >"$tmp/f/RUNDEMO.BAT"
cp "$root/samples/install.keys" "$tmp/install.keys"
cat "$root/samples/install.keys" "$root/samples/suite.keys" >"$tmp/round.keys"

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# One headless run on fresh program and data drives (C: with Windows 3.1); prints its seconds.
run() {  # run KEYS COMMAND
  rm -rf "$tmp/c" "$tmp/e"
  mkdir -p "$tmp/c/WINDOWS" "$tmp/e"
  printf '[Groups]\r\n' >"$tmp/c/WINDOWS/PROGMAN.INI"
  local start end
  start=$(now)
  "$pc" --mouse none --drive C="$tmp/c" --drive D="$tmp/d" --drive E="$tmp/e" --drive F="$tmp/f" \
    --cd D --keys "$1" --printer "$tmp/printer" "$2" >/dev/null ||
    { echo "bench: $2 failed" >&2; exit 1; }
  end=$(now)
  awk -v a="$start" -v b="$end" 'BEGIN {print b - a}'
}

install=() round=()
for ((i = 0; i < runs; i++)); do
  install+=("$(run "$tmp/install.keys" INSTALL.BAT)")
  round+=("$(run "$tmp/round.keys" 'F:\RUNDEMO.BAT')")
  [ -f "$tmp/e/KORVINE/1/D1/DAT0001.003" ] || { echo "bench: the round trip wrote no result" >&2; exit 1; }
done
mi=$(median "${install[@]}") mr=$(median "${round[@]}")
printf 'round trip: installation alone %.3f s, whole round trip %.3f s (medians of %d), ratio %.2f (goal at most 2)\n' \
  "$mi" "$mr" "$runs" "$(awk -v a="$mr" -v b="$mi" 'BEGIN {print a / b}')"
