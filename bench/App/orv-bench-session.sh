# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that measure a whole `orv` (orv-memory.sh,
# orv-personal-info.sh, bench/Windows/switcher-keystroke.sh): a private X
# display with openbox, the processes to end on exit, and readings of a
# running process from /proc. Sets `work` (a scratch folder) and DISPLAY.

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Needs each named program built (executable).
require_built() {
  local program
  for program in "$@"; do
    [[ -x $program ]] || { echo "$0: $program is not built" >&2; exit 1; }
  done
}

# Needs each named command on PATH.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$0: needs $tool" >&2; exit 1; }
  done
}

# Xvfb at 1280 × 800 on a free display, openbox on it; no D-Bus buses.
start_display() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS=disabled: DBUS_SYSTEM_BUS_ADDRESS=disabled:
}

# Field `name` of /proc/PID/status, in kB (or a count).
status_field() { awk -v name="$2:" '$1 == name { print $2 }' "/proc/$1/status"; }

# Proportional set size of the process, in kB.
pss_kb() { awk '$1 == "Pss:" { print $2 }' "/proc/$1/smaps_rollup"; }

# CPU ticks the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Nanoseconds of CPU the process's threads have used so far, ended ones
# included (counted in clock ticks: 10 ms steps).
cpu_ns() { echo $(($(cpu_ticks "$1") * 1000000000 / $(getconf CLK_TCK))); }

# Nanoseconds of CPU the process's main thread has used so far.
main_cpu_ns() { awk '{ print $1 }' "/proc/$1/task/$1/schedstat"; }

# Waits until the process has used no CPU for a whole second (at most 30 s).
settle() {
  local before after
  for _ in $(seq 30); do
    before=$(cpu_ticks "$1"); sleep 1; after=$(cpu_ticks "$1")
    [[ $before == "$after" ]] && return 0
  done
  # Still busy after 30 s (a loaded machine): measured as it is.
  return 0
}

# Waits (at most 60 s) until `file` holds `line`.
wait_for_line() {
  for _ in $(seq 600); do grep -qF "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "$0: no \"$2\" in $1" >&2
  return 1
}

# Starts `orv` (path $1) with HOME=$2 and the rest as more environment, its
# stderr into $work/orv.log; sets `orv_pid` once it holds its hot keys.
start_orv() {
  local program=$1 home=$2
  shift 2
  : >"$work/orv.log"
  env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$home" "$@" \
    "$program" >/dev/null 2>"$work/orv.log" &
  orv_pid=$!
  pids+=("$orv_pid")
  wait_for_line "$work/orv.log" "orv: listening for hot keys"
}

# Shows the launcher panel of `orv` (pid $1) with its hot key.
show_panel() {
  xdotool key --clearmodifiers ctrl+shift+space
  for _ in $(seq 300); do
    xdotool search --onlyvisible --pid "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "$0: the panel did not show" >&2
  return 1
}

# The load average, as each figure is given with it.
load() { cut -d' ' -f1-3 /proc/loadavg; }

# The logging rules under which `orv` writes a line for each publish of rows
# ("the launcher lists") and for each frame drawn ("Frame rendered").
# shellcheck disable=SC2034  # read by the scripts that source this one
publish_and_frame_lines="orv.search.debug=true;qt.scenegraph.time.renderloop=true"

# Lines of `log` so far that hold `text`.
log_count() { grep -cF "$2" "$1" || true; }

# The longest frame (ms) among the frame lines of `log` after line `from`.
longest_frame() {
  tail -n +"$(($2 + 1))" "$1" | sed -n 's/.*Frame rendered.* in \([0-9]*\)ms.*/\1/p' |
    sort -n | tail -1
}

