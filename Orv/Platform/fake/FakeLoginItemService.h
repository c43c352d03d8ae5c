// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/LoginItemService.h"

namespace Orv {

/// A login item in memory: a test sets what `status` answers after each
/// call and what the calls fail with. Main thread only.
class FakeLoginItemService final : public LoginItemService {
public:
    Status status() const override { return m_status; }
    std::optional<QString> registerItem() override {
        ++registerCalls;
        m_status = statusAfterRegister;
        return registerError;
    }
    std::optional<QString> unregisterItem() override {
        ++unregisterCalls;
        m_status = statusAfterUnregister;
        return unregisterError;
    }

    /// Sets what `status` answers now.
    void setStatus(Status status) { m_status = status; }

    /// What `status` answers after `registerItem`, and what it fails with.
    Status statusAfterRegister = Status::enabled;
    std::optional<QString> registerError;
    /// What `status` answers after `unregisterItem`, and what it fails with.
    Status statusAfterUnregister = Status::notRegistered;
    std::optional<QString> unregisterError;
    /// How many times each was called.
    int registerCalls = 0;
    int unregisterCalls = 0;

private:
    Status m_status = Status::notRegistered;
};

} // namespace Orv
