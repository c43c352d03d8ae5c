// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

namespace Orv {

/// Whether `a` sorts before `b` by Unicode code point. QString's own order
/// is by UTF-16 unit, which puts characters beyond U+FFFF before
/// U+E000-U+FFFF; this one does not. Pure; any thread.
bool precedesByCodePoint(QStringView a, QStringView b);

} // namespace Orv
