// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// The desktop's clipboard (on X11 the CLIPBOARD selection, not the PRIMARY
/// selection of selected text), as the commands that copy use it.
///
/// What is written stays on offer while Orv runs; Orv serves it from its
/// event loop. Main thread only.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    /// Empties the clipboard.
    virtual void clear() = 0;

    /// Puts `text` on the clipboard as plain text and nothing else,
    /// replacing what it held.
    virtual void setText(const QString& text) = 0;
};

} // namespace Orv
