# Sourced by the tests that run a program of ours in a virtual X display.
# Sets up: $work (a scratch folder), Xvfb on a free display (DISPLAY set),
# the environment our sanitized SDL programs need there, fail(), wait_for,
# and a clean-up that stops the program under test ($test_pid) and Xvfb.
# The sourcing script sets $test_name (for messages) first.

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$test_name: $tool is not installed; scripts/install-deps installs it" >&2
    exit 1
  fi
done

# The X library and the desktop bus under SDL keep some memory to the end on
# purpose; the sanitized build must not call that ours.
support_dir=$(dirname -- "$(readlink -f -- "${BASH_SOURCE[0]}")")
export LSAN_OPTIONS="suppressions=$support_dir/lsan-sdl.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

work=$(mktemp -d)
xvfb_pid=
test_pid=
cleanup() {
  [ -n "$test_pid" ] && kill -9 "$test_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Says what went wrong, shows what the program printed, and fails the test.
fail() {
  echo "$test_name: $*" >&2
  echo "--- stdout:" >&2
  cat "$work/out" >&2 2>/dev/null
  echo "--- stderr:" >&2
  cat "$work/err" >&2 2>/dev/null
  exit 1
}

# Polls `command` (a shell expression) every 50 ms until it succeeds, for at
# most `tries` times.
wait_for() {
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    eval "$@" && return 0
    sleep 0.05
  done
  return 1
}

# Gives `window` (when not empty) the keyboard, sends Ctrl+Q, and waits up
# to `tries` polls for the program under test to end; fails unless it ends
# with status 0. `who` names it in the messages.
quit_with_ctrl_q() {
  local window=$1 tries=$2 who=$3 status
  [ -n "$window" ] && xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key ctrl+q
  wait_for "$tries" '! kill -0 "$test_pid" 2>/dev/null' || fail "Ctrl+Q did not end $who"
  wait "$test_pid"
  status=$?
  test_pid=
  [ "$status" -eq 0 ] || fail "$who ended with status $status after Ctrl+Q"
}

# Xvfb picks a free display number itself and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 '[ -s "$work/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null'
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY
