// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: "clipboard.json" survives being read and saved, and every
// entry read gets a title.

#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "CodecRoundTrip.h"

// Hands the fuzzer's bytes to checkRoundTrip with the clipboard codec; input that does not decode
// ends there, and a broken check traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    OrvFuzz::checkRoundTrip(data, size, Orv::ClipboardHistoryCodec::decode,
                            [](const Orv::ClipboardHistoryCodec::History& history) {
                                // Runs before both writes, so the reread history is checked too;
                                // an entry without text counts as length 0, so its title may have
                                // at most 5 UTF-16 units.
                                for (const Orv::ClipboardEntry& entry : history)
                                    OrvFuzz::require(entry.displayTitle().size() <=
                                                     entry.text.value_or(QString()).size() + 5);
                                return Orv::ClipboardHistoryCodec::write(history,
                                                                         Orv::Json::Format::Pretty);
                            });
    return 0;
}
