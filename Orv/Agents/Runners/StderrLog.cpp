// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/StderrLog.h"

#include "Agents/AgentsLogging.h"

#include <QRegularExpression>

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

StderrLog::StderrLog(QString prefix)
    : m_prefix(std::move(prefix)) {}

void StderrLog::append(QByteArrayView chunk) {
    m_received += chunk.size();
    m_lines.append(chunk);
    while (const std::optional<QByteArrayView> line = m_lines.nextLine()) {
        if (m_logged + line->size() + 1 > budget)
            continue;
        log(*line);
        m_logged += line->size() + 1;
    }
}

void StderrLog::finish() {
    const QByteArray rest = m_lines.takeRest();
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
    m_inPrivateKey = false;
}

namespace {

// A name that says its value is secret: "apiKey", "x-api-key", "--token",
// "DB_PASSWORD", "Authorization", "client_credentials".
constexpr auto secretName =
    u"[A-Za-z0-9_.-]*(?:key|token|secret|passw(?:or)?d|auth|credential)[A-Za-z0-9_.-]*";
// A value: quoted (with escapes), or up to the next blank.
constexpr auto secretValue = uR"((?:"(?:\\.|[^"\\])*"?|'[^']*'?|\S+))";

const QRegularExpression& privateKeyBegin() {
    static const QRegularExpression begin(u"-----BEGIN [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----"_s);
    return begin;
}

const QRegularExpression& privateKeyEnd() {
    static const QRegularExpression end(u"-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----"_s);
    return end;
}

} // namespace

void StderrLog::log(QByteArrayView line) {
    if (line.isEmpty())
        return;
    const QString text = QString::fromUtf8(line);
    QString logged;
    if (m_inPrivateKey) {
        // A key's body spans lines; none of them is logged.
        const QRegularExpressionMatch end = privateKeyEnd().match(text);
        m_inPrivateKey = !end.hasMatch();
        if (m_inPrivateKey || end.capturedStart() > 0)
            logged = u"***"_s;
        if (!m_inPrivateKey)
            logged += redactSecrets(text.mid(end.capturedStart()));
    } else {
        logged = redactSecrets(text);
        const QRegularExpressionMatch begin = privateKeyBegin().match(text);
        m_inPrivateKey =
            begin.hasMatch() && !privateKeyEnd().match(text, begin.capturedEnd()).hasMatch();
    }
    qCInfo(lcAgentRunners).noquote() << m_prefix + logged;
}

QString StderrLog::redactSecrets(const QString& line) {
    static const QRegularExpression privateKeys(
        u"(-----BEGIN [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----).+?"
        u"(-----END [A-Z0-9 ]*PRIVATE KEY(?: BLOCK)?-----|$)"_s);
    static const QRegularExpression userInfo(
        u"\\b([A-Za-z][A-Za-z0-9+.-]*://[^\\s/:@]+:)[^\\s/@]+@"_s);
    // "apiKey": "…" and 'api_key': '…', as JSON and scripts write them.
    static const QRegularExpression quotedNames(uR"((["'])()"_s + QString::fromUtf16(secretName) +
                                                    uR"()\1(\s*[:=]\s*))"_s +
                                                    QString::fromUtf16(secretValue),
                                                QRegularExpression::CaseInsensitiveOption);
    // --api-key VALUE; the next option is not a value.
    static const QRegularExpression options(uR"((?<![\w-])(--)"_s + QString::fromUtf16(secretName) +
                                                uR"()(\s+)(?!-))"_s +
                                                QString::fromUtf16(secretValue),
                                            QRegularExpression::CaseInsensitiveOption);
    // NAME=VALUE and NAME: VALUE, keeping an authorisation's scheme.
    static const QRegularExpression assignments(
        uR"(\b()"_s + QString::fromUtf16(secretName) +
            uR"()(\s*[=:]\s*)((?:Bearer|Basic|Token|Digest)\s+)?)"_s +
            QString::fromUtf16(secretValue),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression credentials(u"\\b(Bearer|Basic)(\\s+)\\S+"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    // Keys that say what they are by their first letters.
    static const QRegularExpression prefixedKeys(
        u"\\b(sk-|sk_live_|sk_test_|rk_live_|rk_test_|gh[pousr]_|github_pat_|xox[abeprs]-)"
        u"[A-Za-z0-9_-]+"_s);
    static const QRegularExpression awsKeys(u"\\b(AKIA|ASIA)[0-9A-Z]{16}\\b"_s);
    // A JSON web token: its header always encodes as "eyJ".
    static const QRegularExpression webTokens(
        u"\\b(eyJ)[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]*"_s);
    // A cookie header's whole value: every pair in it may be a session.
    static const QRegularExpression cookies(u"\\b((?:Set-)?Cookie)(\\s*:\\s*)\\S.*"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    // The signature of a signed URL grants access to whoever holds the URL.
    static const QRegularExpression urlSignatures(
        u"([?&](?:sig|signature|X-Amz-Signature|X-Goog-Signature)=)[^&#\\s]+"_s,
        QRegularExpression::CaseInsensitiveOption);
    QString masked = line;
    masked.replace(privateKeys, u"\\1***\\2"_s);
    masked.replace(userInfo, u"\\1***@"_s);
    masked.replace(quotedNames, u"\\1\\2\\1\\3\"***\""_s);
    masked.replace(options, u"\\1\\2***"_s);
    masked.replace(assignments, u"\\1\\2\\3***"_s);
    masked.replace(credentials, u"\\1\\2***"_s);
    masked.replace(prefixedKeys, u"\\1***"_s);
    masked.replace(awsKeys, u"\\1***"_s);
    masked.replace(webTokens, u"\\1***"_s);
    masked.replace(cookies, u"\\1\\2***"_s);
    masked.replace(urlSignatures, u"\\1***"_s);
    return masked;
}

} // namespace Orv
