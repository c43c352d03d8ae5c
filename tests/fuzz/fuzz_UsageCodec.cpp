// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "usage.json" survives being read and saved, and reads
// alike with or without the JSON parser.

#include "CodecRoundTrip.h"
#include "Core/Search/UsageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::UsageCodec::decode,
                            [](const Orv::UsageCodec::Stats& stats) {
                                return Orv::UsageCodec::write(stats, Orv::Json::Format::Compact);
                            });
    // The store reads the bytes straight where it can: what it reads so is
    // what the parser and `decode` read, and the compact bytes the store
    // writes are always read so.
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Orv::UsageCodec::Stats> decoded =
        OrvFuzz::decodeBytes(input, Orv::UsageCodec::decode);
    if (const std::optional<Orv::UsageCodec::Stats> read = Orv::UsageCodec::read(input))
        OrvFuzz::require(decoded && *read == *decoded);
    if (decoded) {
        const std::optional<QByteArray> written =
            Orv::UsageCodec::write(*decoded, Orv::Json::Format::Compact);
        OrvFuzz::require(written.has_value());
        const std::optional<Orv::UsageCodec::Stats> reread = Orv::UsageCodec::read(*written);
        // Keys with escapes are left to the parser.
        OrvFuzz::require(!reread || *reread == *decoded);
    }
    return 0;
}
