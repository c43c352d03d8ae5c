// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ContactRecord.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace Orv {

/// Reads the contact cards of a vCard file (versions 2.1, 3.0 and 4.0): only
/// the fields a `ContactRecord` has. Stateless; any thread.
///
/// It unfolds continuation lines (a leading space or tab, after CR LF or LF),
/// reads a group prefix ("item1.EMAIL") and parameters in any case, decodes
/// vCard 2.1's QUOTED-PRINTABLE (a broken escape stays as written) and
/// CHARSET, undoes the escapes \, \; \n and \\, and splits N and ORG on
/// unescaped ";". A TEL written as a "tel:" URI reads without its scheme,
/// an extension as "+1-555-0100 ext. 12". Invalid UTF-8 reads with replacement characters. Other
/// properties, PHOTO among them, are passed over without being decoded.
class VcardReader {
public:
    struct Card {
        /// Where the card stands among the file's cards, from 0.
        int position = 0;
        /// UID, when the card has one.
        std::optional<QString> uid;
        /// The fields, `identifier` left empty. A card without N takes its
        /// FN as its given name.
        ContactRecord contact;
    };

    struct Result {
        /// Whether the bytes hold a vCard at all ("BEGIN:VCARD").
        bool isVcard = false;
        /// The cards read whole, in file order; a card without its END, or
        /// cut by the next BEGIN, is left out.
        QList<Card> cards;
    };

    static Result read(QByteArrayView bytes);
};

} // namespace Orv
