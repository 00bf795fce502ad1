#!/usr/bin/env bash
# The demo: the suite's round trip on a fresh workstation under build/demo: C: and E: empty
# folders (C: with Windows 3.1), D: the sample medium (samples/make_medium.sh), F: the demo's
# batch file RUNDEMO.BAT. First the medium's INSTALL.BAT runs the installation chain as the suite
# does (GRAFMODE, the set-up front end TAMBEL, CDINSTALL, TOVRIN, ZEMBRAL, TEXTMODE); then the
# installed C:\START.BAT runs the suite's loop: the menu program MENUTEST (a new position, its
# calculation), CHAIN.BAT hands over to the computation program MASKTEST (span and load of the
# beam, the result file, the printed page), MASKTEST hands back to MENUTEST (the result output
# through the output program's stand-in AUSG to the printer, the position in the library list
# and in the library program's stand-in BIBV), and leaving the menu ends the chain. MENUTEST,
# MASKTEST, AUSG and BIBV are test fixtures, registered only in korvine-pc-test, which the demo
# runs.
#
# Without a display (or with KORVINE_DEMO_HEADLESS=1) it runs headless from one key script,
# samples/install.keys followed by samples/suite.keys, and prints the text of each screen it
# passes; with a display the same runs in a window, answered by a person. At the end it prints
# the command log, the printed output and the files of the installation and of the project.
#   KORVINE_PC            the launcher to run (default: build/launcher/korvine-pc-test)
#   KORVINE_DEMO_DIR      where the drives are built (default: build/demo; emptied first)
#   KORVINE_DEMO_HEADLESS 1: headless even with a display
#   KORVINE_DEMO_UNTIL    NAME: the key script runs headless up to its line "snap NAME", then a
#                         person takes over in a window, at the start of the program that was
#                         running (the chain goes on from CHAIN.BAT as it stands); a step
#                         of the installation starts the installation again on fresh drives
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
pc=${KORVINE_PC:-$root/build/launcher/korvine-pc-test}
work=${KORVINE_DEMO_DIR:-$root/build/demo}
until_snap=${KORVINE_DEMO_UNTIL:-}

[ -x "$pc" ] || { echo "demo: $pc not found; build first (./run build)" >&2; exit 2; }

# The program drive with Windows 3.1 (its PROGMAN.INI) and an empty data drive.
fresh_drives() {
  rm -rf "$work/c" "$work/e"
  mkdir -p "$work/c/WINDOWS" "$work/e"
  printf '[Groups]\r\n' >"$work/c/WINDOWS/PROGMAN.INI"
}

rm -rf "$work"
mkdir -p "$work/f" "$work/screens"
fresh_drives
"$here/make_medium.sh" "$work/d"
sed 's/$/\r/' "$here/RUNDEMO.BAT" >"$work/f/RUNDEMO.BAT"
cat "$here/install.keys" "$here/suite.keys" >"$work/demo.keys"
if [ -n "$until_snap" ]; then
  line=$(grep -n "^snap $until_snap\$" "$work/demo.keys" | head -1 | cut -d: -f1)
  [ -n "$line" ] || { echo "demo: no line 'snap $until_snap' in the key scripts" >&2; exit 2; }
  head -n "$line" "$work/demo.keys" >"$work/demo.keys.part" && mv "$work/demo.keys.part" "$work/demo.keys"
fi

