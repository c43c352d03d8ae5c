// SPDX-License-Identifier: GPL-3.0-or-later
// Quits the way orv does while a child it handed to the reaper still runs:
// starts the program named on the command line, hands it to a reaper, and
// returns from main(). tst_ProcessReaper checks that the child is neither
// killed nor reported as a leak.

#include "Core/Process/ProcessReaper.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <memory>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    auto reaper = std::make_unique<Orv::ProcessReaper>();
    auto process = std::make_unique<QProcess>();
    process->start(app.arguments().value(1), {});
    if (!process->waitForStarted())
        return 2;
    reaper->adopt(std::move(process), QStringLiteral("session"));
    QTimer::singleShot(0, &app, [] { QCoreApplication::quit(); });
    const int status = QCoreApplication::exec();
    reaper.reset();
    return status;
}
