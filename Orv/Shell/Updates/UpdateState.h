// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace Orv {

/// Where the software-update machinery stands, as the update pill shows it.
/// Two states are equal when kind and payload are. Plain value; any thread.
class UpdateState {
public:
    /// Which state; what the payload holds is given per kind.
    enum class Kind {
        UpdateAvailable, ///< found by a check the user did not start; payload: version
        AwaitingInstall, ///< found by the user's check, about to download; payload: version
        Downloading,     ///< payload: version and, once the size is known, progress
        Installing,      ///< payload: version
        Failed,          ///< payload: message
        UpToDate,        ///< nothing to show
        Checking,        ///< a check the user started runs
    };

    /// `UpToDate`.
    UpdateState() = default;

    /// `UpdateAvailable` with `version`.
    static UpdateState updateAvailable(const QString& version);
    /// `AwaitingInstall` with `version`.
    static UpdateState awaitingInstall(const QString& version);
    /// `Downloading` `version`, with `progress` from 0 to 1 once the size is known.
    static UpdateState downloading(const QString& version, std::optional<double> progress);
    /// `Installing` with `version`.
    static UpdateState installing(const QString& version);
    /// `Failed` with `message`.
    static UpdateState failed(const QString& message);
    /// `UpToDate`.
    static UpdateState upToDate();
    /// `Checking`.
    static UpdateState checking();

    /// Which state this is.
    Kind kind() const { return m_kind; }
    /// The version text of the version-carrying kinds; empty otherwise.
    QString version() const { return isVersioned() ? m_text : QString(); }
    /// The failure message of `Failed`; empty otherwise.
    QString message() const { return m_kind == Kind::Failed ? m_text : QString(); }
    /// The download progress from 0 to 1, when `Downloading` knows it.
    std::optional<double> progress() const { return m_progress; }

    friend bool operator==(const UpdateState&, const UpdateState&) = default;

private:
    UpdateState(Kind kind, QString text, std::optional<double> progress = std::nullopt);
    bool isVersioned() const;

    Kind m_kind = Kind::UpToDate;
    QString m_text;
    std::optional<double> m_progress;
};

} // namespace Orv
