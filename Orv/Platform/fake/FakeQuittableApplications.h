// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/QuittableApplications.h"

namespace Orv {

/// Running applications that a test lists by hand; quit requests are only
/// recorded. Main thread only.
class FakeQuittableApplications final : public QuittableApplications {
public:
    QList<Application> applications() const override { return running; }
    void quitPolitely(const Application& application) override { quitRequests.append(application); }

    /// What `applications` answers.
    QList<Application> running;
    /// Every application asked to quit, in order.
    QList<Application> quitRequests;
};

} // namespace Orv
