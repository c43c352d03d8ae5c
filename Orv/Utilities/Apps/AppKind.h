// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QUrl>

namespace Orv {

/// What an `AppEntry` stands for: a process that runs now, or an installed
/// application, whose "bundle" is its `.desktop` file. Equal and hashed by
/// case and payload. Plain value; any thread.
class AppKind {
public:
    /// The two cases.
    enum class Case { running, installed };

    /// A running application process.
    static AppKind running(qint32 pid) { return AppKind(Case::running, pid, {}); }

    /// An installed application, by the file URL of its `.desktop` file.
    static AppKind installed(QUrl bundleURL) {
        return AppKind(Case::installed, 0, std::move(bundleURL));
    }

    /// Which case this is.
    Case kind() const { return m_case; }
    /// The process id of a running application; 0 for an installed one.
    qint32 pid() const { return m_pid; }
    /// The `.desktop` file URL of an installed application; empty for a running one.
    const QUrl& bundleURL() const { return m_bundleURL; }

    friend bool operator==(const AppKind&, const AppKind&) = default;

    friend size_t qHash(const AppKind& kind, size_t seed = 0) {
        return qHashMulti(seed, static_cast<int>(kind.m_case), kind.m_pid, kind.m_bundleURL);
    }

private:
    AppKind(Case kind, qint32 pid, QUrl bundleURL)
        : m_case(kind)
        , m_pid(pid)
        , m_bundleURL(std::move(bundleURL)) {}

    Case m_case;
    qint32 m_pid;
    QUrl m_bundleURL;
};

} // namespace Orv
