// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Quicklinks/QuicklinksProvider.h"

#include "TextExpansion/Quicklinks/QuicklinkResult.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// `text` without the spaces and tabs at its ends; line breaks stay.
QString trimmedOfSpacesAndTabs(QStringView text) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    // For blanks alone, begin has reached end, so the slice has length 0.
    return text.sliced(begin, end - begin).toString();
}

} // namespace

QuicklinksProvider::QuicklinksProvider(const QuicklinkStore& store)
    : m_store(store) {}

QString QuicklinksProvider::id() const {
    return u"orv.quicklinks"_s;
}

int QuicklinksProvider::priority() const {
    return 36;
}

QCoro::Task<SearchResultList> QuicklinksProvider::search(SearchQuery query) {
    // Trimming first means "gh " has no space left and is looked up as a bare keyword, without an
    // argument.
    const QString typed = query.raw().trimmed();
    SearchResultList results;
    if (typed.isEmpty())
        co_return results;
    // For "gh  qt docs" the keyword is "gh" and the rest " qt docs" becomes "qt docs". The rest is
    // never blank, because the trimmed query ends in a character that is not white space.
    if (const qsizetype space = typed.indexOf(u' '); space >= 0) {
        if (std::optional<Quicklink> link = m_store.linkForKeyword(typed.first(space))) {
            results.append(std::make_shared<QuicklinkResult>(
                std::move(*link), trimmedOfSpacesAndTabs(QStringView(typed).sliced(space + 1))));
            co_return results;
        }
    }
    // Also reached by a query with a space whose first word is no keyword, so a stored keyword
    // with an inner space can still match.
    if (std::optional<Quicklink> link = m_store.linkForKeyword(typed)) {
        results.append(std::make_shared<QuicklinkResult>(std::move(*link), std::nullopt));
        co_return results;
    }
    // Names are compared without the NFC step that keywords get.
    const QString needle = typed.toLower();
    for (const Quicklink& link : m_store.links()) {
        if (link.name.toLower().contains(needle))
            results.append(std::make_shared<QuicklinkResult>(link, std::nullopt));
    }
    co_return results;
}

} // namespace Orv
