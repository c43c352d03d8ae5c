// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Mode/SettingsPanelResult.h"

#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Panel/SettingsPanelRowData.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Stands for the settings panel as a single search result: the renderer key selects the panel's
// drawing, and rowData carries the context it works on. Its primary invocation is a noop, and
// keepsPanelOpen asks for the launcher to stay open afterwards.
SettingsPanelResult::SettingsPanelResult(SettingsContext* context)
    : m_context(context) {}

QVariant SettingsPanelResult::rowData() const {
    // The QPointer reads as null once the context is destroyed, so row data made after that holds
    // a null context instead of a dangling one.
    return QVariant::fromValue(SettingsPanelRowData{.context = m_context.data()});
}

QString SettingsPanelResult::id() const {
    return u"orv.settings.panel"_s;
}

QString SettingsPanelResult::title() const {
    return u"Settings"_s;
}

std::optional<QString> SettingsPanelResult::subtitle() const {
    return std::nullopt;
}

ResultIcon SettingsPanelResult::icon() const {
    return ResultIcon::empty();
}

CommandInvocation SettingsPanelResult::primaryInvocation() const {
    return CommandInvocation::noop();
}

QString SettingsPanelResult::primaryActionTitle() const {
    return u"No Action"_s;
}

std::optional<QString> SettingsPanelResult::rendererKey() const {
    return QString(SettingsProvider::panelRendererKey);
}

bool SettingsPanelResult::keepsPanelOpen() const {
    return true;
}

double SettingsPanelResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
