#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-layers.sh over fixture trees: each case plants one line in one
# file of an otherwise empty Orv/ tree and expects the check to pass or fail.
# Usage: tst_CheckLayers.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: tst_CheckLayers.sh SOURCE_DIR}
check="$source_dir/scripts/check-layers.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# file | planted line | expected result
cases=(
    # Links the table allows, and the folders every feature sees.
    'Orv/LauncherViews/LauncherSearch.cpp|#include "Shell/Panel/PanelMetrics.h"|pass'
    'Orv/LauncherViews/ContentView.qml|import Orv.Shell|pass'
    'Orv/Conversation/Transcript/ChatTranscriptModel.cpp|#include "Agents/AgentEvent.h"|pass'
    'Orv/Utilities/Apps/AppSearch.cpp|#include "Utilities/Files/FileResult.h"|pass'
    'Orv/Utilities/Apps/AppSearch.cpp|#include "ViewKit/LauncherPalette.h"|pass'
    'Orv/Utilities/Apps/AppSearch.cpp|#include "Platform/Freedesktop/DesktopEntryParser.h"|pass'
    'Orv/Utilities/Calculator/CalculatorRow.qml|import Orv.ViewKit|pass'
    'Orv/App/AppDelegate.cpp|#include "Platform/linux/X11WindowSystem.h"|pass'
    'Orv/Platform/linux/X11Screens.cpp|#include "Platform/linux/QtX11Connection.h"|pass'
    # Includes and imports across features that the table does not list.
    'Orv/Utilities/Apps/AppSearch.cpp|#include "Shell/Panel/PanelController.h"|fail'
    'Orv/Utilities/Calculator/CalculatorRow.qml|import Orv.Shell|fail'
    'Orv/Shell/Panel/PanelController.cpp|#include "LauncherViews/LauncherSearch.h"|fail'
    'Orv/Agents/Sessions/AgentRun.cpp|#include "Conversation/Markdown/MarkdownBlock.h"|fail'
    'Orv/Clipboard/ClipboardHistory.cpp|#include "Shell/Panel/PanelController.h"|fail'
    # The layers below the features.
    'Orv/Shell/Panel/PanelController.cpp|#include "App/AppDelegate.h"|fail'
    'Orv/Utilities/Apps/AppSearch.cpp|#include "Platform/linux/XdgApplicationLauncher.h"|fail'
    'Orv/Shell/Hotkeys/HotkeyManager.cpp|#include "Platform/fake/FakeHotkeyGrabber.h"|fail'
    'Orv/Core/Search/SearchModel.cpp|#include "Platform/Clock.h"|fail'
    'Orv/Platform/Screens.h|#include "ViewKit/LauncherPalette.h"|fail'
    'Orv/ViewKit/LauncherPalette.cpp|#include "Shell/Panel/PanelMetrics.h"|fail'
    'Orv/ViewKit/ShortcutBadge.qml|import Orv.LauncherViews|fail'
    # The libraries' CMake DEPENDS and FEATURE_LINKS agree, both ways.
    'Orv/LauncherViews/CMakeLists.txt|orv_add_feature(OrvLauncherViews URI Orv.LauncherViews DEPENDS OrvViewKit OrvShell Qt6::Quick)|pass'
    'Orv/Conversation/CMakeLists.txt|orv_add_feature(OrvConversationViews DEPENDS OrvConversation OrvAgents) # OrvShell|pass'
    'Orv/LauncherViews/CMakeLists.txt|orv_add_feature(OrvLauncherViews DEPENDS OrvViewKit Qt6::Quick)|fail'
    'Orv/Clipboard/CMakeLists.txt|orv_add_feature(OrvClipboard DEPENDS OrvCore OrvShell)|fail'
    'Orv/Utilities/CMakeLists.txt|orv_add_feature(OrvUtilities DEPENDS OrvCore OrvConversationViews)|fail'
)

failures=0
index=0
for entry in "${cases[@]}"; do
    IFS='|' read -r file line expected <<<"$entry"
    index=$((index + 1))
    tree="$scratch/$index"
    for folder in Core Platform ViewKit App Shell LauncherViews Utilities Agents Conversation Clipboard; do
        mkdir -p "$tree/Orv/$folder"
    done
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$line" >"$tree/$file"

    if "$check" "$tree" 2>"$tree.log"; then actual=pass; else actual=fail; fi
    if [[ "$actual" != "$expected" ]]; then
        echo "FAIL: $file with '$line': expected $expected, got $actual" >&2
        cat "$tree.log" >&2
        failures=$((failures + 1))
    elif [[ "$actual" == fail ]] && ! grep -qF "$file" "$tree.log"; then
        echo "FAIL: $file with '$line': the report does not name the file" >&2
        cat "$tree.log" >&2
        failures=$((failures + 1))
    else
        echo "PASS: $file with '$line': $expected"
    fi
done

# The checkout itself keeps to its layers.
if "$check" "$source_dir"; then
    echo "PASS: the checkout"
else
    echo "FAIL: the checkout" >&2
    failures=$((failures + 1))
fi

[[ "$failures" -eq 0 ]]
