// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"

#include <QString>

#include <optional>

namespace Orv {

/// What the clipboard store keeps beside each entry: the text in Unicode
/// normalization form C with its hash, so a repeated copy is found without
/// normalizing or comparing long texts again; the bytes the entry takes on
/// disk, counted against the history's budget; and the file holding a long
/// text. A long text's facts are made off the main thread. Plain value; any
/// thread.
struct ClipboardEntryFacts {
    /// The entry's text in NFC; it shares the text's storage when the text
    /// already is.
    std::optional<QString> foldText;
    /// `qHash` of `foldText`; 0 without a text.
    size_t foldHash = 0;
    /// The entry's text in UTF-8, or its image file; 0 while not known.
    qint64 byteSize = 0;
    /// The name of the file in "clipboard-texts" holding the text, when it
    /// is too long for the history file.
    std::optional<QString> textFile;

    /// The facts of `entry`'s text (its image file's size is not known here).
    /// Reads the whole text: call it off the main thread for a long one.
    static ClipboardEntryFacts of(const ClipboardEntry& entry);

    /// Whether both are of the same text under canonical equivalence, or
    /// both of none; the texts are compared only when their hashes agree.
    bool sameText(const ClipboardEntryFacts& other) const;
};

} // namespace Orv
