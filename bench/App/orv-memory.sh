#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-program memory of `orv` on its own Xvfb with openbox, read from /proc:
# for each scene graph (the program's default, then QT_QUICK_BACKEND=software
# and =rhi), the resident set and thread count once the launch has settled
# ("idle"), with the Clipboard mode's list open over a history of
# CLIPBOARD_ENTRIES entries ("clipboard open": the hot key, "clip", Tab),
# and again after SEARCHES queries typed into the mode and the panel hidden
# ("after use"). A bare QGuiApplication (bench_BareQtHost) is the floor, and
# CopyQ (Debian package `copyq`, when installed) the peer, given the same
# copies, idle and with its list window shown; both measured in the same run.
#
#   bench/App/orv-memory.sh [BUILD_DIR]      (default build/bench)
#
# BUILD_DIR is a Release build with -DORV_BUILD_BENCHMARKS=ON (it builds the
# history writer orv-clipboard-history-seed). Environment: SEARCHES (default
# 200), CLIPBOARD_ENTRIES (default 1000: every tenth a 1280 × 720 image, the
# rest texts of a line to a few kilobytes), BACKENDS (default "default
# software rhi"), THREAD_NAMES=1 lists the threads by name under each line.
set -euo pipefail

build=${1:-build/bench}
orv=$build/Orv/App/orv
floor=$build/bench/App/bench_BareQtHost
seed=$build/bench/Clipboard/orv-clipboard-history-seed
searches=${SEARCHES:-200}
entries=${CLIPBOARD_ENTRIES:-1000}
backends=${BACKENDS:-default software rhi}
here=$(dirname "$0")
# shellcheck source=orv-bench-session.sh
source "$here/orv-bench-session.sh"
require_built "$orv" "$floor" "$seed"
require_tools Xvfb openbox xdotool
start_display

# One line: label, resident set, its anonymous and file-backed parts, threads.
report() {
  local pid=$1 label=$2
  printf '%-28s rss %4d MB  anon %4d MB  file %4d MB  shmem %3d MB  threads %2d\n' "$label" \
    $(($(status_field "$pid" VmRSS) / 1024)) $(($(status_field "$pid" RssAnon) / 1024)) \
    $(($(status_field "$pid" RssFile) / 1024)) $(($(status_field "$pid" RssShmem) / 1024)) \
    "$(status_field "$pid" Threads)"
  if [[ -n ${THREAD_NAMES:-} ]]; then
    printf '    threads:'
    cat /proc/"$pid"/task/*/comm | sort | uniq -c | awk '{ printf " %s×%d", $2, $1 }'
    echo
  fi
}

# Typed in the Clipboard mode: words of the copied texts, numbers, misses.
queries=(build 12 cache qzxj return image 7 path error list model paste value thread 99 win
  const res quer 5)

# The same history for every run: written once through the store, and the
# copies kept as files for the peer.
seed_history() {
  mkdir -p "$work/seed-data"
  XDG_DATA_HOME=$work/seed-data "$seed" "$entries" "$work/copies" >/dev/null
}

measure_orv() {
  local backend=$1 home=$work/home-$1
  mkdir -p "$home/.local/share"
  cp -r "$work/seed-data/orv" "$home/.local/share/"
  local -a environment=()
  [[ $backend != default ]] && environment+=(QT_QUICK_BACKEND="$backend")
  start_orv "$orv" "$home" "${environment[@]}"
  local pid=$orv_pid
  settle "$pid"
  report "$pid" "orv $backend, idle"

  show_panel "$pid"
  # "clip" shows the mode's row, Tab enters the mode.
  xdotool type --delay 2 clip
  sleep 1
  xdotool key Tab
  settle "$pid"
  report "$pid" "orv $backend, clipboard open"
  for ((i = 0; i < searches; i++)); do
    xdotool type --delay 2 "${queries[i % ${#queries[@]}]}"
    sleep 0.05
    xdotool key ctrl+a BackSpace
  done
  # Out of the mode, then the panel hides.
  xdotool key Escape
  sleep 0.2
  xdotool key Escape
  settle "$pid"
  report "$pid" "orv $backend, after $searches"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}

# CopyQ with the same copies, on the same display, in its own home.
measure_copyq() {
  local home=$work/home-copyq
  mkdir -p "$home"
  local -a copyq=(env HOME="$home" XDG_CONFIG_HOME="$home/.config" copyq)
  "${copyq[@]}" >/dev/null 2>"$work/copyq.log" &
  local pid=$!
  pids+=("$pid")
  for _ in $(seq 100); do "${copyq[@]}" count >/dev/null 2>&1 && break; sleep 0.1; done
  "${copyq[@]}" config maxitems "$entries" >/dev/null
  "${copyq[@]}" config check_clipboard false >/dev/null
  # The texts in one call, then each image.
  local copy
  local -a texts=()
  for copy in "$work"/copies/*.txt; do texts+=("$(cat "$copy")"); done
  "${copyq[@]}" add -- "${texts[@]}"
  for copy in "$work"/copies/*.png; do "${copyq[@]}" write image/png - <"$copy"; done
  echo "copyq: $("${copyq[@]}" count) items"
  settle "$pid"
  report "$pid" "copyq, idle"
  "${copyq[@]}" show
  settle "$pid"
  report "$pid" "copyq, list shown"
  "${copyq[@]}" exit >/dev/null 2>&1 || kill "$pid"
  wait "$pid" 2>/dev/null || true
}

echo "orv-memory: $(date -u +%H:%M:%S) UTC, load $(load)"
seed_history
"$floor" --stay 2>"$work/floor.log" &
floor_pid=$!
pids+=("$floor_pid")
wait_for_line "$work/floor.log" ready
settle "$floor_pid"
report "$floor_pid" "bare QGuiApplication, idle"
kill "$floor_pid"
for backend in $backends; do
  measure_orv "$backend"
done
if command -v copyq >/dev/null; then
  measure_copyq
else
  echo "orv-memory: copyq is not installed; no peer figure"
fi
echo "orv-memory: done at $(date -u +%H:%M:%S) UTC, load $(load)"
