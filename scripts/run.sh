#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, makes a Release build and starts orv in the
# foreground (SIGTERM or Ctrl-C ends it). ORV_JOBS (else CMake's own
# CMAKE_BUILD_PARALLEL_LEVEL, else every processor) sets how many compile
# jobs the build runs.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z "${DISPLAY:-}" ]]; then
    echo "orv: Orv needs an X11 display, and DISPLAY is not set" >&2
    exit 1
fi

./scripts/deps.sh

BUILD_DIR=${ORV_RELEASE_BUILD_DIR:-build/release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCHMARKS=OFF >/dev/null
JOBS=${ORV_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "run.sh: ORV_JOBS must be a positive number, not '$JOBS'" >&2
    exit 1
fi
cmake --build "$BUILD_DIR" -j "$JOBS"
exec "$BUILD_DIR/Orv/App/orv" "$@"
