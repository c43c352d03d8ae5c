#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that no file under Orv/ includes a header (C++) or imports a QML
# module (QML) of a folder it may not see:
#   Core      sees Core only (no Platform, ViewKit, feature or App header);
#   Platform  sees Core and Platform, never a feature, ViewKit or App header;
#   linux/    implementations are included only by Orv/App (and tests);
#   fake/     implementations are never included by Orv's own code;
#   ViewKit   sees Core and Platform;
#   features  (every other folder but App) see Core, Platform, ViewKit and
#             the feature folders that FEATURE_LINKS below allows, never App.
# Prints each offending line and exits 1 when there is one.
#
# Usage: check-layers.sh [TREE]   checks TREE/Orv (default: this checkout).
set -euo pipefail

# The allowed links between feature folders, "From To": From may include
# To's headers and import its QML module. A link lands with the change that
# needs it, on its own line here; docs/architecture.md shows the same table.
FEATURE_LINKS=(
    "LauncherViews Shell"
    "Conversation Agents"
    "AgentMode Agents"
    "AgentMode Conversation"
    "ChatViewer Agents"
    "ChatViewer Conversation"
    "Settings Shell"
    "Settings Agents"
    "Settings TextExpansion"
    "Windows Shell"
    "Windows Utilities"
)

tree=${1:-"$(dirname "$0")/.."}
cd "$tree"

status=0
report() {
    echo "orv: layer check: $1 uses \"$2\": $3" >&2
    status=1
}

is_feature() {
    case "$1" in
    Core | Platform | ViewKit | App) return 1 ;;
    esac
    [[ -d "Orv/$1" ]]
}

feature_link_allowed() {
    local link
    for link in "${FEATURE_LINKS[@]}"; do
        [[ "$link" == "$1 $2" ]] && return 0
    done
    return 1
}

# Prints "file<TAB>reached" for every Orv path a file reaches: "Folder/Type.h"
# for a C++ include of an Orv header, "Folder" for a QML import of Orv.Folder.
# One grep over the tree, so the check stays quick on a busy machine.
links() {
    grep -rH --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z]*/' Orv |
        sed -n 's/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([A-Za-z]*\/[^"]*\)".*/\1\t\2/p' || true
    grep -rH --include='*.qml' '^[[:space:]]*import[[:space:]]*Orv\.' Orv |
        sed -n 's/^\([^:]*\):[[:space:]]*import[[:space:]]*Orv\.\([A-Za-z]*\).*/\1\t\2/p' || true
}

while IFS=$'\t' read -r file header; do
    layer=${file#Orv/}
    layer=${layer%%/*}
    target=${header%%/*}
    case "$header" in
    Platform/linux/*)
        if [[ "$layer" != App && "$file" != Orv/Platform/linux/* ]]; then
            report "$file" "$header" "only Orv/App constructs linux/ implementations"
        fi
        ;;
    Platform/fake/*)
        if [[ "$file" != Orv/Platform/fake/* ]]; then
            report "$file" "$header" "fakes are for tests only"
        fi
        ;;
    esac
    case "$layer" in
    Core)
        [[ "$target" == Core ]] || report "$file" "$header" "Core sees only Core"
        ;;
    Platform)
        [[ "$target" == Core || "$target" == Platform ]] ||
            report "$file" "$header" "Platform sees only Core and Platform"
        ;;
    ViewKit)
        [[ "$target" == Core || "$target" == Platform || "$target" == ViewKit ]] ||
            report "$file" "$header" "ViewKit sees only Core and Platform"
        ;;
    App) ;;
    *)
        if [[ "$target" == App ]]; then
            report "$file" "$header" "nothing but App sees App"
        elif [[ "$target" != "$layer" ]] && is_feature "$target" &&
            ! feature_link_allowed "$layer" "$target"; then
            report "$file" "$header" \
                "$layer may not see the feature $target (scripts/check-layers.sh lists the allowed links)"
        fi
        ;;
    esac
done < <(links)

exit "$status"
