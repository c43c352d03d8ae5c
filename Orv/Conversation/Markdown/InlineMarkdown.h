// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Markdown/AttributedText.h"

#include <QString>

namespace Orv {

/// Reads the inline markdown of one block's text: emphasis (`*a*`, `_a_`),
/// strong (`**a**`, `__a__`), strike-through (`~~a~~`), code spans, inline
/// links `[text](url "title")`, images `![alt](url)` (shown as their alt text),
/// autolinks `<https://…>` and backslash escapes. No block structure is read,
/// every space and line break is kept, and there is no HTML, no entity and no
/// reference link: such text stays exactly as typed. The reader accepts every
/// text; markers that close nothing stay as text.
///
/// Pure and reentrant: call it on any thread.
AttributedText inlineMarkdown(const QString& text);

} // namespace Orv
