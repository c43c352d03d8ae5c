// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/StderrLog.h"

#include "Agents/AgentsLogging.h"

#include <QRegularExpression>

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Splits incoming bytes into lines and logs them with secrets masked until a byte budget is used
// up. `append` takes chunks as they come; `finish` logs the unterminated rest, reports how many
// bytes were left out and zeroes the counters.
StderrLog::StderrLog(QString prefix)
    : m_prefix(std::move(prefix)) {}

void StderrLog::append(QByteArrayView chunk) {
    m_received += chunk.size();
    m_lines.append(chunk);
    while (const std::optional<QByteArrayView> line = m_lines.nextLine()) {
        // Skips rather than stops, so the buffer is still drained and a later, shorter line may
        // fit.
        if (m_logged + line->size() + 1 > budget)
            continue;
        log(*line);
        m_logged += line->size() + 1;
    }
}

void StderrLog::finish() {
    const QByteArray rest = m_lines.takeRest();
    // No line feed to count here: "ab\ncd" logs 3 + 2 of 5 received bytes, leaving nothing to
    // report.
    if (!rest.isEmpty() && m_logged + rest.size() <= budget) {
        log(rest);
        m_logged += rest.size();
    }
    // Line feeds of logged lines count as logged.
    if (const qsizetype left = m_received - m_logged; left > 0) {
        qCInfo(lcAgentRunners).noquote()
            << m_prefix + QString::number(left) + u" more bytes not logged"_s;
    }
    m_lines.takeOverflow();
    m_received = m_logged = 0;
}

void StderrLog::log(QByteArrayView line) {
    // The caller still counts an empty line's line feed as logged.
    if (line.isEmpty())
        return;
    qCInfo(lcAgentRunners).noquote() << m_prefix + redactSecrets(QString::fromUtf8(line));
}

QString StderrLog::redactSecrets(const QString& line) {
    static const QRegularExpression keys(u"\\bsk-[A-Za-z0-9_-]+"_s);
    static const QRegularExpression assignments(
        u"\\b([A-Za-z0-9_]*_(?:KEY|TOKEN|SECRET))(\\s*[=:]\\s*)\\S+"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression credentials(u"\\b(Bearer|Basic)(\\s+)\\S+"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    QString masked = line;
    masked.replace(keys, u"sk-***"_s);
    // The groups keep name and separator: "API_KEY = abc" becomes "API_KEY = ***".
    masked.replace(assignments, u"\\1\\2***"_s);
    masked.replace(credentials, u"\\1\\2***"_s);
    return masked;
}

} // namespace Orv
