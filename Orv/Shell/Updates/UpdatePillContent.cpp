// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Updates/UpdatePillContent.h"

namespace Orv {

namespace {

// Maps an update state to the pill's control, words, colour role and tooltip in one switch,
// keeping nothing between calls. Download progress goes through a helper that leaves out the
// percentage while there is no fraction.
QString downloadingText(std::optional<double> progress) {
    if (!progress)
        return QStringLiteral("downloading...");
    // Truncated, so the pill reads 100% only once every byte is in.
    const int percent = static_cast<int>(*progress * 100);
    // A fraction of 0.999 gives 99.9, which is cut to "downloading 99%".
    return QStringLiteral("downloading ") + QString::number(percent) + QLatin1Char('%');
}

} // namespace

UpdatePillContent UpdatePillContent::forState(const UpdateState& state, const QString& statusText) {
    using K = UpdateState::Kind;
    switch (state.kind()) {
    case K::UpdateAvailable:
        return {Kind::InstallButton, QLatin1Char('v') + state.version(), Tone::Green, statusText};
    case K::AwaitingInstall:
        return {Kind::StatusPill, QLatin1Char('v') + state.version() + QStringLiteral(" ready"),
                Tone::Green, statusText};
    case K::Downloading:
        return {Kind::StatusPill, downloadingText(state.progress()), Tone::Green, statusText};
    case K::Installing:
        return {Kind::StatusPill, QStringLiteral("installing..."), Tone::Orange, statusText};
    case K::Failed:
        return {Kind::ErrorPill, QStringLiteral("update error"), Tone::Red,
                state.message() + QStringLiteral("\n\n") + statusText};
    case K::UpToDate:
        // The default members apply: Hidden, with empty text and tooltip, so statusText is not
        // used.
        return {};
    case K::Checking:
        return {Kind::StatusPill, QStringLiteral("checking..."), Tone::Secondary, statusText};
    }
    // Reaching this is undefined behaviour in release builds, so a new Kind needs its own case
    // above.
    Q_UNREACHABLE();
}

} // namespace Orv
