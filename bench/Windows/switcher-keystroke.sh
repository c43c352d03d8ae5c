#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A keystroke at the launcher's root with 200 windows of 20 programs open
# (orv-program-windows), in the whole `orv` on its own Xvfb with openbox,
# beside rofi's window mode (`rofi -show window`, when installed) over the
# same windows: "notes" typed a key at a time and erased again, twice, KEY_GAP
# seconds apart (default 0.25). For each: the CPU time a key of all its
# threads and of its main thread, less the same stretch left alone; for `orv`
# also the publishes of rows and the frames drawn a key, and the longest
# frame. Rounds take turns, `orv` then rofi (ROUNDS, default 3); each line
# gives the load.
#
#   bench/Windows/switcher-keystroke.sh [BUILD_DIR]      (default build/release)
#
# BUILD_DIR is a Release build with -DORV_BUILD_BENCHMARKS=ON. rofi is only
# the peer measured here: nothing of `orv` needs it.
set -euo pipefail

build=${1:-build/release}
orv=$build/Orv/App/orv
windows=$build/bench/Windows/orv-program-windows
rounds=${ROUNDS:-3}
here=$(dirname "$0")
# shellcheck source=../App/orv-bench-session.sh
source "$here/../App/orv-bench-session.sh"
require_built "$orv" "$windows"
require_tools Xvfb openbox xdotool xprop
start_display

# Opens the windows and waits until the window manager lists them all.
open_windows() {
  "$windows" 200 20 >"$work/windows.log" &
  pids+=($!)
  wait_for_line "$work/windows.log" ready
  for _ in $(seq 300); do
    (($(xprop -root _NET_CLIENT_LIST | tr ',' '\n' | grep -c 0x) >= 200)) && return 0
    sleep 0.1
  done
  echo "switcher-keystroke: the window manager did not list the 200 windows" >&2
  return 1
}

measure_orv() {
  local home=$work/home-orv
  mkdir -p "$home"
  start_orv "$orv" "$home" QT_LOGGING_RULES="$publish_and_frame_lines"
  settle "$orv_pid"
  show_panel "$orv_pid"
  settle "$orv_pid"
  # shellcheck disable=SC2046
  type_keys "orv root keystroke" "$orv_pid" "$work/orv.log" $(typed_and_erased notes)
  kill "$orv_pid"
  wait "$orv_pid" 2>/dev/null || true
}

measure_rofi() {
  rofi -show window >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 300); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && break
    sleep 0.1
  done
  settle "$pid"
  # shellcheck disable=SC2046
  type_keys "rofi -show window" "$pid" "" $(typed_and_erased notes)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "switcher-keystroke: $(date -u +%H:%M:%S) UTC, load $(load)"
open_windows
for ((r = 1; r <= rounds; r++)); do
  echo "round $r"
  measure_orv
  if command -v rofi >/dev/null; then
    measure_rofi
  else
    echo "switcher-keystroke: rofi is not installed; no peer figure"
  fi
done
echo "switcher-keystroke: done at $(date -u +%H:%M:%S) UTC, load $(load)"
