// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Panel/SettingsContext.h"

#include <QQmlEngine>

namespace Orv {

SettingsContext::SettingsContext(SettingsServices services,
                                 const ContributionRegistry& contributions, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_extensionSwitches(new ExtensionSwitches(m_services.settings, contributions, this))
    , m_permissionRows(new PermissionRows(m_services.permissions, this))
    , m_hotkeyRows(new HotkeyRows(m_services.settings, m_services.callbacks, this))
    , m_aliasRows(new AliasRowModel(m_services.commands, m_services.aliases, this))
    , m_general(new GeneralSettings(m_services.settings, m_services.loginItem, m_services.callbacks,
                                    m_services.versionLine, this)) {
    if (m_services.snippets && m_services.snippetExpander) {
        m_snippetsPane = new SnippetsPaneModel(
            SnippetsPaneModel::Services{*m_services.snippets, m_services.settings,
                                        *m_services.snippetExpander,
                                        m_services.callbacks.onToggleSnippetExpansion},
            this);
    }
    if (m_services.quicklinks)
        m_quicklinksPane = new QuicklinksPaneModel(*m_services.quicklinks, this);
    // Handed to QML inside a result's details: the engine must never take it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
}

SettingsContext::~SettingsContext() = default;

} // namespace Orv
