// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/IdentifiedListStore.h"
#include "TextExpansion/Quicklinks/Quicklink.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace Orv {

/// The user's quicklinks, kept in "quicklinks.json" in the store folder.
///
/// A first start has none and writes nothing until the first change. A file
/// that does not decode leaves the store empty; it is moved aside before the
/// first change replaces it. Main thread only.
class QuicklinkStore final : public IdentifiedListStore<Quicklink> {
    Q_OBJECT

public:
    static constexpr QStringView fileName = u"quicklinks.json";

    /// Reads `filePath`, or "quicklinks.json" in the store folder when empty.
    explicit QuicklinkStore(const QString& filePath = {}, QObject* parent = nullptr);

    /// Every quicklink, in the user's order.
    const QList<Quicklink>& links() const { return items(); }

    /// The first link whose keyword, lower-cased but not trimmed, equals
    /// `keyword` lower-cased and then trimmed, compared in NFC (no folding of
    /// diacritics). So case and outer white space of what is typed do not
    /// matter, and a stored keyword with outer white space is never found.
    std::optional<Quicklink> linkForKeyword(const QString& keyword) const;

Q_SIGNALS:
    /// `links` changed.
    void linksChanged();

private:
    void itemsChanged() override { Q_EMIT linksChanged(); }
};

} // namespace Orv
