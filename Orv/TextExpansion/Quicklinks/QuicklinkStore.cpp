// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Quicklinks/QuicklinkStore.h"

#include "TextExpansion/Quicklinks/QuicklinkCodec.h"

namespace Orv {

// Ties the generic list store to the quicklink codec and adds a keyword lookup that scans the list
// on each call, so of two equal keywords the earlier link wins.
QuicklinkStore::QuicklinkStore(const QString& filePath, QObject* parent)
    : IdentifiedListStore(fileName, filePath, Json::Format::Pretty,
                          {QuicklinkCodec::decode, QuicklinkCodec::encode}, {}, parent) {}

std::optional<Quicklink> QuicklinkStore::linkForKeyword(const QString& keyword) const {
    // NFC makes an accented letter equal its base letter plus combining mark.
    const QString needle = keyword.toLower().trimmed().normalized(QString::NormalizationForm_C);
    for (const Quicklink& link : links()) {
        if (link.keyword.toLower().normalized(QString::NormalizationForm_C) == needle)
            return link;
    }
    return std::nullopt;
}

} // namespace Orv
