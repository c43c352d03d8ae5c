#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, makes the test build (debug, AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors), checks formatting and QML,
# and runs every test: `unit` and `gui` as they are, `x11` under a private
# Xvfb with openbox. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

BUILD_DIR=${ORV_TEST_BUILD_DIR:-build/test}
# Paths relative to the checkout, so a fresh clone elsewhere reuses ccache's work.
export CCACHE_BASEDIR="$PWD"
# A debug build would otherwise hash its build folder, so two checkouts never share.
export CCACHE_NOHASHDIR=1
JOBS=$(nproc)

echo "== configure and build ($BUILD_DIR)"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DORV_SANITIZE=ON -DORV_WERROR=ON -DORV_BUILD_TESTS=ON -DORV_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

echo "== layers (no file includes a header of a higher layer)"
./scripts/check-layers.sh

echo "== recipes (docs/architecture.md quotes code that builds)"
./scripts/check-recipe.sh

echo "== install into a scratch prefix"
install_prefix=$(mktemp -d)
cmake --install "$BUILD_DIR" --prefix "$install_prefix" >/dev/null
desktop-file-validate "$install_prefix/share/applications/orv.desktop"
for installed in bin/orv share/icons/hicolor/scalable/apps/orv.svg; do
    [[ -f "$install_prefix/$installed" ]] || { echo "orv: install left out $installed" >&2; exit 1; }
done
rm -rf "$install_prefix"

echo "== formatting (.clang-format)"
mapfile -t sources < <(find Orv tests bench -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run --Werror "${sources[@]}"

mapfile -t qml_files < <(find Orv tests/Example -name '*.qml' | sort)
if [[ ${#qml_files[@]} -gt 0 ]]; then
    echo "== qmllint (${#qml_files[@]} files)"
    QMLLINT=$(command -v qmllint || echo /usr/lib/qt6/bin/qmllint)
    "$QMLLINT" -I "$BUILD_DIR/qml" "${qml_files[@]}"
fi

echo "== X11 display for the x11 tests"
xvfb_pid=""
openbox_pid=""
scratch=$(mktemp -d)
cleanup() {
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s "$scratch/display" ]] && break
    sleep 0.1
done
if [[ ! -s "$scratch/display" ]]; then
    echo "orv: Xvfb did not start:" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$scratch/display")"
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
echo "Xvfb on $DISPLAY (pid $xvfb_pid), openbox pid $openbox_pid"

echo "== tests"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
