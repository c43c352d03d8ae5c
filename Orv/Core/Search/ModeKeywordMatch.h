// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace Orv {

/// Whether the text typed at the root offers a feature's mode entry: the text,
/// trimmed of white space and lower-cased, is not empty and begins one of
/// `keywords`, which are lower-cased too. So "Cl" and " clip " offer
/// "clipboard", while "clipboards", "lip" and a blank text do not. Pure; any
/// thread.
bool matchesModeKeyword(const QString& typed, const QStringList& keywords);

} // namespace Orv
