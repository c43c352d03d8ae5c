// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/RecordListCodec.h"
#include "TextExpansion/Snippets/Snippet.h"

#include <array>

namespace Orv {

/// The texts of a snippet in "snippets.json", beside its "id".
inline constexpr std::array<RecordTextField<Snippet>, 3> snippetTextFields{{
    {u"body", &Snippet::body},
    {u"name", &Snippet::name},
    {u"trigger", &Snippet::trigger},
}};

/// The JSON form of "snippets.json": an array of objects with "body", "id",
/// "name" and "trigger", all required.
using SnippetCodec = RecordListCodec<Snippet, snippetTextFields>;

} // namespace Orv