# `word` typed a key at a time and erased again, twice, as xdotool key names.
typed_and_erased() {
  local word=$1 letter i
  local -a once=()
  for ((i = 0; i < ${#word}; i++)); do
    letter=${word:i:1}
    once+=("$([[ $letter == " " ]] && echo space || echo "$letter")")
  done
  for ((i = 0; i < ${#word}; i++)); do once+=(BackSpace); done
  echo "${once[@]}" "${once[@]}"
}

# type_keys LABEL PID LOG KEY...: each key pressed KEY_GAP seconds apart
# (default 0.25) into the focused window of process PID, after the same
# stretch left alone; prints the CPU time a key of all its threads and of
# its main thread and, where LOG is the log of an `orv` started with
# `publish_and_frame_lines`, the publishes and frames a key and the longest
# frame, each less what the stretch alone counted.
type_keys() {
  local label=$1 pid=$2 log=$3
  shift 3
  local -a keys=("$@")
  local count=${#keys[@]} gap=${KEY_GAP:-0.25} stretch
  stretch=$(awk -v n="$count" -v gap="$gap" 'BEGIN { print n * gap + 0.5 }')
  [[ -n $log ]] || log=/dev/null
  local all main publishes frames lines key
  local -a idle
  all=$(cpu_ns "$pid"); main=$(main_cpu_ns "$pid")
  publishes=$(log_count "$log" "the launcher lists"); frames=$(log_count "$log" "Frame rendered")
  sleep "$stretch"
  idle=($(($(cpu_ns "$pid") - all)) $(($(main_cpu_ns "$pid") - main))
    $(($(log_count "$log" "the launcher lists") - publishes))
    $(($(log_count "$log" "Frame rendered") - frames)))

  all=$(cpu_ns "$pid"); main=$(main_cpu_ns "$pid")
  publishes=$(log_count "$log" "the launcher lists"); frames=$(log_count "$log" "Frame rendered")
  lines=$(wc -l <"$log")
  for key in "${keys[@]}"; do
    xdotool key "$key"
    sleep "$gap"
  done
  sleep 0.5
  all=$(($(cpu_ns "$pid") - all)); main=$(($(main_cpu_ns "$pid") - main))
  publishes=$(($(log_count "$log" "the launcher lists") - publishes))
  frames=$(($(log_count "$log" "Frame rendered") - frames))
  awk -v label="$label" -v n="$count" -v all="$all" -v main="$main" -v p="$publishes" \
    -v f="$frames" -v ia="${idle[0]}" -v im="${idle[1]}" -v ip="${idle[2]}" -v if_="${idle[3]}" \
    -v longest="$(longest_frame "$log" "$lines")" -v load="$(load)" -v counted="$log" 'BEGIN {
      printf "%-22s %2d keys  cpu %5.2f ms/key (main %5.2f; idle stretch %.1f ms)", label, n,
        (all - ia) / n / 1e6, (main - im) / n / 1e6, ia / 1e6
      if (counted != "/dev/null")
        printf "  publishes %4.2f/key  frames %4.2f/key (idle stretch %d)  longest frame %s ms",
          (p - ip) / n, (f - if_) / n, if_, longest == "" ? "-" : longest
      printf "  load %s\n", load }'
}

# The resident set of the process by kind of mapping, in MB, on one line: the
# main heap, the worker threads' malloc arenas (anonymous mappings at 64 MiB
# boundaries, with their reserve), the script engine's heap, the X server's
# shared images, other anonymous memory (large blocks, stacks), and the
# pages of mapped files (libraries with their relocated data, the program,
# fonts).
smaps_breakdown() {
  awk '
    # The 64 MiB block an address (in hex) lies in, and whether it starts it.
    function block(hex) {
      return substr(hex, 1, length(hex) - 7) \
        int((index("0123456789abcdef", substr(hex, length(hex) - 6, 1)) - 1) / 4)
    }
    function starts_block(hex) {
      return substr(hex, length(hex) - 5) == "000000" &&
        (index("0123456789abcdef", substr(hex, length(hex) - 6, 1)) - 1) % 4 == 0
    }
    /^[0-9a-f]+-[0-9a-f]+ / {
      split($1, range, "-"); name = $6
      if (name == "[heap]") kind = "heap"
      else if (name ~ /JSGCHeap/) kind = "js"
      else if (name ~ /memfd:xorg|SYSV/) kind = "xshm"
      else if (name == "" && $5 == 0) {
        # A worker arena: from a 64 MiB boundary, in the same block.
        if (starts_block(range[1])) arena = block(range[1])
        kind = (arena != "" && block(range[1]) == arena) ? "arenas" : "anon"
      } else if (name ~ /^\//) kind = "file"
      else kind = "anon"
      next
    }
    $1 == "Rss:" { rss[kind] += $2 }
    END {
      printf "    heap %d  arenas %d  js %d  xshm %d  other anon %d  files %d (MB)\n",
        rss["heap"] / 1024, rss["arenas"] / 1024, rss["js"] / 1024, rss["xshm"] / 1024,
        rss["anon"] / 1024, rss["file"] / 1024
    }' "/proc/$1/smaps"
}
