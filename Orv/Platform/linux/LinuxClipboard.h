// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

namespace Orv {

/// The clipboard through QClipboard's CLIPBOARD mode. Needs a
/// QGuiApplication; main thread only.
class LinuxClipboard final : public Clipboard {
public:
    /// Clears the CLIPBOARD selection.
    void clear() override;
    /// Offers `text` as text/plain (served on X11 under the usual text
    /// targets too).
    void setText(const QString& text) override;
};

} // namespace Orv
