// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

namespace Orv {

/// The local paths of a file copy, from the lists other programs offer.
/// Pure functions; any thread.
class CopiedFiles {
public:
    /// The paths of a "text/uri-list" (lines ending in CR LF or LF, "#"
    /// comments skipped), percent-decoded, in order. Relative and malformed
    /// URIs are skipped. None when no usable URI is left, or when one is not
    /// a local `file:` URL: a copied web link is a text, not a file.
    static std::optional<QStringList> fromUriList(const QByteArray& list);

    /// The paths of an "x-special/gnome-copied-files" list: "copy" or "cut"
    /// on the first line, then one URI a line, read as `fromUriList`.
    static std::optional<QStringList> fromFileManagerList(const QByteArray& list);
};

} // namespace Orv
