// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/General/LoginItemSwitch.h"

#include "Platform/LoginItemService.h"

namespace Orv {

// Caches whether the login item reports itself enabled, and renews that cache at construction and
// after each set.
LoginItemSwitch::LoginItemSwitch(LoginItemService* item)
    : m_item(item) {
    refresh();
}

void LoginItemSwitch::refresh() {
    m_on = m_item && m_item->status() == LoginItemService::Status::enabled;
}

std::optional<QString> LoginItemSwitch::set(bool on) {
    std::optional<QString> failure;
    if (m_item)
        failure = on ? m_item->registerItem() : m_item->unregisterItem();
    // Read back on failure as well, so m_on follows the item rather than the request.
    refresh();
    return failure;
}

} // namespace Orv
