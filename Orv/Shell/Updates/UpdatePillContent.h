// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Updates/UpdateState.h"

#include <QString>

namespace Orv {

/// What the search bar's update pill shows for one `UpdateState`: the words,
/// the colour role and the tooltip, leaving only the drawing to the view.
/// Plain value; any thread.
struct UpdatePillContent {
    /// Which control the pill is.
    enum class Kind {
        Hidden,        ///< nothing is shown
        InstallButton, ///< offers the available update; clicking starts a check
        StatusPill,    ///< a spinner and a short status text
        ErrorPill,     ///< "update error"
    };
    /// The colour role of the text: green for an update on its way, orange
    /// while installing, the secondary text colour while checking, red for an error.
    enum class Tone { Green, Orange, Secondary, Red };

    Kind kind = Kind::Hidden;
    /// The text shown: "v2.0" on the install button, "checking..." and the
    /// like on a status pill, "update error" on the error pill.
    QString text;
    /// The colour role of the text (and the spinner or border).
    Tone tone = Tone::Secondary;
    /// The tooltip: the schedule text, after the failure message on the error pill.
    QString toolTip;

    /// The content for `state`, with `statusText` being the update manager's
    /// schedule text.
    static UpdatePillContent forState(const UpdateState& state, const QString& statusText);

    friend bool operator==(const UpdatePillContent&, const UpdatePillContent&) = default;
};

} // namespace Orv
