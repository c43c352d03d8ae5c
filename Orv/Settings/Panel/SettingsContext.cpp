// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Panel/SettingsContext.h"

#include "Core/Search/ContributionRegistry.h"

#include <QQmlEngine>

namespace Orv {

// Builds the models behind the settings' own panes once, in the constructor, and turns the
// registered panes into maps QML can read. The models are made from m_services, not from the
// parameter, which has been moved from by then; this relies on m_services being declared before
// them. Each is a child of the context, so Qt deletes it along with the context.
SettingsContext::SettingsContext(SettingsServices services,
                                 const ContributionRegistry& contributions, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_contributions(contributions)
    , m_extensionSwitches(new ExtensionSwitches(m_services.settings, contributions, this))
    , m_permissionRows(new PermissionRows(m_services.permissions, this))
    , m_hotkeyRows(new HotkeyRows(m_services.settings, m_services.callbacks, this))
    , m_aliasRows(new AliasRowModel(m_services.commands, m_services.aliases, this))
    , m_general(new GeneralSettings(m_services.settings, m_services.loginItem, m_services.callbacks,
                                    m_services.versionLine, this)) {
    // Handed to QML inside a result's details: the engine must never take it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

SettingsContext::~SettingsContext() = default;

QVariantList SettingsContext::panes() const {
    using namespace Qt::StringLiterals;
    QVariantList panes;
    // Built anew on each call, in the registry's order; the property is CONSTANT, so bindings are
    // not told of panes registered later.
    for (const SettingsPane& pane : m_contributions.settingsPanes()) {
        panes.append(QVariantMap{{u"id"_s, pane.id},
                                 {u"title"_s, pane.title},
                                 {u"symbol"_s, pane.symbol},
                                 {u"component"_s, pane.component},
                                 {u"properties"_s, pane.properties}});
    }
    return panes;
}

} // namespace Orv
