# Shared by the window tests; sourced, not run. The caller starts with x_session_start and
# writes the session script $work/inside.sh, which starts the program (its standard error in
# $work/err.txt) and drives it with xdotool.
#   x_session_start                skips (exit 77) when xvfb-run or xdotool is missing; makes
#                                  the fresh folder $work (removed at the end) with $work/c
#   x_session_tries CHECK PASS FAIL ARGS...
#                                  runs inside.sh ARGS under a virtual X server until the
#                                  function CHECK succeeds, up to three times: a real X session
#                                  on a loaded machine can lose an event now and then
#   x_session_file_holds FILE BYTES
#                                  whether FILE holds exactly BYTES (a printf format); else
#                                  shows what it held and removes it for the next try
# inside.sh sources this file as "$X_SESSION_LIB" for the steps of a session:
#   x_window PID [TENTHS]          waits for the program's window (20 s, or TENTHS tenths of a
#                                  second) into $win, gives it the focus, and defines to_window
#   to_window PX PY                the window point of pixel (PX, PY) of the 640 x 350 picture
#   step XDOTOOL-ARGS...           one xdotool command and half a second for the program
#   click                          a click of the left button where the pointer stands
#   x_end PID                      waits up to 30 s for the program's end, prints its exit code

x_session_lib=$(realpath "${BASH_SOURCE[0]}")

x_session_skip() { echo "SKIPPED: $*"; exit 77; }

x_session_prerequisites() {
  command -v xvfb-run >/dev/null || x_session_skip "xvfb-run is not installed (./run setup installs it)"
  command -v xdotool >/dev/null || x_session_skip "xdotool is not installed (./run setup installs it)"
  # In a sanitizer build: the session-bus library SDL loads keeps a few allocations to the end,
  # which the leak checker would report as the program's.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

x_session_start() {
  x_session_prerequisites
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir "$work/c"
}

x_session_file_holds() {
  local expected actual
  expected=$(printf "$2" | od -An -tx1)
  actual=$(od -An -tx1 "$1" 2>/dev/null)
  [ "$expected" = "$actual" ] && return 0
  echo "$(basename "$1") held:"; cat "$1" 2>/dev/null
  rm -f "$1"
  return 1
}

x_session_tries() {
  local check=$1 pass=$2 fail=$3 try rc
  shift 3
  for try in 1 2 3; do
    X_SESSION_LIB=$x_session_lib xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside.sh" "$@" >"$work/log.txt" 2>&1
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

x_window() {
  local pid=$1 _
  win=""
  for _ in $(seq "${2:-200}"); do
    win=$(xdotool search --name korvine-pc 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "FAIL: no window appeared"; cat "$work/err.txt"; kill "$pid"; exit 1; }
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  sleep 1
  # The 640 x 350 picture stands in the window at 4:3, centred.
  eval "$(xdotool getwindowgeometry --shell "$win")"
  pw=$WIDTH ph=$((WIDTH * 3 / 4))
  if [ $ph -gt $HEIGHT ]; then ph=$HEIGHT pw=$((HEIGHT * 4 / 3)); fi
}

to_window() {
  echo $(((WIDTH - pw) / 2 + ($1 * 2 + 1) * pw / 1280)) $(((HEIGHT - ph) / 2 + ($2 * 2 + 1) * ph / 700))
}

step() { xdotool "$@"; sleep 0.5; }

# Press and release as separate events with a short pause (well below the 0.35 s of a hold):
# the window hands the program the button state at each of its polls, and a press and release
# that reach it in one batch of events would leave no press to be seen.
click() { xdotool mousedown 1; sleep 0.1; step mouseup 1; }

x_end() {
  local pid=$1 _
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the program did not end"; kill "$pid"; exit 1
  fi
  wait "$pid"
  echo "exit code $?"
}
