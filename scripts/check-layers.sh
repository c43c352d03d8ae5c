#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that no file under Orv/ includes a header of a higher layer:
#   Core      sees Core only (no Platform, ViewKit, feature or App header);
#   Platform  sees Core and Platform, never a feature, ViewKit or App header;
#   linux/    implementations are included only by Orv/App (and tests);
#   fake/     implementations are never included by Orv's own code;
#   ViewKit   sees Core and Platform;
#   features  see Core, Platform, ViewKit and other features, never App;
#   Agents    never sees Conversation, which draws its sessions.
# Prints each offending include and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
report() {
    echo "orv: layer check: $1 includes \"$2\": $3" >&2
    status=1
}

while IFS= read -r -d '' file; do
    layer=${file#Orv/}
    layer=${layer%%/*}
    while IFS= read -r header; do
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
        Agents)
            [[ "$target" != App ]] || report "$file" "$header" "nothing but App sees App"
            [[ "$target" != Conversation ]] ||
                report "$file" "$header" "Conversation draws agents; Agents never includes it"
            ;;
        *)
            [[ "$target" != App ]] || report "$file" "$header" "nothing but App sees App"
            ;;
        esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([A-Za-z]*\/[^"]*\)".*/\1/p' "$file")
done < <(find Orv -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

exit "$status"
