// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "settings.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "Core/Settings/SettingsCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(
        data, size, Orv::SettingsCodec::decode, [](const Orv::SettingsRecord& record) {
            return Orv::Json::encode(Orv::SettingsCodec::encode(record), Orv::Json::Format::Pretty);
        });
    return 0;
}
