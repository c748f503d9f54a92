#!/usr/bin/env bash
# Resident memory of the release build of Quillby in a virtual X display
# (Xvfb), read from /proc/PID/status: after start-up with its one window,
# what each further colouring window adds at its first size, and what 20 New
# followed by 20 Close leave behind. The goals sit beside each figure.
#   bench/quillby-memory.sh [build/release]
set -u
build=${1:-build/release}
app="$build/Quillby.app/Contents/MacOS/Quillby"
[ -x "$app" ] || { echo "quillby-memory: build the program first (make build)" >&2; exit 1; }
test_name="quillby-memory"
source "$(dirname -- "$(readlink -f -- "$0")")/../tests/support/xvfb-session.sh"

visible() { xdotool search --onlyvisible --name '^Quillby$' 2>/dev/null | wc -l; }
resident_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$test_pid/status"; }
settle() { sleep 1; }
mb() { awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'; }

"$app" >"$work/out" 2>"$work/err" &
test_pid=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name '^Quillby$' | head -n 1)
[ -n "$window" ] || fail "the colouring window did not appear"
settle
start_kb=$(resident_kb)

for n in $(seq 2 21); do
  xdotool windowfocus "$window" key ctrl+n
  wait_for 100 '[ "$(visible)" -eq '"$n"' ]' || fail "New did not open window $n"
  [ "$n" -eq 2 ] && { settle; second_kb=$(resident_kb); }
done
settle
opened_kb=$(resident_kb)
for n in $(seq 20 -1 1); do
  front=$(xdotool search --onlyvisible --name '^Quillby$' | tail -n 1)
  xdotool windowfocus "$front" key ctrl+w
  wait_for 100 '[ "$(visible)" -eq '"$n"' ]' || fail "Close did not close down to $n windows"
done
settle
closed_kb=$(resident_kb)
quit_with_ctrl_q "$(xdotool search --onlyvisible --name '^Quillby$' | head -n 1)" 100 Quillby

echo "Quillby resident memory under Xvfb ($(basename -- "$build") build):"
echo "  after start-up, one window:        $(mb "$start_kb")   (goal: under 50 MB)"
echo "  a second window adds:              $(mb $((second_kb - start_kb)))   (goal: under 3 MB)"
echo "  with 21 windows:                   $(mb "$opened_kb")"
echo "  after 20 New and 20 Close:         $(mb "$closed_kb"), $(mb $((closed_kb - start_kb))) above the start   (goal: within 25 MB)"
