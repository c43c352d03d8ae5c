// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/ClipboardModeEntryResult.h"

#include "Clipboard/Search/ClipboardSearchProvider.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Describes the row that leads into the Clipboard mode, from a mode and an entry count fixed at
// construction. The count feeds only the subtitle, so it stays as it was until a new result is
// made.
ClipboardModeEntryResult::ClipboardModeEntryResult(LauncherMode mode, qsizetype entryCount)
    : m_mode(std::move(mode))
    , m_entryCount(entryCount) {}

QString ClipboardModeEntryResult::typeName() const {
    return u"ClipboardModeEntryResult"_s;
}

QString ClipboardModeEntryResult::id() const {
    return u"orv.clipboard.entry"_s;
}

QString ClipboardModeEntryResult::title() const {
    return u"Clipboard History"_s;
}

std::optional<QString> ClipboardModeEntryResult::subtitle() const {
    // Zero reads "Empty" instead of "0 items"; a count of 12 reads "12 items".
    if (m_entryCount == 0)
        return u"Empty"_s;
    return QString::number(m_entryCount) + u" items"_s;
}

ResultIcon ClipboardModeEntryResult::icon() const {
    return ResultIcon::systemSymbol(u"doc.on.clipboard.fill"_s);
}

CommandInvocation ClipboardModeEntryResult::primaryInvocation() const {
    // The command has no argument, so it does not tell which mode to enter; that is available only
    // from mode().
    return {CommandID(u"orv.clipboard.noop"_s), std::nullopt};
}

QString ClipboardModeEntryResult::primaryActionTitle() const {
    return u"Enter Mode"_s;
}

std::optional<QString> ClipboardModeEntryResult::rendererKey() const {
    return QString(ClipboardSearchProvider::entryRendererKey);
}

std::optional<LauncherMode> ClipboardModeEntryResult::mode() const {
    return m_mode;
}

double ClipboardModeEntryResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
