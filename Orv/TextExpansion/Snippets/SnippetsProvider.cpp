// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetsProvider.h"

#include "TextExpansion/Snippets/SnippetResult.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Answers a query with the snippets whose folded name or trigger contains it. A store change only
// marks the folded copies stale, and the next non-empty search rebuilds them, so several edits in
// a row cost one rebuild. Query and copies pass through this same fold, lower-casing and then
// composing, so "E" followed by a combining accent finds "é".
QString foldedForSearch(const QString& text) {
    return text.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

SnippetsProvider::SnippetsProvider(const SnippetStore& store)
    : m_store(store)
    , m_storeChanged(
          QObject::connect(&store, &SnippetStore::snippetsChanged, [this] { m_stale = true; })) {}

SnippetsProvider::~SnippetsProvider() {
    // The connection names no receiver object that would end it, and its lambda holds this: a
    // store that outlives the provider would otherwise call into a destroyed one.
    QObject::disconnect(m_storeChanged);
}

QString SnippetsProvider::id() const {
    return u"orv.snippets"_s;
}

int SnippetsProvider::priority() const {
    return 34;
}

QCoro::Task<SearchResultList> SnippetsProvider::search(SearchQuery query) {
    const QString needle = foldedForSearch(query.raw().trimmed());
    SearchResultList results;
    if (needle.isEmpty())
        co_return results;
    const QList<Snippet>& snippets = m_store.snippets();
    if (m_stale) {
        m_folded.clear();
        m_folded.reserve(snippets.size());
        for (const Snippet& snippet : snippets)
            m_folded.append({foldedForSearch(snippet.name), foldedForSearch(snippet.trigger)});
        m_stale = false;
    }
    // One index serves both lists, which holds because the rebuild appends one entry per snippet
    // in store order.
    for (qsizetype i = 0; i < snippets.size(); ++i) {
        // An empty trigger never holds a non-empty needle.
        if (m_folded.at(i).name.contains(needle) || m_folded.at(i).trigger.contains(needle))
            results.append(std::make_shared<SnippetResult>(snippets.at(i)));
    }
    co_return results;
}

} // namespace Orv
