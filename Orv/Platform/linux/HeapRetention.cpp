// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/HeapRetention.h"

#include <malloc.h>

namespace Orv {

namespace {

// glibc's starting values; set at all, they stay as set.
constexpr int ownMappingFrom = 128 * 1024;
constexpr int keptFreeEnd = 128 * 1024;
// Arenas for every thread. Each further one keeps its own holes between
// what lives on in it (a store's parsed files amid what the parse freed),
// and few threads allocate at once.
constexpr int arenas = 2;

} // namespace

void limitHeapRetention() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    mallopt(M_MMAP_THRESHOLD, ownMappingFrom);
    mallopt(M_TRIM_THRESHOLD, keptFreeEnd);
    mallopt(M_ARENA_MAX, arenas);
#endif
}

} // namespace Orv
