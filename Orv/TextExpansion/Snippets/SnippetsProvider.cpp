// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetsProvider.h"

#include "TextExpansion/Snippets/SnippetResult.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

QString foldedForSearch(const QString& text) {
    return text.toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

SnippetsProvider::SnippetsProvider(const SnippetStore& store)
    : m_store(store) {}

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
    for (const Snippet& snippet : m_store.snippets()) {
        // An empty trigger never holds a non-empty needle.
        if (foldedForSearch(snippet.name).contains(needle) ||
            foldedForSearch(snippet.trigger).contains(needle))
            results.append(std::make_shared<SnippetResult>(snippet));
    }
    co_return results;
}

} // namespace Orv
