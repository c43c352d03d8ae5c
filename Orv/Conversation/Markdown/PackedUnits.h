// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the markdown readers' vector scans only; pure, any thread.

#ifdef __SSE2__
#include <emmintrin.h>

namespace Orv {

/// The sixteen UTF-16 units at `units` as bytes: units from 256 up saturate
/// to 255 or to 0, so a byte that matches an ASCII character other than
/// those two may stand only for that character.
inline __m128i packedUnits(const char16_t* units) {
    const auto* vectors = reinterpret_cast<const __m128i*>(units);
    return _mm_packus_epi16(_mm_loadu_si128(vectors), _mm_loadu_si128(vectors + 1));
}

} // namespace Orv
#endif
