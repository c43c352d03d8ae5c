// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCapture.h"

#include <QLatin1StringView>

#include <atomic>

namespace Orv::Testing {

namespace {

// Gathers the messages of the orv categories while a capture lives. Qt takes a plain function as
// its message handler, so the static `handle` finds its object through this pointer. The
// destructor puts back the earlier handler and pointer.
std::atomic<LogCapture*> current{nullptr};

// `orv` and `orv.ui` match, `orvx` does not; a null category counts as an empty name and matches
// neither test.
bool isOrvCategory(const char* category) {
    const QLatin1StringView name(category ? category : "");
    return name == QLatin1StringView("orv") || name.startsWith(QLatin1StringView("orv."));
}

} // namespace

LogCapture::LogCapture()
    : m_outer(current.exchange(this))
    , m_previousHandler(qInstallMessageHandler(&handle)) {}

LogCapture::~LogCapture() {
    qInstallMessageHandler(m_previousHandler);
    current.store(m_outer);
}

QStringList LogCapture::lines() const {
    QMutexLocker locker(&m_mutex);
    return m_lines;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    LogCapture* capture = current.load();
    if (!capture)
        return;
    if (isOrvCategory(context.category)) {
        // Messages may arrive on several threads, so appending shares the mutex with `lines`.
        QMutexLocker locker(&capture->m_mutex);
        capture->m_lines.append(message);
        return;
    }
    if (capture->m_previousHandler)
        capture->m_previousHandler(type, context, message);
}

} // namespace Orv::Testing
