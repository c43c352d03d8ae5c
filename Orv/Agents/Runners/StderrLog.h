// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Runners/LineCutter.h"

#include <QByteArrayView>
#include <QString>

namespace Orv {

/// Logs what an agent tool writes on its standard error, a line at a time,
/// each line after `prefix` (such as "orv claude stderr: ") under
/// "orv.agents.runners". A run logs at most `budget` bytes: `finish` then
/// says in one line how many more were left out. Values that look like
/// secrets are masked first (`redactSecrets`), and the lines of a private
/// key's body are logged as "***": a tool that prints its key must not put
/// it in the log. Main thread (one per run).
class StderrLog {
public:
    /// How many bytes of a run's standard error may reach the log.
    static constexpr qsizetype budget = 4096;

    explicit StderrLog(QString prefix);

    /// Takes the next bytes of the stream; logs the lines they complete.
    void append(QByteArrayView chunk);

    /// Logs the unterminated end of the stream and the count of bytes left
    /// out, then starts over for a new run.
    void finish();

    /// `line` with each secret-looking value masked: the value after a name
    /// holding "key", "token", "secret", "password", "auth" or "credential"
    /// (`NAME=…`, `NAME: …`, `"NAME": "…"`, `--NAME …`; an authorisation
    /// keeps its scheme, "Bearer ***"), the credentials after "Bearer" or
    /// "Basic", the password of a URL's user, keys known by their first
    /// letters ("sk-", "sk_live_", "ghp_", "xoxb-", "AKIA" …) and a private
    /// key's body between its BEGIN and END lines. Pure; any thread.
    static QString redactSecrets(const QString& line);

private:
    void log(QByteArrayView line);

    QString m_prefix;
    LineCutter m_lines{budget};
    qsizetype m_received = 0;
    qsizetype m_logged = 0;
    /// Between a private key's BEGIN and END lines.
    bool m_inPrivateKey = false;
};

} // namespace Orv
