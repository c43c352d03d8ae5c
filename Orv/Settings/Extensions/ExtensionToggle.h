// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace Orv {

/// One switch of the Extensions pane: the search provider it turns off at
/// the root, and how its row reads. Plain value.
struct ExtensionToggle {
    /// The provider's id, as `SettingsRecord::disabledProviderIDs` holds it.
    QString id;
    /// The row's title.
    QString label;
    /// One line on what the provider does.
    QString detail;
    /// The row's symbol name.
    QString systemImage;
};

/// The twelve providers that can be switched off, in display order: files,
/// clipboard, calendar, contacts, reminders, window switcher, window
/// management, processes, network, system commands, snippets, quicklinks.
/// Applications, the calculator, focus, settings and the agents have none.
const QList<ExtensionToggle>& extensionToggles();

} // namespace Orv
