#!/usr/bin/env bash
# The demo: builds a sample medium on drive D: (an archive made with zip, a unpacker stub and a
# few files), maps C: to a fresh folder, runs samples/demo.bat in korvine-pc and lists what
# arrived on C:.
#   KORVINE_PC        the korvine-pc to run (default: build/launcher/korvine-pc)
#   KORVINE_DEMO_DIR  where the drives are built (default: build/demo; emptied first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
pc=${KORVINE_PC:-$root/build/launcher/korvine-pc}
work=${KORVINE_DEMO_DIR:-$root/build/demo}

[ -x "$pc" ] || { echo "demo: $pc not found; build first (./run build)" >&2; exit 2; }
command -v zip >/dev/null || { echo "demo: the zip tool is missing (./run setup)" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/d/KORVINE/DATEN" "$work/c" "$work/stage"

# Texts on the medium are DOS texts: code page 437 with CR LF line ends.
dos_text() { iconv -f UTF-8 -t CP437 "$1" | sed 's/$/\r/' >"$2"; }

cp -r "$here/demo/programm/." "$work/stage/"
find "$work/stage" -type f | while read -r f; do dos_text "$f" "$f.dos" && mv "$f.dos" "$f"; done
(cd "$work/stage" && zip -q -r "$work/d/KORVINE/PROGRAMM.ZIP" .)
for f in "$here"/demo/daten/*; do dos_text "$f" "$work/d/KORVINE/DATEN/$(basename "$f")"; done
dos_text "$here/demo/LIESMICH.TXT" "$work/d/KORVINE/LIESMICH.TXT"
printf 'KORVINE-PC PROGRAM PKUNZIP\r\n' >"$work/d/KORVINE/PKUNZIP.EXE"
sed 's/$/\r/' "$here/demo.bat" >"$work/d/DEMO.BAT"
rm -rf "$work/stage"

echo "== medium (D:) in $work/d, target (C:) in $work/c"
echo "== korvine-pc --drive C=... --drive D=... --cd D --log ... DEMO D:"
set +e
"$pc" --drive C="$work/c" --drive D="$work/d" --cd D --log "$work/command.log" DEMO D:
rc=$?
set -e
echo "== exit code $rc"
echo "== command log ($work/command.log):"
sed 's/^/   /' "$work/command.log"
echo "== files on C: ($work/c):"
(cd "$work/c" && find . -type f -printf '   %-32P %6s bytes\n' | sort)
exit "$rc"
