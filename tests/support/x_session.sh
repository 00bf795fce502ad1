# Shared by the window tests; sourced, not run. The caller sets `work` (a fresh folder) and
# writes the session script $work/inside.sh, which starts the program (its standard error in
# $work/err.txt) and drives it with xdotool.
#   x_session_prerequisites        skips (exit 77) when xvfb-run or xdotool is missing
#   x_session_tries CHECK PASS FAIL ARGS...
#                                  runs inside.sh ARGS under a virtual X server until the
#                                  function CHECK succeeds, up to three times: a real X session
#                                  on a loaded machine can lose an event now and then

x_session_skip() { echo "SKIPPED: $*"; exit 77; }

x_session_prerequisites() {
  command -v xvfb-run >/dev/null || x_session_skip "xvfb-run is not installed (./run setup installs it)"
  command -v xdotool >/dev/null || x_session_skip "xdotool is not installed (./run setup installs it)"
  # In a sanitizer build: the session-bus library SDL loads keeps a few allocations to the end,
  # which the leak checker would report as the program's.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

x_session_tries() {
  local check=$1 pass=$2 fail=$3 try rc
  shift 3
  for try in 1 2 3; do
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$@" >"$work/log.txt" 2>&1
    rc=$?
    if grep -q "xvfb-run: error" "$work/log.txt"; then x_session_skip "no X server could start"; fi
    cat "$work/log.txt"
    if [ $rc -ne 0 ]; then
      echo "try $try: the window run failed"; cat "$work/err.txt" 2>/dev/null
      continue
    fi
    if "$check"; then
      echo "PASS: $pass"
      exit 0
    fi
  done
  echo "FAIL: $fail in three tries"
  exit 1
}
