#pragma once

#include "Core/Log.h"

#include <QStringList>

namespace Orv::Testing {

/// Collects every `Orv::Log` line written while it exists, instead of
/// printing it; restores the previous sink when destroyed.
class LogCapture {
public:
    LogCapture()
        : m_previous(Log::setSink([this](const QString& line) { m_lines.append(line); })) {}
    ~LogCapture() { Log::setSink(std::move(m_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The lines logged so far, oldest first.
    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    Log::Sink m_previous;
};

} // namespace Orv::Testing
