// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "TextExpansion/Snippets/Snippet.h"

namespace Orv {

/// One snippet found by the launcher: Return pastes it into the application
/// under the panel, the Copy action (Ctrl+Shift+C) puts it on the clipboard.
/// Both commands get the snippet's id and look it up again, so a snippet
/// edited or deleted after the search is pasted as it is then, or not at all.
/// Drawn by the default row. Immutable; main thread.
class SnippetResult final : public SearchResult {
public:
    /// The longest body preview in the subtitle, in user-perceived characters.
    static constexpr qsizetype previewLength = 60;

    explicit SnippetResult(Snippet snippet);

    /// The snippet as it stood when the search ran.
    const Snippet& snippet() const { return m_snippet; }

    /// The default row's "Snippet" badge.
    QVariant rowData() const override;
    /// "orv.snippets." and the id in upper case.
    QString id() const override;
    /// The snippet's name.
    QString title() const override;
    /// "Trigger: ;sig · Best, Vek": the trigger part only when there is a
    /// trigger; the body with each line feed as one space, cut at
    /// `previewLength` characters without an ellipsis.
    std::optional<QString> subtitle() const override;
    /// "text.cursor" on a green tile.
    ResultIcon icon() const override;
    /// "orv.snippets.paste" with the snippet's id.
    CommandInvocation primaryInvocation() const override;
    /// "Paste".
    QString primaryActionTitle() const override;
    /// "Paste" (Return) and "Copy" (Ctrl+Shift+C).
    QList<ResultAction> actions() const override;
    /// The fuzzy score against the name, the subtitle as the keyword: a
    /// match of the trigger alone scores through the subtitle.
    double score(const SearchQuery& query) const override;

private:
    Snippet m_snippet;
    // Made once: scoring and the row both read it.
    QString m_subtitle;
};

} // namespace Orv
