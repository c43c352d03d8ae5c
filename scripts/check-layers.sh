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
# It also checks that FEATURE_LINKS and the libraries' CMake DEPENDS agree:
# a feature folder's CMakeLists.txt links exactly the feature folders the
# table lets it see (through any of its libraries).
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

# The library each orv_add_feature / orv_add_library call of Orv/*/ declares,
# as "library<TAB>folder".
declared_libraries() {
    grep -H -o 'orv_add_\(feature\|library\)([[:space:]]*Orv[A-Za-z]*' Orv/*/CMakeLists.txt 2>/dev/null |
        sed -n 's|^Orv/\([^/]*\)/CMakeLists.txt:orv_add_[a-z]*([[:space:]]*\(Orv[A-Za-z]*\)$|\2\t\1|p' || true
}
declare -A folder_of_library=()
while IFS=$'\t' read -r library folder; do
    folder_of_library[$library]=$folder
done < <(declared_libraries)

# The folder of the Orv library $1: where it is declared, else the folder its
# name says (OrvX, OrvXViews).
library_folder() {
    local name=${1#Orv}
    if [[ -n "${folder_of_library[$1]:-}" ]]; then
        echo "${folder_of_library[$1]}"
    elif [[ -d "Orv/$name" ]]; then
        echo "$name"
    else
        echo "${name%Views}"
    fi
}

# Every Orv library named after DEPENDS in the CMake file $1, one a line;
# comments dropped, a list ends at the next keyword or the closing bracket.
cmake_depends() {
    sed 's/#.*//; s/[()]/ ) /g' "$1" | awk '
        { for (i = 1; i <= NF; i++) {
              if ($i == "DEPENDS") { on = 1; continue }
              if ($i == ")" || $i ~ /^[A-Z_]+$/) { on = 0; continue }
              if (on && $i ~ /^Orv/) print $i
          } }'
}

for cmake in Orv/*/CMakeLists.txt; do
    [[ -f "$cmake" ]] || continue
    from=${cmake#Orv/}
    from=${from%%/*}
    is_feature "$from" || continue
    declare -A linked=()
    while read -r library; do
        to=$(library_folder "$library")
        if [[ "$to" != "$from" ]] && is_feature "$to"; then
            linked[$to]=1
            feature_link_allowed "$from" "$to" ||
                report "$cmake" "DEPENDS $library" \
                    "FEATURE_LINKS in scripts/check-layers.sh does not link $from to $to"
        fi
    done < <(cmake_depends "$cmake")
    for link in "${FEATURE_LINKS[@]}"; do
        read -r link_from link_to <<<"$link"
        if [[ "$link_from" == "$from" && -z "${linked[$link_to]:-}" ]]; then
            report "$cmake" "FEATURE_LINKS \"$link\"" \
                "no library of $from names a library of $link_to in its DEPENDS"
        fi
    done
    unset linked
done

exit "$status"
