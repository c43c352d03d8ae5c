// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Clipboard/Search/ClipboardEntryRowData.h"
#include "Core/Search/SearchResult.h"

namespace Orv {

/// One history entry in the Clipboard mode: Return pastes it into the
/// application under the panel; its actions copy, pin or unpin and delete
/// it. Holds a copy of the entry as the search found it. Drawn by the
/// "orvClipboardRow" renderer. Immutable; made on any thread, then used on
/// the main thread.
class ClipboardEntryResult final : public SearchResult {
public:
    /// The row of `entry`, titled `title` (its `displayTitle`, made once by
    /// the search that found it).
    ClipboardEntryResult(ClipboardEntry entry, QString title);

    /// The entry as the search found it.
    const ClipboardEntry& entry() const { return m_entry; }

    /// The kind's name: "Text", "File" or "Image".
    static QString kindTitle(ClipboardEntry::Kind kind);

    /// "orv.clipboard.row." and the entry's id in upper case.
    QString id() const override;
    /// The entry's display title.
    QString title() const override;
    /// The kind's name.
    std::optional<QString> subtitle() const override;
    /// "text.alignleft", "doc" or "photo", by kind.
    ResultIcon icon() const override;
    /// "orv.clipboard.paste" with the entry's id (a QUuid).
    CommandInvocation primaryInvocation() const override;
    /// "Paste".
    QString primaryActionTitle() const override;
    /// Paste (Return), Copy (Ctrl+Shift+C, "Copied"), Pin or Unpin
    /// (Ctrl+Shift+P, "Pinned" or "Unpinned") and Delete (Ctrl+Backspace),
    /// each with the entry's id.
    QList<ResultAction> actions() const override;
    /// "orvClipboardRow".
    std::optional<QString> rendererKey() const override;
    /// The row's `ClipboardEntryRowData`.
    QVariant rowData() const override;
    /// The fuzzy score against the display title, with the kind's name as
    /// keyword.
    double score(const SearchQuery& query) const override;
    /// False: the history lists the newest copy first, and an entry pasted
    /// once must not stay above every copy made after it.
    bool ranksByUsage() const override;

private:
    ClipboardEntry m_entry;
    QString m_title;
    // The entry's id in upper case, and the result's id, made once: the
    // list reads a result's id for each row it makes and each search that
    // keeps it.
    QString m_idText;
    QString m_id;
};

} // namespace Orv
