// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <QUrl>

namespace Orv {

class Clock;

/// One file or folder found by file search. Everything it shows is read
/// from the file system when asked, so a row reflects the file as it is
/// now. Return opens it; the actions reveal it in the file manager and copy
/// its path. Immutable; main thread.
class FileResult final : public SearchResult {
public:
    /// The row of the file at `path` (absolute); `clock` (which must outlive
    /// it) dates the subtitle's age.
    FileResult(QString path, const Clock& clock);

    /// The file's absolute path.
    const QString& path() const { return m_path; }
    /// The file's URL, the argument of every command the row runs.
    QUrl url() const { return QUrl::fromLocalFile(m_path); }

    /// "orv.files." and the path.
    QString id() const override;
    /// The file's name.
    QString title() const override;
    /// The kind, the age and the location, each left out when unknown,
    /// joined by " · ": "Folder" for a folder, else the MIME type's
    /// description ("PDF document"), else its preferred suffix in upper
    /// case; the last access (else modification) relative to now ("2 hr.
    /// ago"); the parent folder, "~" for home and "~/…" below it, none for
    /// the root. None when none is known.
    std::optional<QString> subtitle() const override;
    /// The file's own icon.
    ResultIcon icon() const override;
    /// "orv.files.open" with the URL.
    CommandInvocation primaryInvocation() const override;
    /// "Open" (Return), "Show in Files" (Ctrl+Shift+R) and "Copy Path"
    /// (Ctrl+Shift+C).
    QList<ResultAction> actions() const override;
    /// The fuzzy matcher's score of the query against the name, with the
    /// path as the only keyword; a match of a standard folder gains 90, and
    /// 40 more when the query is one of the folder's words; a noisy path
    /// (`isNoisyPath`) loses 300. Never below 0; 0 when nothing matches.
    double score(const SearchQuery& query) const override;

private:
    QString m_path;
    const Clock& m_clock;
};

} // namespace Orv
