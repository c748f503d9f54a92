#!/usr/bin/env bash
# A seeded storm of what a restless user does to Quillby in a virtual X
# display: clicks, drags, resizes, New, Open and Close, all below the menu
# bar, for a while (QB_STORM_SECONDS, 60 by default; QB_STORM_SEED picks the
# sequence). The program must stay up; its resident memory after the warm-up
# may grow by no more than the ports of the windows it opened; after Ctrl+W
# on the front window, Ctrl+N must still work without a click; and Ctrl+Q
# must end it with status 0.
#   quillby-storm.sh path/to/Quillby.app/Contents/MacOS/Quillby
set -u

app=${1:?usage: quillby-storm.sh QUILLBY}
seconds=${QB_STORM_SECONDS:-60}
seed=${QB_STORM_SEED:-1913}
test_name="storm test"
source "$(dirname -- "$(readlink -f -- "$0")")/../../support/xvfb-session.sh"
# Freed blocks go back at once, so resident memory tells what is kept.
export ASAN_OPTIONS="quarantine_size_mb=0:thread_local_quarantine_size_kb=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"

bar=20
RANDOM=$seed

"$app" >"$work/out" 2>"$work/err" &
test_pid=$!
timeout 15 xdotool search --sync --onlyvisible --name '^Quillby$' >/dev/null ||
  fail "the colouring window did not appear"

visible() { xdotool search --onlyvisible --name '^Quillby$' 2>/dev/null; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$test_pid/status" 2>/dev/null || echo 0; }
alive() { kill -0 "$test_pid" 2>/dev/null || fail "Quillby is gone (seed $seed)"; }
# A random visible window, or nothing.
some_window() {
  local windows
  mapfile -t windows < <(visible)
  [ ${#windows[@]} -gt 0 ] && echo "${windows[RANDOM % ${#windows[@]}]}"
}

opened=0
largest_port=$((900 * 700 * 4))  # bytes: the largest size the storm resizes to
step() {
  local window
  window=$(some_window)
  if [ -z "$window" ]; then
    # Every window closed: the menu-bar window stays; New from the keyboard
    # needs a focused window, so ask for one through the menus' window.
    window=$(xdotool search --onlyvisible --name '.' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xdotool windowfocus "$window" key ctrl+n 2>/dev/null
    opened=$((opened + 1))
    return
  fi
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)" || return
  local x=$((RANDOM % WIDTH)) y=$((bar + 1 + RANDOM % (HEIGHT - bar - 1)))
  case $((RANDOM % 10)) in
    0 | 1 | 2) xdotool mousemove --window "$window" "$x" "$y" click 1 2>/dev/null ;;
    3 | 4 | 5)
      xdotool mousemove --window "$window" "$x" "$y" mousedown 1 2>/dev/null
      for _ in 1 2 3 4; do
        xdotool mousemove --window "$window" $((RANDOM % WIDTH)) \
          $((bar + 1 + RANDOM % (HEIGHT - bar - 1))) 2>/dev/null
      done
      xdotool mouseup 1 2>/dev/null
      ;;
    6) xdotool windowsize "$window" $((200 + RANDOM % 700)) $((200 + RANDOM % 500)) 2>/dev/null ;;
    7)
      if [ "$(visible | wc -l)" -lt 6 ]; then
        xdotool windowfocus "$window" key ctrl+n 2>/dev/null
        opened=$((opened + 1))
      fi
      ;;
    8)
      if [ "$(visible | wc -l)" -lt 6 ]; then
        xdotool windowfocus "$window" key ctrl+o 2>/dev/null
        opened=$((opened + 1))
      fi
      ;;
    9) xdotool windowfocus "$window" key ctrl+w 2>/dev/null ;;
  esac
}

# Waits until the program has been idle (next to no processor time) for
# `quiet` polls of 0.1 s and its windows stopped coming and going, for at
# most `polls` polls. The sanitized build, sharing the machine with other
# tests, works through keys and drags more slowly than xdotool sends them.
busy_ticks() { awk '{ print $14 + $15 }' "/proc/$test_pid/stat" 2>/dev/null || echo 0; }
settle() {
  local polls=$1 quiet=$2 last now ticks before_ticks still=0
  last=$(visible | wc -l)
  ticks=$(busy_ticks)
  for _ in $(seq "$polls"); do
    sleep 0.1
    now=$(visible | wc -l)
    before_ticks=$ticks
    ticks=$(busy_ticks)
    if [ "$now" -eq "$last" ] && [ $((ticks - before_ticks)) -le 1 ]; then
      still=$((still + 1))
      [ "$still" -ge "$quiet" ] && return 0
    else
      still=0
      last=$now
    fi
  done
}

# The storm lets the program catch up every few steps, as a person would
# wait for a window to answer, so that no backlog of many seconds builds up.
steps=0
storm_step() {
  step
  alive
  steps=$((steps + 1))
  [ $((steps % 8)) -eq 0 ] && settle 50 2
}

start=$SECONDS
warm=$((seconds / 6))
while [ $((SECONDS - start)) -lt "$warm" ]; do storm_step; done
sleep 0.5
warm_kb=$(resident_kb)
opened_at_warm=$opened
while [ $((SECONDS - start)) -lt "$seconds" ]; do storm_step; done
sleep 0.5
alive
end_kb=$(resident_kb)
allowed_kb=$(((opened - opened_at_warm) * largest_port / 1024 + 16 * 1024))
grown_kb=$((end_kb - warm_kb))
echo "storm test: seed $seed, $seconds s, $opened windows opened; resident ${warm_kb} kB after warm-up, ${end_kb} kB at the end (allowed growth ${allowed_kb} kB)"
[ "$grown_kb" -le "$allowed_kb" ] ||
  fail "memory grew by $grown_kb kB, more than the $allowed_kb kB of the windows opened (seed $seed)"

# Two windows at least, then Ctrl+W on the front one: the next takes the
# keyboard, and Ctrl+N works with no click in between.
settle 300 10
window=$(some_window)
[ -n "$window" ] || window=$(xdotool search --onlyvisible --name '.' | head -n 1)
xdotool windowfocus --sync "$window" key ctrl+n 2>/dev/null
wait_for 400 '[ "$(visible | wc -l)" -ge 2 ]' || fail "Ctrl+N did not open a window"
settle 300 10
front=$(visible | tail -n 1)
xdotool windowraise "$front" windowfocus --sync "$front" 2>/dev/null
before=$(visible | wc -l)
xdotool key ctrl+w
wait_for 400 '[ "$(visible | wc -l)" -eq $((before - 1)) ]' || fail "Ctrl+W did not close the front window (before $before, now $(visible | wc -l), front $front, focus $(xdotool getwindowfocus 2>&1))"
sleep 0.3  # a person's pause between two keys
xdotool key ctrl+n
wait_for 400 '[ "$(visible | wc -l)" -eq $before ]' ||
  fail "after Ctrl+W, Ctrl+N did nothing until a click (focus: $(xdotool getwindowfocus 2>&1))"

# Quit from the window just opened, once it holds the keyboard (the keys
# above already showed that focus follows the windows by itself). Ending a
# run with many windows open may take a while in the sanitized build.
quit_with_ctrl_q "$(visible | tail -n 1)" 400 Quillby
echo "storm test: Quillby stayed up, Ctrl+N worked after Ctrl+W, Ctrl+Q ended it with 0"
