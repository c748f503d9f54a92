#!/usr/bin/env bash
# Runs the built Quillby in a virtual X display and uses it as a person would,
# with xdotool: picks blue from the palette, drags across the picture and
# checks that a blue line 4 pixels wide shows where the drag went, resizes the
# window and checks that the line is gone, opens a second window with Ctrl+N
# and quits with Ctrl+Q, which must end the program with status 0. Then a
# copy of the bundle without its interface file must fail at once and show
# no window. Xvfb and the program are always stopped.
#   quillby-under-xvfb.sh path/to/Quillby.app/Contents/MacOS/Quillby path/to/xprobe
set -u

app=${1:?usage: quillby-under-xvfb.sh QUILLBY XPROBE}
xprobe=${2:?usage: quillby-under-xvfb.sh QUILLBY XPROBE}
test_name="xvfb test"
source "$(dirname -- "$(readlink -f -- "$0")")/../../support/xvfb-session.sh"

# How many pixels of a window's rectangle show a colour.
count() { "$xprobe" count "$@" || echo -1; }

"$app" >"$work/out" 2>"$work/err" &
test_pid=$!

window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quillby$' | head -n 1)
[ -n "$window" ] || fail "the colouring window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"  # WIDTH and HEIGHT, the menu bar's included
bar=20
blue=2504f5

# The palette's lower-right corner is 20 pixels in from the content's; blue is
# its middle box.
content_height=$((HEIGHT - bar))
palette_left=$((WIDTH - 119))
palette_top=$((bar + content_height - 119))
wait_for 100 '[ "$(count "$window" $((palette_left + 37)) $((palette_top + 37)) 25 25 $blue)" -eq 625 ]' ||
  fail "the palette's blue box is not where the window's size puts it"
xdotool mousemove --window "$window" $((palette_left + 49)) $((palette_top + 49)) click 1

# A drag from (60, 120) to (260, 120) in the window: the pen, 4 by 4, hangs
# below and right of the mouse, so rows 120 to 123 turn blue from column 60
# to 263.
row=120
xdotool mousemove --window "$window" 60 $row mousedown 1
for x in 100 140 180 220 260; do
  xdotool mousemove --window "$window" $x $row
done
xdotool mouseup 1
line=$((4 * 204))
wait_for 100 '[ "$(count "$window" 60 $row 204 4 $blue)" -eq $line ]' ||
  fail "no blue line 4 pixels wide where the drag went ($(count "$window" 60 $row 204 4 $blue) of $line pixels)"
[ "$(count "$window" 60 $((row - 1)) 204 1 $blue)" -eq 0 ] || fail "the line is more than 4 pixels wide"
[ "$(count "$window" 60 $((row + 4)) 204 1 $blue)" -eq 0 ] || fail "the line is more than 4 pixels wide"

# Resizing redraws the picture, which wipes the painting: only the palette's
# blue box stays blue, in the new lower-right corner.
xdotool windowsize "$window" 400 340
wait_for 100 '[ "$(count "$window" 0 0 400 340 $blue)" -eq 625 ]' ||
  fail "the line is still there after a resize"
[ "$(count "$window" $((400 - 119 + 37)) $((340 - 119 + 37)) 25 25 $blue)" -eq 625 ] ||
  fail "the palette did not follow the window's new size"

# Ctrl+N opens a second colouring window.
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key ctrl+n
wait_for 100 '[ "$(xdotool search --onlyvisible --name "^Quillby\$" | wc -l)" -eq 2 ]' ||
  fail "Ctrl+N did not open a second window"

# Ctrl+Q ends the program well.
quit_with_ctrl_q "$window" 100 Quillby

# Without its interface file the program ends at once, unseen, with a failure.
bundle=$(dirname -- "$(dirname -- "$(dirname -- "$app")")")
cp -r "$bundle" "$work/Quillby.app"
rm -f "$work/Quillby.app/Contents/Resources/Quillby.nib"
timeout 10 "$work/Quillby.app/Contents/MacOS/$(basename -- "$app")" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] ||
  fail "without Quillby.nib the program ended with status $status"
[ -z "$(xdotool search --name '^Quillby$' 2>/dev/null)" ] || fail "a window is left on the screen"

echo "xvfb test: blue line painted and wiped, second window opened, Ctrl+Q ended with 0, no nib fails"
