// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's runtime keeps its own count; its header is not always installed.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Orv {

/// Bytes allocated on the heap and not yet freed: glibc's count of what is
/// in use in its arenas and in its own mappings, or the address sanitizer's
/// count in a sanitized build. Whole reservations count, touched or not.
inline qint64 heapBytesInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
#endif
}

} // namespace Orv
