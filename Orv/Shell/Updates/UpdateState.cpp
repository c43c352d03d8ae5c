// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Updates/UpdateState.h"

namespace Orv {

// Builds each update state through a named factory that fixes the kind and its payload; version
// and failure message share one text field, so the kind alone tells how to read it.
UpdateState::UpdateState(Kind kind, QString text, std::optional<double> progress)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_progress(progress) {}

UpdateState UpdateState::updateAvailable(const QString& version) {
    return UpdateState(Kind::UpdateAvailable, version);
}

UpdateState UpdateState::awaitingInstall(const QString& version) {
    return UpdateState(Kind::AwaitingInstall, version);
}

UpdateState UpdateState::downloading(const QString& version, std::optional<double> progress) {
    return UpdateState(Kind::Downloading, version, progress);
}

UpdateState UpdateState::installing(const QString& version) {
    return UpdateState(Kind::Installing, version);
}

UpdateState UpdateState::failed(const QString& message) {
    return UpdateState(Kind::Failed, message);
}

UpdateState UpdateState::upToDate() {
    return UpdateState();
}

UpdateState UpdateState::checking() {
    return UpdateState(Kind::Checking, QString());
}

// Guards `version()`: after `failed("No network")` it gives an empty text, not the message. A new
// kind that carries a version must be listed here, or its version reads as empty.
bool UpdateState::isVersioned() const {
    return m_kind == Kind::UpdateAvailable || m_kind == Kind::AwaitingInstall ||
           m_kind == Kind::Downloading || m_kind == Kind::Installing;
}

} // namespace Orv