headless=${KORVINE_DEMO_HEADLESS:-}
if [ -z "$headless" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
drives=(--drive C="$work/c" --drive D="$work/d" --drive E="$work/e" --drive F="$work/f" --cd D)
outputs=(--log "$work/command.log" --printer "$work/printer.txt")
echo "== medium (D:) in $work/d, program drive C: in $work/c, data drive E: in $work/e"
set +e
if [ -n "$headless" ] || [ -n "$until_snap" ]; then
  echo "== headless, keys from $work/demo.keys: korvine-pc-test ... --keys demo.keys F:\\RUNDEMO.BAT"
  "$pc" "${drives[@]}" --mouse none --keys "$work/demo.keys" --snap-dir "$work/screens" \
    "${outputs[@]}" 'F:\RUNDEMO.BAT'
  rc=$?
  # The screens in the order the key script passed them, the last one as the run ended.
  for name in $(grep -o '^snap [A-Za-z0-9_-]*' "$work/demo.keys" | cut -d' ' -f2) final; do
    [ -f "$work/screens/$name.txt" ] || continue
    echo "== screen $name"
    sed -e 's/[[:space:]]*$//' -e '/^$/d' -e 's/^/   /' "$work/screens/$name.txt"
  done
fi
if [ -z "$headless" ]; then
  # A person takes over: the whole round trip, or from where the key script stopped.
  command='F:\RUNDEMO.BAT'
  env=()
  if [ -n "$until_snap" ] && [ "$line" -le "$(wc -l <"$here/install.keys")" ]; then
    # A step of the installation: its programs run as one chain from INSTALL.BAT, so the window
    # runs the installation again from its start, on a fresh program and data drive.
    fresh_drives
  elif [ -n "$until_snap" ] && [ -f "$work/c/KORVINE/START.BAT" ]; then
    command='C:\START.BAT'
    if [ -f "$work/c/KORVINE/CHAIN.BAT" ] && [ -n "$(tr -d ' \r\n' <"$work/c/KORVINE/CHAIN.BAT")" ]; then
      command='CHAIN.BAT'
      env=(--env KVSTART=LAEUFT --dir 'C=\KORVINE')
    fi
    drives[${#drives[@]}-1]=C
  fi
  echo "== in a window: $command (the installation: mark programs, choose drives, start it;"
  echo "   the suite: new position 1, calculation 4, leave with ESC)"
  "$pc" "${drives[@]}" "${env[@]}" --window --log "$work/command.window.log" \
    --printer "$work/printer.window.txt" "$command"
  rc=$?
  cat "$work/command.window.log" >>"$work/command.log" 2>/dev/null
  cat "$work/printer.window.txt" >>"$work/printer.txt" 2>/dev/null
fi
set -e
echo "== exit code $rc"
echo "== command log ($work/command.log):"
sed 's/^/   /' "$work/command.log"
echo "== printed ($work/printer.txt):"
tr -d '\r\f' <"$work/printer.txt" | sed -e 's/[[:space:]]*$//' | cat -s | sed 's/^/   /'
for drive in c e; do
  echo "== files on ${drive^^}: ($work/$drive):"
  (cd "$work/$drive" && find . -type f -printf '   %-36P %6s bytes\n' | sort)
done
[ -f "$work/c/DEST.INI" ] || echo "== c/DEST.INI: taken by TOVRIN (the program group in c/WINDOWS/KORVINE.GRP)"
for f in c/DEST.INI c/KORVINE/NSTARTVW c/KORVINE/ASTAT.TXT c/KORVINE/ARBI e/KORVINE/1/D1/STAPCOM \
  e/KORVINE/1/D1/LPOSN e/KORVINE/1/D1/DAT0001.001 e/KORVINE/1/D1/DAT0001.003; do
  [ -f "$work/$f" ] || continue
  echo "== $f:"
  tr -d '\r' <"$work/$f" | sed 's/^/   /'
done
for f in e/KORVINE/1/D1/POSITN e/KORVINE/1/D1/PLANN; do
  [ -f "$work/$f" ] || continue
  echo "== $f (first entry / record, fixed-length):"
  head -c "$([ "${f##*/}" = POSITN ] && echo 30 || echo 400)" "$work/$f" | fold -w 100 | sed 's/^/   /'
  echo
done
echo "== c/KORVINE/CHAIN.BAT (two lines of 30 blanks end the chain):"
sed -e 's/\r$//' -e 's/^/   [/' -e 's/$/]/' "$work/c/KORVINE/CHAIN.BAT" 2>/dev/null || echo "   (none)"
exit "$rc"
