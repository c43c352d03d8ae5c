// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1String>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace Orv {

/// The command-line options automated UI tests start Orv with. An option
/// counts only as a whole argument with its exact, case-sensitive spelling;
/// a normal launch passes none of them.
///
/// Main thread only: the argument list is read once, on first use.
class LaunchOptions {
public:
    /// Reset the settings to the fixed test values.
    static constexpr QLatin1String resetState{"--uitest-reset-state"};
    /// Reset the settings, then open the requested launcher view by itself.
    static constexpr QLatin1String recordingMode{"--uitest-recording-mode"};
    /// In recording mode, open the panel in the Claude mode.
    static constexpr QLatin1String openClaude{"--uitest-open-claude"};
    /// In recording mode, open the panel in the agents list mode.
    static constexpr QLatin1String openAgents{"--uitest-open-agents"};
    /// Followed by the panel size, "WIDTHxHEIGHT" in points.
    static constexpr QLatin1String panelSize{"--uitest-panel-size"};
    /// Followed by the distance in points of the panel's top from the top of
    /// the visible screen area.
    static constexpr QLatin1String panelTopMargin{"--uitest-panel-top-margin"};

    /// The smallest panel size the size option accepts (also the normal size).
    static constexpr QSizeF minimumPanelSize{680, 520};
    /// The largest size or margin, in points, a value option accepts: beyond
    /// it no window can be made, so the value counts as malformed.
    static constexpr double maximumPoints = 16384;

    /// The process's arguments, read once on first use and kept for the run.
    static const QStringList& launchArguments();

    /// True when some argument equals `option` exactly.
    static bool contains(QLatin1String option, const QStringList& arguments = launchArguments());

    /// The argument that follows the first occurrence of `option`, whatever it
    /// is; none when `option` is absent or the last argument.
    static std::optional<QString> valueAfter(QLatin1String option,
                                             const QStringList& arguments = launchArguments());

    /// The panel size the size option asks for: two numbers separated by "x"
    /// (either case; empty pieces are dropped), at least `minimumPanelSize`
    /// and at most `maximumPoints`. None when absent or malformed.
    static std::optional<QSizeF> uitestPanelSize(const QStringList& arguments = launchArguments());

    /// The top margin the margin option asks for: a number from 0 to
    /// `maximumPoints`. None when absent or malformed.
    static std::optional<double>
    uitestPanelTopMargin(const QStringList& arguments = launchArguments());

    /// A whole text read as a floating-point number in the C locale: no
    /// leading blank, nothing left over, finite and within 0 to
    /// `maximumPoints`. None otherwise.
    static std::optional<double> parsePoints(const QString& text);
};

} // namespace Orv
