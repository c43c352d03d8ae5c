// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/UpdatePillModel.h"

#include "Shell/Updates/UpdateManager.h"

namespace Orv {

// Turns the state of an update manager into the strings a pill view reads. The manager's signals
// lead to `refresh`, which computes the content afresh and announces it only when it differs.
// `kind` and `tone` translate the stored enums on each read.
UpdatePillModel::UpdatePillModel(QObject* parent)
    : QObject(parent) {}

QObject* UpdatePillModel::manager() const {
    return m_manager;
}

void UpdatePillModel::setManager(QObject* object) {
    auto* manager = qobject_cast<UpdateManager*>(object);
    if (manager == m_manager)
        return;
    if (m_manager)
        m_manager->disconnect(this);
    m_manager = manager;
    if (manager) {
        connect(manager, &UpdateManager::stateChanged, this, &UpdatePillModel::refresh);
        // The tooltip tells when the last and the next check are.
        connect(manager, &UpdateManager::scheduleChanged, this, &UpdatePillModel::refresh);
        // Queued, so that `refresh` runs from the event loop once the manager is gone; `m_manager`
        // then reads null and the default content takes over.
        connect(manager, &QObject::destroyed, this, &UpdatePillModel::refresh,
                Qt::QueuedConnection);
    }
    Q_EMIT managerChanged();
    refresh();
}

QString UpdatePillModel::kind() const {
    using K = UpdatePillContent::Kind;
    switch (m_content.kind) {
    case K::Hidden:
        return QStringLiteral("hidden");
    case K::InstallButton:
        return QStringLiteral("install");
    case K::StatusPill:
        return QStringLiteral("status");
    case K::ErrorPill:
        return QStringLiteral("error");
    }
    // A new `Kind` needs its own case above, since getting here is undefined behaviour in a
    // release build.
    Q_UNREACHABLE();
}

QString UpdatePillModel::tone() const {
    using T = UpdatePillContent::Tone;
    switch (m_content.tone) {
    case T::Green:
        return QStringLiteral("green");
    case T::Orange:
        return QStringLiteral("orange");
    case T::Secondary:
        return QStringLiteral("secondary");
    case T::Red:
        return QStringLiteral("red");
    }
    Q_UNREACHABLE();
}

void UpdatePillModel::install() {
    if (m_manager)
        m_manager->checkForUpdates();
}

void UpdatePillModel::refresh() {
    const UpdatePillContent content =
        m_manager ? UpdatePillContent::forState(m_manager->state(), m_manager->updateStatusText())
                  : UpdatePillContent();
    // A manager signal that leaves the content equal stays silent, so bindings are not evaluated
    // again for nothing.
    if (content == m_content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
}

} // namespace Orv
