#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the recipes of docs/architecture.md quote code that builds: every
# block under a line
#   <!-- quote: FILE NAME -->
# must equal the lines of FILE between its "recipe: begin NAME" and
# "recipe: end NAME" lines; every such pair of lines in a quoted file or in
# the example feature (tests/Example/Kaomoji) must be quoted; and every file
# of the example feature must be named in the document, so the recipe lists
# all that a feature needs.
# Prints each difference and exits 1 when there is one.
#
# Usage: check-recipe.sh [TREE]   checks TREE (default: this checkout).
set -euo pipefail

tree=${1:-"$(dirname "$0")/.."}
cd "$tree"
doc=docs/architecture.md
example=tests/Example/Kaomoji

status=0
report() {
    echo "orv: recipe check: $1" >&2
    status=1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The lines of $1 between the markers of the region named $2; fails when
# the region has no begin and end.
region() {
    awk -v begin="recipe: begin $2" -v end="recipe: end $2" '
        index($0, end) && substr($0, index($0, end)) == end { closed = inside; inside = 0 }
        inside { print }
        index($0, begin) && substr($0, index($0, begin)) == begin { inside = 1; opened = 1 }
        END { exit (opened && closed) ? 0 : 1 }' "$1"
}

# Every quote as "N<TAB>FILE<TAB>NAME", its block in $scratch/N.
awk -v out="$scratch" '
    match($0, /^<!-- quote: [^ ]+ [^ ]+ -->$/) {
        split($0, word, " ")
        file = word[3]; name = word[4]; ++n; expect = 1; next
    }
    expect && /^```/ { expect = 0; inside = 1; printf "%d\t%s\t%s\n", n, file, name; printf "" > (out "/" n); next }
    expect { printf "%d\t%s\t%s\t(no block)\n", n, file, name; expect = 0; next }
    inside && /^```$/ { inside = 0; close(out "/" n); next }
    inside { print >> (out "/" n) }
' "$doc" >"$scratch/quotes"

quoted_files=()
while IFS=$'\t' read -r n file name missing; do
    if [[ -n "${missing:-}" ]]; then
        report "$doc: the quote of $file \"$name\" has no code block under it"
    elif [[ ! -f "$file" ]]; then
        report "$doc quotes $file, which does not exist"
    elif ! region "$file" "$name" >"$scratch/$n.code"; then
        report "$file has no region \"$name\" (recipe: begin/end $name) for $doc to quote"
    elif ! diff -u --label "$file ($name)" --label "$doc" "$scratch/$n.code" "$scratch/$n" >&2; then
        report "$doc quotes $file \"$name\" as it no longer is"
    fi
    quoted_files+=("$file")
done <"$scratch/quotes"

mapfile -t example_files < <(find "$example" -type f | sort)
for file in $(printf '%s\n' "${quoted_files[@]}" "${example_files[@]}" | sort -u); do
    [[ -f "$file" ]] || continue
    while read -r name; do
        awk -F '\t' -v file="$file" -v name="$name" '$2 == file && $3 == name { found = 1 }
            END { exit !found }' "$scratch/quotes" ||
            report "$file: region \"$name\" is quoted nowhere in $doc"
    done < <(sed -n 's/.*recipe: begin \([A-Za-z]*\)$/\1/p' "$file")
done
for file in "${example_files[@]}"; do
    grep -qF "$(basename "$file")" "$doc" ||
        report "$doc does not name $file of the example feature"
done

exit $status
