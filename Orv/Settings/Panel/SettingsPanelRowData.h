// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/Panel/SettingsContext.h"

#include <QObject>
#include <QString>

namespace Orv {

/// What `SettingsPanelView` draws from: the context holding the stores and
/// services its panes show. Plain value; main thread only, as the context is.
/// A gadget for the views (`settingsPanelRowData`).
struct SettingsPanelRowData {
    Q_GADGET
    /// "settingsPanel", which the panel checks before it draws a result's
    /// `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(Orv::SettingsContext* context MEMBER context CONSTANT)

public:
    static QString kind() { return QStringLiteral("settingsPanel"); }

    /// Owned by the Settings provider, which outlives the panel's views.
    SettingsContext* context = nullptr;

    friend bool operator==(const SettingsPanelRowData&, const SettingsPanelRowData&) = default;
};

} // namespace Orv
