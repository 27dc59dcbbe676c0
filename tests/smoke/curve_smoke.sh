#!/usr/bin/env bash
# fenquar-curve on a fresh X server with a bench file: wait for its window,
# for the run's rows and chart, take a screenshot, then quit through the File
# menu's shortcut, which asks about the unsaved results. Every wait is bounded.
#   curve_smoke.sh PROGRAM FILE OUTPUT_DIR
set -euo pipefail
program=$1
file=$2
out=$3

if [ -z "${FENQUAR_SMOKE_ON_X:-}" ]; then
    exec env FENQUAR_SMOKE_ON_X=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

smoke_name="curve smoke"
source "$(dirname "$0")/smoke_common.sh"

mkdir -p "$out"
# the settings of an earlier session (Chinese, a gasoline engine of 2.0 L): only offered to
# this file, which says its own engine and displacement above its header
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/Fenquar"
cat >"$config/Fenquar/fenquar-curve.conf" <<'CONF'
[General]
language=zh
[run]
engine=gasoline
Vh=2.0
CONF
export XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=xcb
bench="$config/$(basename "$file")"
{ printf '某柴油机外特性试验\n排量: 6.5 L\n'; cat "$file"; } >"$bench"
file=$bench

"$program" "$file" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$config"' EXIT

alive() { kill -0 "$pid" 2>/dev/null || fail "the program died ($1)"; }
windows() { xdotool search --onlyvisible --name 'Fenquar 曲线校正' 2>/dev/null || true; }
main_window() { [ -n "$(windows)" ]; }
within 300 main_window || fail "no window titled Fenquar 曲线校正 appeared"
wid=$(windows | head -n 1)
# the title names the file once its run has started
titled() { xdotool getwindowname "$wid" 2>/dev/null | grep -qF "$(basename "$file")"; }
within 100 titled || fail "the window's title does not name $(basename "$file")"
xdotool windowsize "$wid" 1280 780 2>/dev/null || true
sleep 1.5
alive "after opening the file"
import -window root "$out/fenquar-curve.png" || fail "screenshot failed"

xdotool windowfocus "$wid" 2>/dev/null || true
xdotool key ctrl+q
asked() { [ "$(windows | wc -l)" -ge 2 ] || [ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -ge 2 ]; }
within 50 asked || fail "quitting with unsaved results did not ask"
alive "with the question open"
echo "curve smoke: window shown with $(basename "$file"), screenshot $out/fenquar-curve.png, quitting asked"
