// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the application's termination path: records one use and ends
// the event loop in the same turn, by quit or by SIGTERM, then exits the way
// orv's main() does. tst_StoreTermination checks the use is on disk.

#include "Core/Async/SystemClock.h"
#include "Core/Async/UnixSignalWatcher.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Storage/JsonFileStore.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool bySignal = app.arguments().value(1) == QLatin1String("sigterm");

    Orv::SystemClock clock;
    Orv::UsageRecorder recorder(clock);
    Orv::UnixSignalWatcher signalWatcher({SIGTERM});
    QObject::connect(&signalWatcher, &Orv::UnixSignalWatcher::received, &app,
                     [] { QCoreApplication::quit(); });

    QTimer::singleShot(0, &app, [&] {
        recorder.recordUsage(QStringLiteral("orv.quit.test"));
        if (bySignal)
            std::raise(SIGTERM);
        else
            QCoreApplication::quit();
    });

    const int status = QCoreApplication::exec();
    Orv::JsonFileStore::flushAllAndWait();
    return status;
}
