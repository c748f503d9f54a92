#!/usr/bin/env bash
# Runs the toolbox demo in a virtual X display, presses its button with
# xdotool, checks that the press was reported, quits it with Ctrl+Q and checks
# that it ended well. Xvfb is always stopped.
#   demo-under-xvfb.sh path/to/toolbox_demo
# With QB_DEMO_SCREENSHOT=file.png set (and ImageMagick's convert present),
# the screen is saved there once the window is up.
set -u

demo=${1:?usage: demo-under-xvfb.sh path/to/toolbox_demo}
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "demo test: $tool is not installed; scripts/install-deps installs it" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=
demo_pid=
cleanup() {
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "demo test: $*" >&2
  echo "--- demo stdout:" >&2
  cat "$work/out" >&2 2>/dev/null
  echo "--- demo stderr:" >&2
  cat "$work/err" >&2 2>/dev/null
  exit 1
}

# Xvfb picks a free display number itself and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
unset WAYLAND_DISPLAY

# The sanitized build checks the demo for leaks at exit; the libraries under
# SDL keep some memory of theirs to the end.
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan-suppressions.txt"
# Xvfb has no GPU: SDL's own software renderer, drawing straight into the X
# window, spares loading Mesa's, whose blocks outlive it with no library name
# left to suppress them by.
export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
"$demo" >"$work/out" 2>"$work/err" &
demo_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Toolbox Demo$' | head -n 1)
[ -n "$window" ] || fail "the demo's window did not appear"
sleep 0.3  # let the first frame be presented

if [ -n "${QB_DEMO_SCREENSHOT:-}" ] && command -v convert >/dev/null 2>&1; then
  xwd -root -silent | convert xwd:- "$QB_DEMO_SCREENSHOT"
fi

# The button is at (40, 20)-(64, 140) in the content, which starts 20 points
# below the top of the window, under the menu bar.
xdotool mousemove --window "$window" 80 72 click 1
for _ in $(seq 100); do
  grep -qx 'control hit' "$work/out" 2>/dev/null && break
  sleep 0.05
done
grep -qx 'control hit' "$work/out" || fail "pressing the button printed no \"control hit\""
[ "$(grep -cx 'control hit' "$work/out")" -eq 1 ] || fail "one press printed more than one hit"

xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+q
for _ in $(seq 100); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.05
done
kill -0 "$demo_pid" 2>/dev/null && fail "Ctrl+Q did not end the demo"
wait "$demo_pid"
status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status"
echo "demo test: the button reported its hit and Ctrl+Q ended the demo"
