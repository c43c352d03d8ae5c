// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/Commands/AliasRowModel.h"
#include "Settings/Extensions/ExtensionSwitches.h"
#include "Settings/General/GeneralSettings.h"
#include "Settings/Hotkeys/HotkeyRows.h"
#include "Settings/Permissions/PermissionRows.h"
#include "Settings/SettingsServices.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ContributionRegistry;

/// What the settings panel is drawn from, handed to it in the panel row's
/// `rowData`: the tabs the features registered, each with the models its
/// pane works on, and the faces of the settings' own panes over the shared
/// stores, services and the application's hooks. The panel passes each pane
/// its own part; nothing here is global.
///
/// Made once by `installSettings` and kept by the provider for the whole
/// run; C++ owns it. Main thread only.
class SettingsContext final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by installSettings")

    /// The panel's tabs in sidebar order, as the features registered them
    /// (`SettingsPane`): maps of `id`, `title`, `symbol`, `component` (the
    /// pane's URL) and `properties` (what the pane is made with). Read when
    /// the panel is made, after every feature has installed.
    Q_PROPERTY(QVariantList panes READ panes CONSTANT)

public:
    /// A context over `services`, whose references must outlive it, with the
    /// switches the features placed in `contributions`, which must too.
    SettingsContext(SettingsServices services, const ContributionRegistry& contributions,
                    QObject* parent = nullptr);
    ~SettingsContext() override;

    /// The stores, services and hooks the context was made with.
    const SettingsServices& services() const { return m_services; }

    /// The faces of the settings' own panes, which `installSettings`
    /// registers: the Extensions pane's switches over the settings store and
    /// the providers' placements, the Permissions pane's rows over the
    /// permission service, the Hotkeys pane's rows over the settings store
    /// and the hooks, the General pane's face, the Commands pane's rows over
    /// the command registry and the alias store; the translator that names
    /// combinations and reads recorded key presses, and the suspender that
    /// releases the hot keys while one is recorded (may be null).
    ExtensionSwitches* extensionSwitches() const { return m_extensionSwitches; }
    PermissionRows* permissionRows() const { return m_permissionRows; }
    HotkeyRows* hotkeyRows() const { return m_hotkeyRows; }
    GeneralSettings* general() const { return m_general; }
    AliasRowModel* aliasRows() const { return m_aliasRows; }
    KeyComboTranslator* keyCombos() const { return &m_services.keyCombos; }
    HotkeySuspender* hotkeySuspender() const { return m_services.hotkeySuspender; }
    /// See the property.
    QVariantList panes() const;

private:
    SettingsServices m_services;
    const ContributionRegistry& m_contributions;
    ExtensionSwitches* m_extensionSwitches;
    PermissionRows* m_permissionRows;
    HotkeyRows* m_hotkeyRows;
    AliasRowModel* m_aliasRows;
    GeneralSettings* m_general;
};

} // namespace Orv
