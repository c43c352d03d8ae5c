// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings feature installed over a search harness: the real settings
// store in the harness's private folder and a permission service over the
// fake probe; the application's hooks are left out.

#include "LauncherSearchFixture.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Panel/SettingsContext.h"
#include "Settings/Settings.h"
#include "Shell/Permissions/PermissionService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Orv::Testing {

struct SettingsFixture : LauncherSearchFixture {
    FakePermissionProbe* probe = new FakePermissionProbe;
    PermissionService permissions{std::unique_ptr<PermissionProbe>(probe), clock};
    std::shared_ptr<SettingsProvider> provider = installSettings(
        contributions, commands, SettingsServices{settings, permissions, aliases, commands, {}});

    /// The ids "settings.json" holds as switched off, as written on disk.
    QStringList disabledOnDisk() const {
        finishTurnAndWrites();
        const QJsonObject record =
            QJsonDocument::fromJson(readFileBytes(settings.filePath())).object();
        QStringList ids;
        for (const QJsonValue& id : record.value(QStringLiteral("disabledProviderIDs")).toArray())
            ids << id.toString();
        ids.sort();
        return ids;
    }
};

} // namespace Orv::Testing
