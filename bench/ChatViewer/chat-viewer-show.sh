#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The chat viewer's shows of a conversation of EVENTS events (2000 or 5000,
# default 5000) beside the launcher panel's first show, in one run: RUNS
# processes of each cold case of bench_ChatViewerShow (one sample a process),
# without and with the window prepared as `orv` prepares it, one process of
# the later shows (a new controller's, the same window's again), then
# bench_PanelShow's launcher case on the X display in DISPLAY (Xvfb with
# openbox). Each block starts with the load average.
# Usage: [EVENTS=5000] bench/ChatViewer/chat-viewer-show.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: chat-viewer-show.sh BUILD_DIR [RUNS]}
runs=${2:-5}
events=${EVENTS:-5000}
viewer=$build/bench/ChatViewer/bench_ChatViewerShow
panel=$build/bench/Shell/bench_PanelShow

# The figures of one benchmark line, as name=value pairs.
figures() {
    grep "^$1" | grep -o '[a-z0-9_]*_ms=[0-9.k]*\|ERROR OCCURRED.*' | grep -v p95 | tr '\n' ' '
}

for case in BM_ColdFirstShow BM_ColdPreparedFirstShow; do
    echo "$case/$events, $(uptime | sed 's/.*load/load/')"
    run=0
    while [ "$run" -lt "$runs" ]; do
        "$viewer" --benchmark_filter="^$case/$events/" 2>/dev/null | figures "$case"
        echo
        run=$((run + 1))
    done
done
echo "BM_FirstShow/$events and BM_SecondShow/$events, $(uptime | sed 's/.*load/load/')"
"$viewer" --benchmark_filter="^BM_(First|Second)Show/$events/" 2>/dev/null |
    grep -o '^BM_[A-Za-z]*\|[a-z0-9_]*_ms=[0-9.k]*' | tr '\n' ' '
echo
echo "bench_PanelShow launcher, $(uptime | sed 's/.*load/load/')"
"$panel" --benchmark_filter='BM_HotkeyToFirstFrame/launcher' 2>/dev/null |
    figures BM_HotkeyToFirstFrame
echo
