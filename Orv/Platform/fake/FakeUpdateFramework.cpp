// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeUpdateFramework.h"

#include "Platform/Updates/UpdaterDelegate.h"

namespace Orv {

// Counts calls and keeps values a test sets, doing no update work itself; a change to whether
// checks are allowed is stored either way, but reaches the delegate only once setReceivers has
// run.
void FakeUpdateFramework::setReceivers(UpdaterDelegate& delegate, UpdateUserDriver& driver) {
    m_delegate = &delegate;
    m_driver = &driver;
}

std::optional<QString> FakeUpdateFramework::start() {
    ++m_startCount;
    return m_startError;
}

void FakeUpdateFramework::checkForUpdates() {
    ++m_checkCount;
}

void FakeUpdateFramework::setCanCheckForUpdates(bool canCheck) {
    m_canCheckForUpdates = canCheck;
    if (m_delegate)
        m_delegate->updaterCanCheckForUpdatesChanged(canCheck);
}

} // namespace Orv
