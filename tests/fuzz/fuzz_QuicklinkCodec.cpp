// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "quicklinks.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "TextExpansion/Quicklinks/QuicklinkCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(
        data, size, Orv::QuicklinkCodec::decode, [](const QList<Orv::Quicklink>& links) {
            return Orv::Json::encode(Orv::QuicklinkCodec::encode(links), Orv::Json::Format::Pretty);
        });
    return 0;
}
