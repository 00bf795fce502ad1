#!/usr/bin/env bash
# Whole headless installation of a large medium against the host tools, in one run: a medium of
# 200 MB in 5,000 files (ten programs, each with 250 files copied by a wildcard COPY and 250
# files of the same total size in a ZIP archive unpacked by PKUNZIP) is built, then installed by
# CDINSTALL from key script; the same content is put in place with cp -r and unzip. The figure
# is the median of a few runs; the ratio is ours / host.
#   KORVINE_BUILD  build folder (default: build)     BENCH_RUNS  runs per figure (default: 3)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${KORVINE_BUILD:-$root/build}
pc=$build/launcher/korvine-pc
runs=${BENCH_RUNS:-3}
[ -x "$pc" ] || { echo "bench: $pc not found; build first (./run build)" >&2; exit 2; }
for t in zip unzip cp base64; do
  command -v "$t" >/dev/null || { echo "bench: $t is missing (./run setup)" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvine-install-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
programs=10 per_part=250 file_size=$((40 * 1024))  # 10 x (250 + 250) files of 40 KB = 200 MB

now() { date +%s.%N; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

echo "bench: building a medium of $((programs * per_part * 2)) files in $tmp/d"
d=$tmp/d
mkdir -p "$d/KORVINE/SETUP" "$d/KORVINE/VORIDAN" "$tmp/parts"
crlf() { sed 's/$/\r/'; }
printf '@3\n' | crlf >"$d/KORVINE/SETUP/prognam"
printf '#\n1\n0\n3\n1\nBENCH\n2\nBENCH\n3\nBENCH\n#\n2\n3\n3\n6\n17\n21\n' | crlf >"$d/KORVINE/SETUP/DUROV.MSK"
cp "$root/samples/medium/tree/KORVINE/VORIDAN/"* "$d/KORVINE/VORIDAN/"
for f in "$d/KORVINE/VORIDAN/"*; do crlf <"$f" >"$f.dos" && mv "$f.dos" "$f"; done
printf 'MD C:\\VORIDAN\nECHO 3 > C:\\VORIDAN\\CDROM.TXT\nD:\nCD \\KORVINE\\VORIDAN\nCDINSTALL\n' |
  crlf >"$d/INSTALL.BAT"
# Text that deflates to about three quarters (the first head ends the pipe early).
set +o pipefail
head -c $((programs * per_part * 2 * file_size * 3 / 4 + 1048576)) /dev/urandom | base64 -w 76 |
  head -c $((programs * per_part * 2 * file_size)) |
  split -b "$file_size" -d -a 4 --additional-suffix=.DAT - "$tmp/parts/F"
set -o pipefail
parts=("$tmp/parts"/*)
for ((p = 1; p <= programs; p++)); do
  disk=$d/KORVINE/DISK$p
  mkdir -p "$disk/FILES" "$tmp/stage"
  printf '%03d1Programm %d\n' "$p" "$p" | crlf >>"$d/KORVINE/SETUP/prognam"
  first=$(((p - 1) * per_part * 2))
  mv "${parts[@]:first:per_part}" "$disk/FILES/"
  mv "${parts[@]:first+per_part:per_part}" "$tmp/stage/"
  (cd "$tmp/stage" && zip -q -r "$disk/P$p.ZIP" .)
  rm -rf "$tmp/stage"
  printf 'KORVINE-PC PROGRAM PKUNZIP\n' | crlf >"$disk/PKUNZIP.EXE"
  printf '@1 \\KORVINE\\P%d\\Z\n@2 PKUNZIP.EXE \\KORVINE\\\n@2 FILES\\*.* \\KORVINE\\P%d\\\n@7 P%d.ZIP \\KORVINE\\P%d\\Z\n' \
    "$p" "$p" "$p" "$p" | crlf >"$disk/HD"
done
rm -rf "$tmp/parts"
echo "bench: $(find "$d/KORVINE" -name '*.DAT' | wc -l) plain files, $(find "$d/KORVINE" -name 'P*.ZIP' | wc -l) archives, $(du -sm "$d" | cut -f1) MB on the medium"

keys=$tmp/keys
{
  echo 'expect "INSTALLATION STARTEN"'
  printf 'type 3\nkey Enter\n'
  for ((p = 1; p <= programs; p++)); do echo 'key Enter'; done
  printf 'key Esc\ntype 13\nkey Enter\nkey Enter\nkey Enter\n'
  printf 'expect "INSTALLATION STARTEN"\nkey Esc\n'
} >"$keys"

# The host's way to the same tree: cp -r of the plain files, unzip of each archive.
host_install() {
  mkdir -p "$tmp/c/KORVINE"
  for ((p = 1; p <= programs; p++)); do
    cp -r "$d/KORVINE/DISK$p/FILES" "$tmp/c/KORVINE/P$p"
    unzip -o -q "$d/KORVINE/DISK$p/P$p.ZIP" -d "$tmp/c/KORVINE/P$p/Z"
  done
}
ours_install() {
  "$pc" --mouse none --drive C="$tmp/c" --drive D="$d" --cd D --keys "$keys" INSTALL.BAT
}

ours=() host=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$tmp/c" && mkdir "$tmp/c"
  t0=$(now)
  ours_install >/dev/null
  t1=$(now)
  ours+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
  installed=$(find "$tmp/c/KORVINE" -path '*/P*' -name '*.DAT' | wc -l)
  [ "$installed" -eq $((programs * per_part * 2)) ] || echo "bench: the installation left $installed files" >&2
  rm -rf "$tmp/c" && mkdir "$tmp/c"
  t0=$(now)
  host_install
  t1=$(now)
  host+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}')")
done
awk -v o="$(median "${ours[@]}")" -v h="$(median "${host[@]}")" \
  'BEGIN {r = o / h; printf "%-34s ours %7.3f s  host %7.3f s  ratio %5.2f  (goal <= 1.5)%s\n", "installation (5,000 files, 200 MB)", o, h, r, (r <= 1.5) ? "" : "  MISSED"}'
