#!/usr/bin/env bash
# The real program on a fresh X server: wait for the window titled "Fenquar",
# type a diesel operating point with Enter between the boxes, press Enter on the
# calculate button, take a screenshot, then leave through the exit button's
# mnemonic and its thank-you dialog. Every wait is bounded.
#   x11_smoke.sh PROGRAM OUTPUT_DIR
set -euo pipefail
program=$1
out=$2

if [ -z "${FENQUAR_SMOKE_ON_X:-}" ]; then
    # -a picks a free display number: a fresh server for every run
    exec env FENQUAR_SMOKE_ON_X=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

smoke_name="x11 smoke"
source "$(dirname "$0")/smoke_common.sh"

export QT_QPA_PLATFORM=xcb
mkdir -p "$out"
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

alive() { kill -0 "$pid" 2>/dev/null || fail "the program died ($1)"; }
windows() { xdotool search --onlyvisible --name '^Fenquar$' 2>/dev/null || true; }
main_window() { [ -n "$(windows)" ]; }

within 300 main_window || fail "no window titled Fenquar appeared"
wid=$(windows | head -n 1)
alive "after start"

focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
take_focus() { xdotool windowfocus "$wid" 2>/dev/null; focused; }
within 50 take_focus || fail "could not give the window the keyboard focus"
sleep 0.5 # let Qt settle the focus on the first box

for value in 35 97 2.5 1 6.5 2200 25; do
    xdotool type --delay 30 "$value"
    xdotool key Return
    alive "after typing $value"
done
xdotool key Return # the focus is on the calculate button now
sleep 0.5
alive "after calculating"
import -window root "$out/x11_smoke.png" || fail "screenshot failed"

xdotool key alt+x
dialog_open() { [ "$(windows | wc -l)" -ge 2 ]; }
within 100 dialog_open || fail "the thank-you dialog did not appear"
dialog=$(windows | grep -v "^$wid\$" | head -n 1)
alive "with the thank-you dialog open"
xdotool windowfocus "$dialog" 2>/dev/null || true
sleep 0.3
xdotool key Return

ended() { ! kill -0 "$pid" 2>/dev/null; }
within 100 ended || fail "the program did not end after the exit path"
wait "$pid" || fail "the program exited with a failure status"
trap - EXIT
echo "x11 smoke: window shown, operating point typed, calculated, exited; screenshot $out/x11_smoke.png"
