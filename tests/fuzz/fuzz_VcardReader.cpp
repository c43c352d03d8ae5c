// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the vCard reader. Besides the sanitizers' findings it
// traps when a result breaks what the reader promises: cards in file order
// with distinct positions, and the same cards read again from the same bytes.

#include "Platform/linux/VcardReader.h"
#include "Require.h"

#include <cstddef>
#include <cstdint>

using Orv::Fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Orv::VcardReader::Result result = Orv::VcardReader::read(bytes);
    require(result.isVcard || result.cards.isEmpty());
    for (qsizetype at = 1; at < result.cards.size(); ++at)
        require(result.cards[at - 1].position < result.cards[at].position);
    const Orv::VcardReader::Result again = Orv::VcardReader::read(bytes);
    require(again.cards.size() == result.cards.size());
    for (qsizetype at = 0; at < result.cards.size(); ++at)
        require(again.cards[at].contact == result.cards[at].contact);
    return 0;
}
