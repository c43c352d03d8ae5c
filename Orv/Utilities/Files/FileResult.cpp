// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileResult.h"

#include "Core/Async/Clock.h"
#include "Core/Files/LastUsedDate.h"
#include "Core/Formatting/HomeRelativePath.h"
#include "Core/Formatting/RelativeDateTime.h"
#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"
#include "Utilities/Files/FileSearchPaths.h"
#include "Utilities/Files/FolderAliases.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Presents one path as a search row, reading the file's kind and date anew on each call to
// `subtitle` instead of storing them. The file's URL is the argument of the primary invocation and
// of the actions alike, so they act on the same file. `score` starts from the fuzzy match of name
// and path, then adds for standard folders and subtracts for noisy paths.
std::optional<QString> kindText(const QFileInfo& file) {
    if (!file.exists())
        return std::nullopt;
    // Folders first: an application bundle or any other package is one too.
    if (file.isDir())
        return u"Folder"_s;
    // Qt's default match mode may look into the file's content as well as its name, which can move
    // the access date that `subtitle` shows.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    if (!type.isValid())
        return std::nullopt;
    if (const QString comment = type.comment(); !comment.isEmpty())
        return comment;
    // Used only when the type has no description: a preferred suffix "pdf" shows as "PDF".
    if (const QString suffix = type.preferredSuffix(); !suffix.isEmpty())
        return suffix.toUpper();
    return std::nullopt;
}

std::optional<QString> locationText(const QString& path) {
    // The parent of "/etc" is "/" and that of a bare name is ".", so neither gives a location.
    const QString parent = QFileInfo(path).path();
    if (parent.isEmpty() || parent == u"/" || parent == u".")
        return std::nullopt;
    return homeRelativePath(parent, QDir::homePath());
}

} // namespace

FileResult::FileResult(QString path, const Clock& clock)
    : m_path(std::move(path))
    , m_clock(clock) {}

QString FileResult::id() const {
    // Derived from the path alone, so the same file has the same id in every search.
    return u"orv.files."_s + m_path;
}

QString FileResult::title() const {
    return QFileInfo(m_path).fileName();
}

std::optional<QString> FileResult::subtitle() const {
    // The date is read before the kind, whose reading may touch the file.
    const std::optional<QDateTime> used = lastAccessOrModificationDate(m_path);
    QStringList parts;
    if (std::optional<QString> kind = kindText(QFileInfo(m_path)))
        parts.append(*kind);
    if (used)
        parts.append(abbreviatedRelativeDateTime(*used, m_clock.now()));
    if (std::optional<QString> location = locationText(m_path))
        parts.append(*location);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

ResultIcon FileResult::icon() const {
    return ResultIcon::file(url());
}

CommandInvocation FileResult::primaryInvocation() const {
    return {"orv.files.open", AnyCommandArgument(url())};
}

// The first action runs the same command as `primaryInvocation`; change both together.
QList<ResultAction> FileResult::actions() const {
    const AnyCommandArgument argument(url());
    const Qt::KeyboardModifiers controlShift = Qt::ControlModifier | Qt::ShiftModifier;
    return {
        {u"orv.files.action.open"_s,
         u"Open"_s,
         u"arrow.up.right.square"_s,
         Qt::Key_Return,
         {},
         {"orv.files.open", argument},
         false,
         std::nullopt},
        {u"orv.files.action.reveal"_s,
         u"Show in Files"_s,
         u"folder"_s,
         Qt::Key_R,
         controlShift,
         {"orv.files.reveal", argument},
         false,
         std::nullopt},
        {u"orv.files.action.copyPath"_s,
         u"Copy Path"_s,
         u"doc.on.doc"_s,
         Qt::Key_C,
         controlShift,
         {"orv.files.copyPath", argument},
         false,
         std::nullopt},
    };
}

double FileResult::score(const SearchQuery& query) const {
    if (query.matchQuery().isEmpty())
        return MatchTier::None;
    // The path is a keyword only, read when the name does not match; paths
    // are too many and too seldom seen again to keep prepared.
    double score = fuzzyScore(query.matchQuery(), MatchTextCache::forThisThread().get(title()),
                              QStringList{m_path});
    // Must come before the bonuses, or a standard folder that does not match would still score 90.
    if (score <= 0)
        return MatchTier::None;
    if (const std::optional<QStringList> words = folderAliasWords(m_path)) {
        score += 90;
        const QList<MatchText>& variants = query.matchQuery().variants();
        // A word has to equal one of the query's variants after both are normalized; the gain is
        // then 90 + 40 = 130 in all.
        const bool named = std::any_of(words->cbegin(), words->cend(), [&](const QString& word) {
            const MatchText normalized(word);
            return std::find(variants.cbegin(), variants.cend(), normalized) != variants.cend();
        });
        if (named)
            score += 40;
    }
    if (isNoisyPath(m_path))
        score -= 300;
    // The penalty can exceed the match: a noisy path at 250 would end at -50 and is held at 0,
    // while one at 700 keeps 400.
    return std::max(score, 0.0);
}

} // namespace Orv
