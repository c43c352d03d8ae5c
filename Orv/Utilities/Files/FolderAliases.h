// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Orv {

/// One standard folder of the user's and the words, English and Spanish,
/// lower case and without accents, that name it in a query.
struct FolderAlias {
    /// Where the desktop keeps the folder (the XDG user directories; the
    /// user's own applications are `$XDG_DATA_HOME/applications`).
    QStandardPaths::StandardLocation location;
    /// The words, in the order they are tried.
    QStringList words;
};

/// The seven standard folders in the order they are tried: Documents,
/// Downloads, Desktop, Pictures, Movies (the XDG videos folder), Music and
/// the user's applications.
const QList<FolderAlias>& folderAliasTable();

/// Where `alias`'s folder lies, as the desktop names it now (the folder
/// need not exist); none when the desktop names no such folder. Any thread.
std::optional<QString> standardFolderPath(const FolderAlias& alias);

/// The standard folder a query names, given as its `variants`
/// (`expandQuery`): walking the table and each row's words in order, the
/// first word that begins with one of the variants decides, so "do" names
/// Documents, "de" Downloads (through "descargas") and "vi" Movies (through
/// "videos"). None when no word matches, or when the deciding row's folder
/// cannot be named: later rows are not tried then. Any thread.
std::optional<QString> folderNamedBy(const QStringList& variants);

/// The words of the standard folder at `path` (compared cleaned); none when
/// `path` is no standard folder. Any thread.
std::optional<QStringList> folderAliasWords(const QString& path);

} // namespace Orv
