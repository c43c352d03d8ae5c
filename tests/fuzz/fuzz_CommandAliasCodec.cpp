// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "aliases.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "Core/Commands/CommandAliasCodec.h"

// Drives checkRoundTrip with the alias codec; bytes that do not decode are passed over without a
// trap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::CommandAliasCodec::decode,
                            [](const Orv::CommandAliasCodec::Aliases& aliases) {
                                // Called again on the reread aliases, and both outputs must match
                                // byte for byte.
                                return Orv::CommandAliasCodec::write(aliases,
                                                                     Orv::Json::Format::Pretty);
                            });
    return 0;
}
