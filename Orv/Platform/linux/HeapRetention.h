// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// Keeps glibc's allocator from holding on to what the program frees. By
/// default, freeing one block of several megabytes (a parsed calendar's
/// list, a listing) raises the size below which blocks come from the heap
/// and, with it, how much free memory a heap keeps at its end; the arenas
/// of the worker threads that parse the stores then keep megabytes each
/// resident long after the parse, and `malloc_trim` never gives back the
/// end of a worker's arena. Fixed at glibc's own starting values, a large
/// block is mapped for itself and handed back when freed, and each arena
/// gives back its free end. Two arenas serve every thread: the stores'
/// workers, the pool and Qt's own threads would otherwise each hold an arena
/// of their own, with the holes between the blocks that live on in it. Call first in `main`, before
/// any thread exists. Nothing without glibc or under the address sanitizer.
void limitHeapRetention();

} // namespace Orv
