// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "snippets.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "TextExpansion/Snippets/SnippetCodec.h"

// Passes the fuzzer's bytes, the snippet decoder and a lambda that encodes snippets as pretty JSON
// to the shared round-trip check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::SnippetCodec::decode,
                            [](const QList<Orv::Snippet>& snippets) {
                                return Orv::Json::encode(Orv::SnippetCodec::encode(snippets),
                                                         Orv::Json::Format::Pretty);
                            });
    // Zero lets libFuzzer add the input to its corpus.
    return 0;
}
