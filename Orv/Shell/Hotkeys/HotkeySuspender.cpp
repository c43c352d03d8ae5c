// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Hotkeys/HotkeySuspender.h"

namespace Orv {

// Only keeps the reference that `suspend` forwards to; no key is released yet.
HotkeySuspender::HotkeySuspender(HotkeyManager& manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager) {}

} // namespace Orv
