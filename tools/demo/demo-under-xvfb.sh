#!/usr/bin/env bash
# Runs the toolbox demo in a virtual X display, presses its button with
# xdotool, checks that the press was reported, quits it with Ctrl+Q and checks
# that it ended well. Xvfb is always stopped.
#   demo-under-xvfb.sh path/to/toolbox_demo
# With QB_DEMO_SCREENSHOT=file.png set (and ImageMagick's convert present),
# the screen is saved there once the window is up.
set -u

demo=${1:?usage: demo-under-xvfb.sh path/to/toolbox_demo}
test_name="demo test"
source "$(dirname -- "$(readlink -f -- "$0")")/../../tests/support/xvfb-session.sh"

"$demo" >"$work/out" 2>"$work/err" &
test_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Toolbox Demo$' | head -n 1)
[ -n "$window" ] || fail "the demo's window did not appear"
sleep 0.3  # let the first frame be presented

if [ -n "${QB_DEMO_SCREENSHOT:-}" ] && command -v convert >/dev/null 2>&1; then
  xwd -root -silent | convert xwd:- "$QB_DEMO_SCREENSHOT"
fi

# The button is at (40, 20)-(64, 140) in the content, which starts 20 points
# below the top of the window, under the menu bar.
xdotool mousemove --window "$window" 80 72 click 1
wait_for 100 "grep -qx 'control hit' '$work/out' 2>/dev/null" || fail "pressing the button printed no \"control hit\""
[ "$(grep -cx 'control hit' "$work/out")" -eq 1 ] || fail "one press printed more than one hit"

quit_with_ctrl_q "$window" 100 "the demo"
echo "demo test: the button reported its hit and Ctrl+Q ended the demo"
