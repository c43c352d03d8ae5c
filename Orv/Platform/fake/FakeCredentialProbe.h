// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/CredentialProbe.h"

#include <QSet>
#include <QStringList>

namespace Orv {

/// An in-memory secret store for tests: holds the services given to it and
/// records every question. Main thread only.
class FakeCredentialProbe final : public CredentialProbe {
public:
    bool hasItem(const QString& service) override {
        m_asked.append(service);
        return services.contains(service);
    }

    /// The services that have an item.
    QSet<QString> services;

    /// The services asked about so far, oldest first.
    const QStringList& asked() const { return m_asked; }

private:
    QStringList m_asked;
};

} // namespace Orv
