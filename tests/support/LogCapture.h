// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace Orv::Testing {

/// Collects every line Orv logs (messages of the "orv" logging categories)
/// while it exists, instead of printing it; other messages go on to the handler
/// that was installed before, so Qt Test still sees Qt's own warnings. Lines may
/// come from any thread. Captures nest: the innermost one collects.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines logged so far, oldest first.
    QStringList lines() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    LogCapture* m_outer = nullptr;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace Orv::Testing
