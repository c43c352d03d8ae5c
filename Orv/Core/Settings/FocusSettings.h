// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// The focus mode's stored settings; the focus mode decides what they mean.
/// Plain value; any thread.
///
/// Two sets of starting values exist: `defaults()` for a new installation and
/// `absentKeyValues()` for the keys a stored focus object lacks, which predate
/// revision 3 of the visual defaults and must keep their old strengths.
struct FocusSettings {
    /// Focus mode is on.
    bool enabled = false;
    /// Desktop-file id of the application kept in focus (the stored key keeps its name).
    std::optional<QString> targetBundleIdentifier;
    /// Its process id.
    std::optional<qint32> targetProcessIdentifier;
    /// Its display name.
    std::optional<QString> targetName;
    /// Strength of the dimming layer.
    double dimOpacity = 0.18;
    /// Strength of the background blur.
    double blurOpacity = 0.85;
    /// Strength of the colour tint.
    double washOpacity = 0.16;
    /// Strength of the grain layer.
    double grainOpacity = 0.12;
    /// A length kept for the focus mode.
    double padding = 0;
    /// A corner radius kept for the focus mode.
    double cornerRadius = 8;
    /// Centre the target's focused window on entry.
    bool centerFocusedWindow = false;
    /// Put that window back where it was on exit.
    bool restoreWindowFrameOnExit = true;
    /// Revision of the visual defaults the four strengths were set under.
    int visualDefaultsRevision = 3;
    /// A mode name kept for the focus mode.
    QString captureMode = QStringLiteral("snapshot");

    /// The settings of a new installation (revision 3).
    static FocusSettings defaults() { return {}; }

    /// What each key missing from a stored focus object decodes to: the
    /// strengths 0.05, 0.86, 0.08 and 0.16 of revision 0, the rest as `defaults()`.
    static FocusSettings absentKeyValues();

    friend bool operator==(const FocusSettings&, const FocusSettings&) = default;
};

} // namespace Orv
