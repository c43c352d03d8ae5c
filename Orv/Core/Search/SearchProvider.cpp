// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchProvider.h"

namespace Orv {

// Supplies the defaults a provider inherits: it claims no answer from memory, and its mode hooks
// finish without suspending.
SearchProvider::~SearchProvider() = default;

bool SearchProvider::answersFromMemory(const SearchQuery&) const {
    return false;
}

QCoro::Task<> SearchProvider::didEnterMode(LauncherMode) {
    co_return;
}

QCoro::Task<> SearchProvider::didExitMode(LauncherMode) {
    co_return;
}

} // namespace Orv
