// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/DefaultApplications.h"

#include <QHash>

namespace Orv {

/// Default applications for tests: the `.desktop` paths set by type.
class FakeDefaultApplications final : public DefaultApplications {
public:
    /// The handler's `.desktop` path by content type; a missing type has none.
    QHash<QString, QString> handlers;
    /// The content types asked for, oldest first.
    mutable QStringList asked;

    QCoro::Task<std::optional<QString>> desktopFileFor(QString mimeType) const override {
        asked.append(mimeType);
        const auto found = handlers.constFind(mimeType);
        co_return found == handlers.cend() ? std::nullopt : std::optional(found.value());
    }
};

} // namespace Orv
