// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardEntryFacts.h"

#include "Clipboard/History/ClipboardTextFiles.h"

#include <QHash>

namespace Orv {

ClipboardEntryFacts ClipboardEntryFacts::of(const ClipboardEntry& entry) {
    ClipboardEntryFacts facts;
    if (!entry.text)
        return facts;
    // Hashed after normalizing, so canonically equivalent texts get equal hashes.
    facts.foldText = entry.text->normalized(QString::NormalizationForm_C);
    facts.foldHash = qHash(*facts.foldText);
    // Measured on the original text, not the normalized one: an e with a combining acute is 3
    // bytes, its composed form 2.
    facts.byteSize = ClipboardTextFiles::utf8Size(*entry.text);
    return facts;
}

bool ClipboardEntryFacts::sameText(const ClipboardEntryFacts& other) const {
    if (foldText.has_value() != other.foldText.has_value())
        return false;
    // Past the check above, both have a text or neither has.
    return !foldText || (foldHash == other.foldHash && *foldText == *other.foldText);
}

} // namespace Orv
