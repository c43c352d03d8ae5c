// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "settings.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "Core/Settings/SettingsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip<Orv::SettingsRecord>(data, size, Orv::SettingsCodec::decode,
                                                 Orv::SettingsCodec::encode,
                                                 Orv::Json::Format::Pretty);
    return 0;
}
