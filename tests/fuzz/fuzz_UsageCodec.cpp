// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "usage.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "Core/Search/UsageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::UsageCodec::decode,
                            [](const Orv::UsageCodec::Stats& stats) {
                                return Orv::UsageCodec::write(stats, Orv::Json::Format::Compact);
                            });
    return 0;
}
