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

# Fixed-length records (no line ends) that the archives hold besides their texts.
record() {  # record LENGTH TEXT: TEXT cut or padded with blanks to LENGTH bytes
  local text=${2:0:$1}
  printf '%s%*s' "$text" $(($1 - ${#text})) ''
}
help_index() {  # first last metafile column row width height: one 28-byte index record
  printf '%4s%4s' "$1" "$2"
  record 12 "$3"
  printf '%2s%2s%2s%2s' "$4" "$5" "$6" "$7"
}
# The suite's programs in \KORVINE: VERSV (15-byte records; program number - 64), PRONAME
# (58-byte records; record 14 is program 078, MENUTEST), the help bases of both programs (index
# .NUM, texts .HLP; record 3 of MASKTEST's index is a picture).
suite_records() {
  {
    for r in $(seq 14); do printf '1.00a01.05.1996'; done
  } >"$1/VERSV"
  {
    for r in $(seq 13); do record 58 ''; done
    record 12 MENUTEST
    record 12 MENU
    record 30 'MENUTEST EINFELDTRAEGER'
    record 4 ''
  } >"$1/PRONAME"
  {
    help_index 1 3 '' 10 6 60 5
    help_index 4 5 '' 10 8 60 4
    help_index 0 0 BALKEN.PLT 40 4 36 16
  } >"$1/MASKTEST.NUM"
  {
    record 78 'Die Stuetzweite L des Einfeldtraegers in Metern,'
    record 78 'gemessen von Auflager zu Auflager (0 bis 1000).'
    record 78 'Vorschlag: der Wert der letzten Berechnung.'
    record 78 'Die Streckenlast q in kN/m, gleichmaessig verteilt'
    record 78 'ueber die ganze Stuetzweite.'
  } >"$1/MASKTEST.HLP"
  help_index 1 2 '' 10 6 60 4 >"$1/MENUTEST.NUM"
  {
    record 78 'MENUTEST verwaltet die Positionen des Projekts; die'
    record 78 'Berechnung einer Position uebernimmt MASKTEST.'
  } >"$1/MENUTEST.HLP"
}
# The example project: a position directory of two records with every entry free.
project_records() {
  for e in $(seq 40); do record 16 ''; printf 'xxxxx'; record 9 ''; done >"$1/D1/POSITN"
  : >"$1/D1/PLANN"
}

rm -rf "$out"
mkdir -p "$out"
cp -r "$src/tree/." "$out/"
dos_texts "$out"

(cd "$src/archives" && find . -type d -name '*.ZIP' | sort) | while read -r archive; do
  stage=$(mktemp -d)
  cp -r "$src/archives/$archive/." "$stage/"
  dos_texts "$stage"
  case "$archive" in
    */SUITE.ZIP) suite_records "$stage" ;;
    */PROJEKT.ZIP) project_records "$stage" ;;
  esac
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
