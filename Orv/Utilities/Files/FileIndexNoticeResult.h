// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "Platform/FileIndex.h"

namespace Orv {

/// The row file search shows instead of files when the index cannot be
/// asked: "File search needs plocate" or "File search needs a plocate
/// database", saying what to run. Return copies that command line and keeps
/// the panel, with the toast "Copied". Plain value; main thread.
class FileIndexNoticeResult final : public SearchResult {
public:
    /// The row for `availability`, which is not `ready`.
    explicit FileIndexNoticeResult(FileIndex::Availability availability);

    /// The command line that builds the index's database, "sudo updatedb"
    /// (after plocate is installed, when it is not).
    QString commandLine() const;

    /// "orv.files.indexNotice".
    QString id() const override;
    QString title() const override;
    std::optional<QString> subtitle() const override;
    /// A warning sign.
    ResultIcon icon() const override;
    /// "orv.files.copyCommandLine" with `commandLine()`.
    CommandInvocation primaryInvocation() const override;
    /// "Copy Command".
    QString primaryActionTitle() const override;
    /// True: the toast is read in the panel.
    bool keepsPanelOpen() const override;
    /// "Copied".
    std::optional<QString> confirmationToast() const override;
    /// 1: kept by any query.
    double score(const SearchQuery& query) const override;
    /// True: it tells about the search, and must never take the first
    /// place (and Return or Tab) from a row that answers the query.
    bool ranksLast() const override;

private:
    FileIndex::Availability m_availability;
};

} // namespace Orv
