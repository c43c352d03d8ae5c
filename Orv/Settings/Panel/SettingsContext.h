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
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ContributionRegistry;

/// What the settings panel is drawn from, handed to it in the panel row's
/// `details` ("context"): the shared stores and services and the
/// application's hooks, and the faces the panes read them through. The
/// panel passes each pane its own part; nothing here is global.
///
/// Made once by `installSettings` and kept by the provider for the whole
/// run; C++ owns it. Main thread only.
class SettingsContext final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by installSettings")

    /// The Extensions pane's switches, over the settings store and the
    /// providers' placements.
    Q_PROPERTY(Orv::ExtensionSwitches* extensionSwitches READ extensionSwitches CONSTANT)
    /// The Permissions pane's rows, over the permission service.
    Q_PROPERTY(Orv::PermissionRows* permissionRows READ permissionRows CONSTANT)
    /// The Hotkeys pane's rows, over the settings store and the hooks.
    Q_PROPERTY(Orv::HotkeyRows* hotkeyRows READ hotkeyRows CONSTANT)
    /// The General pane's face.
    Q_PROPERTY(Orv::GeneralSettings* general READ general CONSTANT)
    /// The Commands pane's rows, over the command registry and the alias store.
    Q_PROPERTY(Orv::AliasRowModel* aliasRows READ aliasRows CONSTANT)
    /// Names combinations and reads recorded key presses.
    Q_PROPERTY(Orv::KeyComboTranslator* keyCombos READ keyCombos CONSTANT)
    /// Releases the hot keys while a combination is recorded; may be null.
    Q_PROPERTY(Orv::HotkeySuspender* hotkeySuspender READ hotkeySuspender CONSTANT)
    /// The Snippets pane's list and switch; null without the snippet store.
    Q_PROPERTY(Orv::SnippetsPaneModel* snippetsPane READ snippetsPane CONSTANT)
    /// The Quicklinks pane's list; null without the quicklink store.
    Q_PROPERTY(Orv::QuicklinksPaneModel* quicklinksPane READ quicklinksPane CONSTANT)

public:
    /// A context over `services`, whose references must outlive it, with the
    /// switches the features placed in `contributions`, which must too.
    SettingsContext(SettingsServices services, const ContributionRegistry& contributions,
                    QObject* parent = nullptr);
    ~SettingsContext() override;

    /// The stores, services and hooks the context was made with.
    const SettingsServices& services() const { return m_services; }

    /// See the property.
    ExtensionSwitches* extensionSwitches() const { return m_extensionSwitches; }
    /// See the property.
    PermissionRows* permissionRows() const { return m_permissionRows; }
    /// See the property.
    HotkeyRows* hotkeyRows() const { return m_hotkeyRows; }
    /// See the property.
    GeneralSettings* general() const { return m_general; }
    /// See the property.
    AliasRowModel* aliasRows() const { return m_aliasRows; }
    /// See the property.
    KeyComboTranslator* keyCombos() const { return &m_services.keyCombos; }
    /// See the property.
    HotkeySuspender* hotkeySuspender() const { return m_services.hotkeySuspender; }
    /// See the property.
    SnippetsPaneModel* snippetsPane() const { return m_snippetsPane; }
    /// See the property.
    QuicklinksPaneModel* quicklinksPane() const { return m_quicklinksPane; }

private:
    SettingsServices m_services;
    ExtensionSwitches* m_extensionSwitches;
    PermissionRows* m_permissionRows;
    HotkeyRows* m_hotkeyRows;
    AliasRowModel* m_aliasRows;
    GeneralSettings* m_general;
    SnippetsPaneModel* m_snippetsPane = nullptr;
    QuicklinksPaneModel* m_quicklinksPane = nullptr;
};

} // namespace Orv
