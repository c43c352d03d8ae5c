// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/ClipboardHistory.h"

#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"

namespace Orv {

// Creates the store at once and the monitor on the first start; m_monitor is declared after
// m_store, so it is destroyed first.
ClipboardHistory::ClipboardHistory(Clipboard& clipboard, Clock& clock)
    : m_clipboard(clipboard)
    , m_clock(clock)
    , m_store(std::make_unique<ClipboardStore>(clock)) {}

// Defaulted here because the unique_ptrs need both types complete.
ClipboardHistory::~ClipboardHistory() = default;

void ClipboardHistory::startRecording() {
    if (m_monitor)
        return;
    m_monitor = std::make_unique<ClipboardMonitor>(*m_store, m_clipboard, m_clock);
    m_monitor->start();
}

} // namespace Orv
