// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/ClipboardLoadMoreResult.h"

#include "Clipboard/Search/ClipboardSearchProvider.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Describes a fixed row that holds no state of its own: its texts, icon, command and flags are
// constants, and only the score depends on the query. Any two instances are therefore
// interchangeable.
QString ClipboardLoadMoreResult::typeName() const {
    return u"ClipboardLoadMoreResult"_s;
}

QString ClipboardLoadMoreResult::id() const {
    // Being constant, this id stays the same when the list is built again, but two such rows in
    // one list would share it.
    return u"orv.clipboard.loadMore"_s;
}

QString ClipboardLoadMoreResult::title() const {
    return u"Loading more…"_s;
}

std::optional<QString> ClipboardLoadMoreResult::subtitle() const {
    return u"Scroll to reveal older clipboard entries"_s;
}

ResultIcon ClipboardLoadMoreResult::icon() const {
    return ResultIcon::systemSymbol(u"arrow.down.circle"_s);
}

CommandInvocation ClipboardLoadMoreResult::primaryInvocation() const {
    // The row passes no count or position, so whatever handles the command must know itself where
    // to continue.
    return {CommandID(u"orv.clipboard.loadMore"_s), std::nullopt};
}

QString ClipboardLoadMoreResult::primaryActionTitle() const {
    return u"Load More"_s;
}

std::optional<QString> ClipboardLoadMoreResult::rendererKey() const {
    return QString(ClipboardSearchProvider::loadMoreRendererKey);
}

bool ClipboardLoadMoreResult::keepsPanelOpen() const {
    return true;
}

bool ClipboardLoadMoreResult::ranksByUsage() const {
    return false;
}

double ClipboardLoadMoreResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
