#!/usr/bin/env bash
# Runs slibdemo in a virtual X display and uses it as a person would, with
# xdotool: drags the icon by its shape and checks that it lands where the
# mouse let go, asks the question (Ctrl+K) and checks that the alert comes up
# as a window of its own showing text, answers it with Return, and quits with
# Ctrl+Q. Xvfb and the program are always stopped.
#   slibdemo-under-xvfb.sh SLIBDEMO RESOURCE-FILE PALETTE-PICTURE XPROBE
# With QB_DEMO_SCREENSHOT=prefix set (and ImageMagick's convert present), the
# screen is saved as prefix-window.png and prefix-alert.png.
set -u

demo=${1:?usage: slibdemo-under-xvfb.sh SLIBDEMO RESOURCES PICTURE XPROBE}
resources=${2:?usage: slibdemo-under-xvfb.sh SLIBDEMO RESOURCES PICTURE XPROBE}
picture=${3:?usage: slibdemo-under-xvfb.sh SLIBDEMO RESOURCES PICTURE XPROBE}
xprobe=${4:?usage: slibdemo-under-xvfb.sh SLIBDEMO RESOURCES PICTURE XPROBE}
test_name="slibdemo test"
source "$(dirname -- "$(readlink -f -- "$0")")/../../tests/support/xvfb-session.sh"

count() { "$xprobe" count "$@" || echo -1; }
screenshot() {
  if [ -n "${QB_DEMO_SCREENSHOT:-}" ] && command -v convert >/dev/null 2>&1; then
    xwd -root -silent | convert xwd:- "$QB_DEMO_SCREENSHOT-$1.png"
  fi
}

"$demo" "$resources" "$picture" >"$work/out" 2>"$work/err" &
test_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^SupportLib Demo$' | head -n 1)
[ -n "$window" ] || fail "the demo's window did not appear"
bar=20
# The icon stands at (200, 60) in the content; its black pixels start at its
# top-left corner area, so a press a few pixels in grabs its shape.
wait_for 100 '[ "$(count "$window" 200 $((60 + bar)) 32 32 000000)" -gt 20 ]' ||
  fail "the icon is not drawn at (200, 60)"
screenshot window

# Grab the icon 16 pixels in and let go 150 pixels right and 100 down.
grab_h=216 grab_v=76
xdotool mousemove --window "$window" $grab_h $((grab_v + bar)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$window" $((grab_h + 30 * step)) $((grab_v + bar + 20 * step))
done
xdotool mouseup 1
wait_for 100 "grep -q '^icon at ' '$work/out'" || fail "dragging the icon reported nothing"
landed=$(grep '^icon at ' "$work/out" | tail -n 1)
[ "$landed" = "icon at 350,160" ] || fail "the icon landed elsewhere than where the mouse let go: $landed"
wait_for 100 '[ "$(count "$window" 350 $((160 + bar)) 32 32 000000)" -gt 20 ]' ||
  fail "the icon is not drawn where it landed"

# Ctrl+K asks the question: the alert is a window of its own with text.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+k
wait_for 100 "grep -q '^question texts: January February March April$' '$work/out'" ||
  fail "the question's texts were not January to April"
alert=
for try in $(seq 100); do
  alert=$(xdotool search --onlyvisible --pid "$test_pid" 2>/dev/null | grep -vx "$window" | head -n 1)
  [ -n "$alert" ] && break
  sleep 0.05
done
[ -n "$alert" ] || fail "the alert did not appear as a window"
# Its static text (12, 64)-(84, 348) shows dark text.
wait_for 100 '[ "$(count "$alert" 64 $((12 + bar)) 284 72 000000)" -gt 50 ]' ||
  fail "the alert shows no text"
screenshot alert
xdotool windowfocus --sync "$alert" 2>/dev/null
xdotool key Return
wait_for 100 "grep -q '^question answered 1$' '$work/out'" || fail "Return did not answer the alert's OK"
wait_for 100 '[ -z "$(xdotool search --onlyvisible --pid "$test_pid" 2>/dev/null | grep -vx "$window")" ]' ||
  fail "the alert did not close"

quit_with_ctrl_q "$window" 100 "the demo"
echo "slibdemo test: the icon landed where it was let go and the alert answered Return"
