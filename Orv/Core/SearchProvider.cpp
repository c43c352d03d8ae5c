/*
 * Gives providers default mode hooks, coroutines that finish without doing anything.
 */
#include "Core/SearchProvider.h"

namespace Orv {

SearchProvider::~SearchProvider() = default;

QCoro::Task<> SearchProvider::didEnterMode(LauncherMode) {
    co_return;
}

QCoro::Task<> SearchProvider::didExitMode(LauncherMode) {
    co_return;
}

} // namespace Orv
