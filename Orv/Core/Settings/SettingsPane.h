// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

namespace Orv {

/// A tab of the settings panel, registered by the feature whose settings it
/// shows (`ContributionRegistry::registerSettingsPane`): the sidebar's entry
/// and the QML component the panel makes, anew, each time the tab is chosen.
/// Plain value; main thread, as the objects in `properties` are.
struct SettingsPane {
    /// The tab's identity; its button is "orv.settings.tab." + id.
    QString id;
    /// The sidebar's label.
    QString title;
    /// The sidebar's symbol name.
    QString symbol;
    /// Its place in the sidebar: smaller first; equal positions keep their
    /// registration order.
    int position = 0;
    /// The pane, a QML component of the feature's module.
    QUrl component;
    /// The pane's initial properties: the models it works on, each a
    /// `QObject*` that the feature keeps for the whole run.
    QVariantMap properties;

    friend bool operator==(const SettingsPane&, const SettingsPane&) = default;
};

} // namespace Orv
