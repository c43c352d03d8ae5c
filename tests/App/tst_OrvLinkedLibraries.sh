#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program names some of its libraries' own dependencies at link time, to
# order the dynamic loader's search (Orv/App/CMakeLists.txt). Naming one must
# never load a library the program would not load anyway: every library the
# program names is one it uses itself or one another of its libraries needs.
# Usage: tst_OrvLinkedLibraries.sh PROGRAM
set -euo pipefail
program=$1

mapfile -t named < <(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ ${#named[@]} -gt 0 ]] || { echo "FAIL: $program names no library"; exit 1; }

# Libraries the program names but binds no symbol of (ldd lists their paths).
mapfile -t unused < <(ldd -u -r "$program" 2>/dev/null | sed -n 's/^\s*\(\/.*\)$/\1/p')

# Every library the loader loads for the program, and what each of them names.
mapfile -t loaded < <(ldd "$program" | sed -n 's/.*=> \(\/[^ ]*\) (.*/\1/p')
needed_by_others=()
for library in "${loaded[@]}"; do
    while read -r name; do
        needed_by_others+=("$name")
    done < <(readelf -d "$library" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
done

status=0
for path in "${unused[@]}"; do
    name=$(basename "$path")
    if ! printf '%s\n' "${needed_by_others[@]}" | grep -qxF "$name"; then
        echo "FAIL: $program names $name, which neither it nor a library it loads uses"
        status=1
    fi
done
[[ $status -eq 0 ]] &&
    echo "PASS: ${#named[@]} libraries named, ${#unused[@]} of them only for the loader's order"
exit $status
