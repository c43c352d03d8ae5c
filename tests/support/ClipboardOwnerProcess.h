// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For x11 tests that link OrvClipboardOwner.

#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace Orv::Testing {

/// Another program owning CLIPBOARD (or, with the option "--selection"
/// "PRIMARY", that selection): the orv-clipboard-owner fixture,
/// offering targets with the given bytes. It stops when this goes, or when
/// another client takes the selection.
class ClipboardOwnerProcess {
public:
    /// A target and the bytes offered under it.
    using Offer = QPair<QString, QByteArray>;

    ~ClipboardOwnerProcess() { stop(); }

    /// Starts an owner of `offers` with the fixture's `options` ("--hang",
    /// "--incr-chunk", "N" …) and waits until it owns the selection.
    bool start(QStringList options, const QList<Offer>& offers) {
        stop();
        if (!m_files.isValid())
            return false;
        for (qsizetype i = 0; i < offers.size(); ++i) {
            const QString path = m_files.filePath(QString::number(i));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(offers[i].second) != offers[i].second.size())
                return false;
            options.append(offers[i].first + u'=' + path);
        }
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process->start(QStringLiteral(ORV_CLIPBOARD_OWNER), options);
        return QTest::qWaitFor([&] { return m_process->canReadLine(); }, 20'000) &&
               m_process->readLine() == "ready\n";
    }

    /// Waits until the owner has answered a request for `target`.
    bool waitForAnswer(const QByteArray& target, int timeout) {
        const QByteArray line = "answered " + target + '\n';
        return m_process && QTest::qWaitFor(
                                [&] {
                                    while (m_process->canReadLine()) {
                                        if (m_process->readLine() == line)
                                            return true;
                                    }
                                    return false;
                                },
                                timeout);
    }

    void stop() {
        if (!m_process)
            return;
        m_process->kill();
        m_process->waitForFinished();
        m_process.reset();
    }

private:
    QTemporaryDir m_files;
    std::unique_ptr<QProcess> m_process;
};

} // namespace Orv::Testing
