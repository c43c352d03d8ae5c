#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The chat viewer's cold first shows beside the launcher panel's first show,
# in one run: RUNS processes of each cold case of bench_ChatViewerShow (one
# sample a process), without and with the window prepared as `orv` prepares
# it, then bench_PanelShow's launcher case on the X display in DISPLAY (Xvfb
# with openbox). Each block starts with the load average.
# Usage: bench/ChatViewer/chat-viewer-show.sh BUILD_DIR [RUNS]
set -eu
build=${1:?usage: chat-viewer-show.sh BUILD_DIR [RUNS]}
runs=${2:-5}
viewer=$build/bench/ChatViewer/bench_ChatViewerShow
panel=$build/bench/Shell/bench_PanelShow

# The figures of one benchmark line, as name=value pairs.
figures() {
    grep "^$1" | grep -o '[a-z0-9_]*_ms=[0-9.k]*\|ERROR OCCURRED.*' | grep -v p95 | tr '\n' ' '
}

for case in BM_ColdFirstShow BM_ColdPreparedFirstShow; do
    echo "$case, $(uptime | sed 's/.*load/load/')"
    run=0
    while [ "$run" -lt "$runs" ]; do
        "$viewer" --benchmark_filter="^$case" 2>/dev/null | figures "$case"
        echo
        run=$((run + 1))
    done
done
echo "bench_PanelShow launcher, $(uptime | sed 's/.*load/load/')"
"$panel" --benchmark_filter='BM_HotkeyToFirstFrame/launcher' 2>/dev/null |
    figures BM_HotkeyToFirstFrame
echo
