// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FolderAliases.h"

#include "Core/Matching/FuzzyMatcher.h"

#include <QDir>

namespace Orv {

using namespace Qt::StringLiterals;

// Links query words to the user's standard folders in both directions: from a typed prefix to a
// folder, and from a path back to its words. Both lookups walk this one table, built on first use,
// and stop at the first hit, so the order of rows and words settles every tie. Paths are asked for
// at each call and never kept.
const QList<FolderAlias>& folderAliasTable() {
    static const QList<FolderAlias> table = {
        {QStandardPaths::DocumentsLocation, {u"documents"_s, u"documentos"_s}},
        {QStandardPaths::DownloadLocation, {u"downloads"_s, u"descargas"_s}},
        {QStandardPaths::DesktopLocation, {u"desktop"_s, u"escritorio"_s}},
        {QStandardPaths::PicturesLocation, {u"pictures"_s, u"photos"_s, u"imagenes"_s, u"fotos"_s}},
        {QStandardPaths::MoviesLocation, {u"movies"_s, u"peliculas"_s, u"videos"_s}},
        {QStandardPaths::MusicLocation, {u"music"_s, u"musica"_s}},
        {QStandardPaths::ApplicationsLocation, {u"applications"_s, u"aplicaciones"_s, u"apps"_s}},
    };
    return table;
}

std::optional<QString> standardFolderPath(const FolderAlias& alias) {
    const QString path = QStandardPaths::writableLocation(alias.location);
    // An empty string is Qt's answer for a location it cannot name; as none, it cannot pass for a
    // path.
    if (path.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(path);
}

std::optional<QString> folderNamedBy(const QStringList& variants) {
    if (variants.isEmpty())
        return std::nullopt;
    for (const FolderAlias& alias : folderAliasTable()) {
        for (const QString& word : alias.words) {
            const QString normalized = normalizeForMatching(word);
            for (const QString& variant : variants) {
                // The variant must be the shorter side: "mus" passes over "movies" and stops at
                // "music", while "musical" finds nothing there.
                if (normalized.startsWith(variant))
                    return standardFolderPath(alias);
            }
        }
    }
    return std::nullopt;
}

std::optional<QStringList> folderAliasWords(const QString& path) {
    const QString cleaned = QDir::cleanPath(path);
    for (const FolderAlias& alias : folderAliasTable()) {
        // A row without a folder gives none, which equals no string, so it is skipped.
        if (standardFolderPath(alias) == cleaned)
            return alias.words;
    }
    return std::nullopt;
}

} // namespace Orv
