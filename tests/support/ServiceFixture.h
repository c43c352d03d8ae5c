// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EventLoop.h"
#include "LogCapture.h"
#include "Platform/fake/FakeClock.h"

#include <chrono>
#include <functional>
#include <memory>

namespace Orv::Testing {

/// A main-thread service that owns a fake platform part and waits on a fake
/// clock, with the log captured: `Service(std::unique_ptr<Fake>, Clock&)`.
/// `fake` stays usable for the fixture's life; `setUp` prepares it before the
/// service sees it.
template <typename Service, typename Fake>
struct ServiceFixture {
    FakeClock clock;
    LogCapture log;
    Fake* fake = nullptr;
    std::unique_ptr<Service> service;

    explicit ServiceFixture(const std::function<void(Fake&)>& setUp = {}) {
        auto owned = std::make_unique<Fake>();
        fake = owned.get();
        if (setUp)
            setUp(*owned);
        service = std::make_unique<Service>(std::move(owned), clock);
    }

    ~ServiceFixture() {
        service.reset();
        runPostedEvents(); // lets tasks the service cancelled run to their end
    }

    ServiceFixture(const ServiceFixture&) = delete;
    ServiceFixture& operator=(const ServiceFixture&) = delete;

    /// Moves the clock on and runs what that woke.
    void advance(std::chrono::milliseconds duration) {
        clock.advance(duration);
        runPostedEvents();
    }
};

} // namespace Orv::Testing
