// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "window-frames.json" survives being read and saved.

#include "CodecRoundTrip.h"
#include "Core/Settings/WindowFrameCodec.h"

// Runs the shared round-trip check on window frames: the fuzzer's bytes go in with the decoder and
// a lambda that turns decoded frames back into pretty JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::WindowFrameCodec::decode,
                            [](const Orv::WindowFrameCodec::Frames& frames) {
                                return Orv::Json::encode(Orv::WindowFrameCodec::encode(frames),
                                                         Orv::Json::Format::Pretty);
                            });
    // Returning -1 would keep the input out of the corpus.
    return 0;
}
