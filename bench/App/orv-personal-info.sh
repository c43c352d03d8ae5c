#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole `orv` over a busy account's calendars and contacts (10,000
# events, 2,000 tasks, 5,000 cards: orv-busy-account-seed), on its own Xvfb
# with openbox, driven with xdotool as a user would:
#
# - memory (resident set, proportional set, anonymous part, threads) once
#   the launch has settled, after a visit to each of the Contacts, Reminders
#   and Calendar modes (each entered from the root with its name and Tab,
#   then typed into), once the panel is hidden ("after use"), and again after
#   IDLE_WAIT seconds untouched (default 310: the stores drop what they
#   parsed after five idle minutes). The floor is a bare QGuiApplication
#   (bench_BareQtHost), idle, in the same run.
# - keystrokes in the Reminders and Calendar modes ("Task 12" / "Event 12"
#   typed a key at a time and erased again, KEY_GAP seconds apart, twice):
#   the CPU time a key of all of `orv`'s threads and of its main thread, the
#   publishes of rows a key, and the frames drawn a key with the longest
#   frame's time. Each is the typing's count less the same stretch of the
#   mode left alone just before (the cursor's blink draws frames of its own).
#   Beside them, the provider's search alone (BM_ModeKeystroke of
#   bench_RemindersService, BM_KeystrokeMode of bench_CalendarService) and the
#   same keystrokes through the search model to the rows
#   (BM_ModeKeystrokeToRows) in the same run.
#
#   bench/App/orv-personal-info.sh [BUILD_DIR]      (default build/release)
#
# BUILD_DIR is a Release build with -DORV_BUILD_BENCHMARKS=ON. Rounds run
# in turn with ROUNDS (default 1); IDLE_WAIT=0 leaves out the idle drop;
# ORV_LOG_COPY=PATH keeps each round's log of `orv` as PATH-ROUND; SMAPS=1
# adds under each memory line where the resident set lies (smaps_breakdown).
set -euo pipefail

build=${1:-build/release}
orv=$build/Orv/App/orv
floor=$build/bench/App/bench_BareQtHost
seed=$build/bench/PersonalInfo/orv-busy-account-seed
reminders_bench=$build/bench/PersonalInfo/bench_RemindersService
calendar_bench=$build/bench/PersonalInfo/bench_CalendarService
idle_wait=${IDLE_WAIT:-310}
rounds=${ROUNDS:-1}
here=$(dirname "$0")
# shellcheck source=orv-bench-session.sh
source "$here/orv-bench-session.sh"
require_built "$orv" "$floor" "$seed" "$reminders_bench" "$calendar_bench"
require_tools Xvfb openbox xdotool
start_display

# One line: label, resident and proportional sets, anonymous part, threads.
report() {
  printf '%-34s rss %4d MB  pss %4d MB  anon %4d MB  threads %2d  load %s\n' "$2" \
    $(($(status_field "$1" VmRSS) / 1024)) $(($(pss_kb "$1") / 1024)) \
    $(($(status_field "$1" RssAnon) / 1024)) "$(status_field "$1" Threads)" "$(load)"
  if [[ -n ${SMAPS:-} ]]; then smaps_breakdown "$1"; fi
}

# Enters the mode named `name` from the root, waits until it has settled.
enter_mode() {
  xdotool key ctrl+a BackSpace
  xdotool type --delay 20 "$1"
  sleep 0.5
  xdotool key Tab
  settle "$orv_pid"
}

# The search-only and to-the-rows figures of the benchmarks, on one line each.
bench_line() {
  "$1" --benchmark_filter="$2" 2>/dev/null | grep '^BM_' |
    sed 's/  */ /g' | sed "s/\$/  load $(load)/"
}

round() {
  local home=$work/home-$1
  mkdir -p "$home"
  "$seed" "$home"

  "$floor" --stay 2>"$work/floor.log" &
  local floor_pid=$!
  pids+=("$floor_pid")
  wait_for_line "$work/floor.log" ready
  settle "$floor_pid"
  report "$floor_pid" "bare QGuiApplication, idle"
  kill "$floor_pid"

  start_orv "$orv" "$home" QT_LOGGING_RULES="$publish_and_frame_lines"
  settle "$orv_pid"
  report "$orv_pid" "orv, idle"
  show_panel "$orv_pid"

  enter_mode contacts
  xdotool type --delay 100 "anna person1"
  settle "$orv_pid"
  report "$orv_pid" "orv, contacts used"
  xdotool key Escape

  enter_mode reminders
  report "$orv_pid" "orv, reminders listed"
  # shellcheck disable=SC2046
  type_keys "reminders keystroke" "$orv_pid" "$work/orv.log" $(typed_and_erased "Task 12")
  xdotool key Escape

  enter_mode calendar
  report "$orv_pid" "orv, calendar listed"
  # shellcheck disable=SC2046
  type_keys "calendar keystroke" "$orv_pid" "$work/orv.log" $(typed_and_erased "Event 12")
  xdotool key Escape
  sleep 0.2
  xdotool key Escape
  settle "$orv_pid"
  report "$orv_pid" "orv, after use (panel hidden)"
  bench_line "$reminders_bench" '^BM_(ModeKeystroke|ModeKeystrokeToRows)/'
  bench_line "$calendar_bench" '^BM_(KeystrokeMode|ModeKeystrokeToRows)/'

  if ((idle_wait > 0)); then
    sleep "$idle_wait"
    settle "$orv_pid"
    report "$orv_pid" "orv, ${idle_wait} s idle after use"
  fi
  kill "$orv_pid"
  wait "$orv_pid" 2>/dev/null || true
  [[ -n ${ORV_LOG_COPY:-} ]] && cp "$work/orv.log" "$ORV_LOG_COPY-$1"
  return 0
}

echo "orv-personal-info: $(date -u +%H:%M:%S) UTC, load $(load)"
for ((r = 1; r <= rounds; r++)); do
  echo "round $r"
  round "$r"
done
echo "orv-personal-info: done at $(date -u +%H:%M:%S) UTC, load $(load)"
