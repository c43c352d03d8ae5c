// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/WindowSwitchResult.h"

#include "Core/Search/DefaultRowData.h"
#include "Windows/Switcher/WindowSwitcherInstall.h"

namespace Orv {

// Presents one open window as a search result and hands that window to the activating command when
// chosen. The window is stored first because the row id is built from the stored copy, which
// relies on `m_window` being declared before `m_id`.
WindowSwitchResult::WindowSwitchResult(OpenWindow window)
    : m_window(std::move(window))
    , m_id(u"orv.windowSwitcher." + QString::number(m_window.id)) {}

QVariant WindowSwitchResult::rowData() const {
    return DefaultRowData::withBadge(QStringLiteral("Switch"));
}

QString WindowSwitchResult::id() const {
    return m_id;
}

QString WindowSwitchResult::title() const {
    return m_window.title;
}

std::optional<QString> WindowSwitchResult::subtitle() const {
    return m_window.ownerName;
}

ResultIcon WindowSwitchResult::icon() const {
    if (m_window.bundleIdentifier)
        return ResultIcon::bundleIdentifier(*m_window.bundleIdentifier);
    return ResultIcon::systemSymbol(QStringLiteral("macwindow"));
}

CommandInvocation WindowSwitchResult::primaryInvocation() const {
    // The whole window travels as the argument; `ActivateWindowCommand` asks for it back as an
    // `OpenWindow`, so the two types must agree.
    return {activateWindowCommandID(), AnyCommandArgument(m_window)};
}

QString WindowSwitchResult::usageKey() const {
    // The window id is left out, so a later window with the same owner and title continues the
    // same usage.
    return u"orv.windowSwitcher." + m_window.bundleIdentifier.value_or(m_window.ownerName) + u':' +
           m_window.title;
}

double WindowSwitchResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
