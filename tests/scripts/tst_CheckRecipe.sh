#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-recipe.sh over this checkout, which must pass, and over
# copies of it with one fault planted each, which must fail.
# Usage: tst_CheckRecipe.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: tst_CheckRecipe.sh SOURCE_DIR}
check="$source_dir/scripts/check-recipe.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0
expect() {
    local expected=$1 tree=$2 what=$3 actual
    if "$check" "$tree" 2>"$tree.log"; then actual=pass; else actual=fail; fi
    if [[ "$actual" != "$expected" ]]; then
        echo "FAIL: $what: expected $expected, got $actual" >&2
        cat "$tree.log" >&2
        failures=$((failures + 1))
    fi
}

expect pass "$source_dir" "the checkout"

# A copy of what the document quotes, with `edit` applied to it.
index=0
planted() {
    index=$((index + 1))
    local tree="$scratch/$index"
    mkdir -p "$tree"
    (cd "$source_dir" && cp -r --parents docs/architecture.md tests/Example \
        tests/Settings/Extensions/TidesFeature.h Orv/TextExpansion/TextExpansionInstall.cpp \
        Orv/TextExpansion/Panes/QuicklinksPaneModel.cpp "$tree")
    (cd "$tree" && eval "$1")
    expect fail "$tree" "$2"
}

planted "sed -i 's/ProviderAnswers::FromMemory});/ProviderAnswers::MayWait});/' \
    tests/Example/Kaomoji/Faces/FacesInstall.cpp" "a quoted line changed in its file"
planted "sed -i 's/^    commands.registerCommand(std::make_shared<PasteFaceCommand>/    commands.registerCommand(  std::make_shared<PasteFaceCommand>/' docs/architecture.md" \
    "a quoted line changed in the document"
planted "sed -i '/recipe: end rowDataQmlType/d' tests/Example/Kaomoji/Faces/FaceRowDataQmlType.h" \
    "a quoted region without its end"
planted "printf '// recipe: begin extra\nint x;\n// recipe: end extra\n' \
    >>tests/Example/Kaomoji/Faces/FacesProvider.cpp" "a region quoted nowhere"
planted "touch tests/Example/Kaomoji/Faces/FaceTheme.qml" "a file of the example unnamed"
planted "sed -i 's|<!-- quote: tests/Example/Kaomoji/Faces/FaceRow.qml row -->|<!-- quote: tests/Example/Kaomoji/Faces/FaceRows.qml row -->|' \
    docs/architecture.md" "a quote of a file that does not exist"

if ((failures > 0)); then
    echo "$failures case(s) failed" >&2
    exit 1
fi
echo "all cases passed"
