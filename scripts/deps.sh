#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Orv needs to build, run and test.
# This is the one list of packages; run.sh and test.sh call it.
# Packages already present are left alone; nothing is installed when all are there.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache clang-format
  # Qt 6 and QCoro
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
  qcoro-qt6-dev libqt6svg6
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qttest
  qml6-module-qtquick-shapes
  # X11: xcb, keyboard mapping, synthetic input and recording
  libx11-dev libx11-xcb-dev libxtst-dev libxcb1-dev libxcb-xtest0-dev
  libxcb-ewmh-dev libxcb-record0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev
  libxcb-randr0-dev libxcb-xfixes0-dev libxcb-shape0-dev
  # feature libraries
  libmd4c-dev libical-dev
  # date styles QLocale lacks (the medium date)
  libicu-dev
  # image formats beyond the built-in ones (TIFF, WebP) for clipboard images
  qt6-image-formats-plugins
  # test and benchmark tools (clang builds the libFuzzer targets only)
  clang-14 libclang-rt-14-dev libbenchmark-dev libsimdjson-dev xvfb xauth openbox xdotool xclip x11-utils x11-xkb-utils
  x11-xserver-utils desktop-file-utils xterm
  # an XSETTINGS daemon: a test changes the screen's scale at run time
  xsettingsd
  dbus-daemon
  # locale sources: tests compile a German locale with localedef to check
  # texts under a decimal comma
  locales
  # runtime (gio starts applications and opens files and web addresses)
  fonts-dejavu-core adwaita-icon-theme plocate libglib2.0-bin
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
else
  echo "orv: missing Debian packages; install them as root with:" >&2
  echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

echo "orv: installing ${#missing[@]} missing packages: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
