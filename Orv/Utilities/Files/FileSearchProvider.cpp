// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileSearchProvider.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Utilities/Files/FileIndexNoticeResult.h"
#include "Utilities/Files/FileResult.h"
#include "Utilities/Files/FileSearchCollection.h"
#include "Utilities/Files/FolderAliases.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Runs on a worker thread over values only; the index may be asked from any
// thread.
QStringList findRecentFiles(const FileIndex* index, QStringList variants, QString home,
                            std::optional<QString> folderHit) {
    const QStringList found =
        collectIndexedPaths(*index, variants, home, FileSearchProvider::indexBudget);
    const int keep = FileSearchProvider::resultLimit - (folderHit ? 1 : 0);
    return mostRecentSearchablePaths(found, home, folderHit, keep);
}

} // namespace

FileSearchProvider::FileSearchProvider(const FileIndex& index, const Clock& clock)
    : m_index(index)
    , m_clock(clock) {}

QString FileSearchProvider::id() const {
    return u"orv.files"_s;
}

int FileSearchProvider::priority() const {
    return 30;
}

bool FileSearchProvider::isTooShort(const QString& trimmed) {
    // Code points count, not UTF-16 units: one emoji is one character.
    return trimmed.toUcs4().size() < 2;
}

bool FileSearchProvider::answersFromMemory(const SearchQuery& query) const {
    return isTooShort(query.raw().trimmed()) ||
           m_index.availability() != FileIndex::Availability::ready;
}

QCoro::Task<SearchResultList> FileSearchProvider::search(SearchQuery query) {
    const QString trimmed = query.raw().trimmed();
    if (isTooShort(trimmed))
        co_return {};
    // An index that cannot be asked says so, and what to run, in place of
    // the files it would have found.
    if (const FileIndex::Availability availability = m_index.availability();
        availability != FileIndex::Availability::ready)
        co_return {std::make_shared<FileIndexNoticeResult>(availability)};
    QStringList variants = expandQuery(trimmed);
    const std::optional<QString> folderHit = folderNamedBy(variants);
    // The services outlive the search; only values cross to the worker.
    const Clock& clock = m_clock;
    QFuture<QStringList> finding = QtConcurrent::run(findRecentFiles, &m_index, std::move(variants),
                                                     QDir::homePath(), folderHit);
    const QStringList paths = co_await finding;
    SearchResultList results;
    results.reserve(paths.size() + 1);
    if (folderHit)
        results.append(std::make_shared<FileResult>(*folderHit, clock));
    for (const QString& path : paths)
        results.append(std::make_shared<FileResult>(path, clock));
    co_return results;
}

} // namespace Orv
