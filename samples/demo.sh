#!/usr/bin/env bash
# The demo: an installation from the sample medium. A fresh machine under build/demo: C: and E:
# empty folders, D: the sample medium (samples/make_medium.sh). The medium's INSTALL.BAT runs
# the chain as the suite does: GRAFMODE, the set-up front end TAMBEL (which prepares C:\VORIDAN),
# CDINSTALL, TOVRIN under Windows, ZEMBRAL and TEXTMODE. With a display it runs in a window;
# without one (or with KORVINE_DEMO_HEADLESS=1) it runs headless from samples/install.keys and the text of each
# screen it passes is printed. At the end the installed tree and the hand-over files are shown.
#   KORVINE_PC            the korvine-pc to run (default: build/launcher/korvine-pc)
#   KORVINE_DEMO_DIR      where the drives are built (default: build/demo; emptied first)
#   KORVINE_DEMO_HEADLESS 1: headless even with a display
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
pc=${KORVINE_PC:-$root/build/launcher/korvine-pc}
work=${KORVINE_DEMO_DIR:-$root/build/demo}

[ -x "$pc" ] || { echo "demo: $pc not found; build first (./run build)" >&2; exit 2; }

rm -rf "$work"
mkdir -p "$work/c" "$work/e" "$work/screens"
"$here/make_medium.sh" "$work/d"

headless=${KORVINE_DEMO_HEADLESS:-}
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
drives=(--drive C="$work/c" --drive D="$work/d" --drive E="$work/e" --cd D)
echo "== medium (D:) in $work/d, program drive C: in $work/c, data drive E: in $work/e"
set +e
if [ -n "$headless" ]; then
  echo "== headless, keys from samples/install.keys: korvine-pc ... --keys install.keys INSTALL.BAT"
  "$pc" "${drives[@]}" --mouse none --keys "$here/install.keys" --snap-dir "$work/screens" \
    --log "$work/command.log" --printer "$work/printer.txt" INSTALL.BAT
  rc=$?
  # The screens in the order the key script passed them, the last one as the run ended.
  for name in $(grep -o '^snap [A-Za-z0-9_-]*' "$here/install.keys" | cut -d' ' -f2) final; do
    [ -f "$work/screens/$name.txt" ] || continue
    echo "== screen $name"
    sed -e 's/[[:space:]]*$//' -e '/^$/d' -e 's/^/   /' "$work/screens/$name.txt"
  done
else
  echo "== in a window: mark programs, choose drives, start the installation (ESC leaves)"
  "$pc" "${drives[@]}" --window --log "$work/command.log" --printer "$work/printer.txt" INSTALL.BAT
  rc=$?
fi
set -e
echo "== exit code $rc"
echo "== command log ($work/command.log):"
sed 's/^/   /' "$work/command.log"
for drive in c e; do
  echo "== installed on ${drive^^}: ($work/$drive):"
  (cd "$work/$drive" && find . -type f -printf '   %-36P %6s bytes\n' | sort)
done
for f in c/DEST.INI c/KORVINE/NSTARTVW c/KORVINE/ASTAT.TXT; do
  [ -f "$work/$f" ] || continue
  echo "== $f:"
  tr -d '\r' <"$work/$f" | sed 's/^/   /'
done
exit "$rc"
