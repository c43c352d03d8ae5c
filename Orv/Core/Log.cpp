/*
 * Sends diagnostic lines to one process-wide destination, the installed sink or else standard
 * error, under a mutex that also guards replacing the sink.
 */
#include "Core/Log.h"

#include <QMutex>

#include <cstdio>

namespace Orv {

namespace {

QMutex& sinkMutex() {
    static QMutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::write(const QString& line) {
    // Still held, and not recursive, while the sink runs: a sink must not call `write` or
    // `setSink`.
    QMutexLocker locker(&sinkMutex());
    if (const Sink& sink = currentSink()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

Log::Sink Log::setSink(Sink sink) {
    QMutexLocker locker(&sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace Orv
