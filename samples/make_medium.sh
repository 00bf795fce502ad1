#!/usr/bin/env bash
# Builds the sample installation medium from samples/medium into OUT (emptied first): the tree
# as DOS texts (code page 437, CR LF), each folder NAME.ZIP under archives/ packed into the
# archive NAME.ZIP at the same place, KORVINE.PIF from pif.txt and a small icon.
#   make_medium.sh OUT
set -euo pipefail
src=$(cd "$(dirname "$0")" && pwd)/medium
out=$(realpath -m "${1:?usage: make_medium.sh OUT}")
command -v zip >/dev/null || { echo "make_medium: the zip tool is missing (./run setup)" >&2; exit 2; }

dos_texts() {  # every file below $1 as a DOS text
  find "$1" -type f -print0 | while IFS= read -r -d '' f; do
    iconv -f UTF-8 -t CP437 "$f" | sed 's/$/\r/' >"$f.dos" && mv "$f.dos" "$f"
  done
}

rm -rf "$out"
mkdir -p "$out"
cp -r "$src/tree/." "$out/"
dos_texts "$out"

(cd "$src/archives" && find . -type d -name '*.ZIP' | sort) | while read -r archive; do
  stage=$(mktemp -d)
  cp -r "$src/archives/$archive/." "$stage/"
  dos_texts "$stage"
  mkdir -p "$(dirname "$out/$archive")"
  (cd "$stage" && find . -exec touch -d '1996-05-01 12:00:00' {} + && zip -q -X -r "$out/$archive" .)
  rm -rf "$stage"
done

pif=$out/KORVINE/DISKNT/KORVINE.PIF
head -c 545 /dev/zero >"$pif"
grep -v '^#' "$src/pif.txt" | while read -r offset length padding text; do
  field=$text
  pad=$((length - ${#text}))
  if [ "$padding" = blank ]; then field+=$(printf '%*s' "$pad" ''); fi
  printf '%s' "$field" | dd of="$pif" bs=1 seek="$offset" conv=notrunc status=none
done

# The icon: a 32 x 32 picture in 16 colours, a blue square on white.
ico=$out/KORVINE/DISKNT/KORVINE.ICO
{
  printf '\0\0\1\0\1\0\40\40\20\0\0\0\0\0\350\2\0\0\26\0\0\0'
  printf '\50\0\0\0\40\0\0\0\100\0\0\0\1\0\4\0\0\0\0\0\200\2\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0'
  printf '\0\0\0\0\200\0\0\0\377\377\377\0'
  head -c 52 /dev/zero
  for _ in $(seq 32); do printf '\22\22\22\22\22\22\22\22\22\22\22\22\22\22\22\22'; done
  head -c 128 /dev/zero
} >"$ico"
