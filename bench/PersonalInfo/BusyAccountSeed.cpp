// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the vdir folders of a busy account (BusyAccountFolders.h) under HOME,
// dated around the present hour, for a whole `orv` to read
// (bench/App/orv-personal-info.sh).
//
//   orv-busy-account-seed HOME
#include "BusyAccountFolders.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orv-busy-account-seed HOME\n");
        return 2;
    }
    QDateTime now = QDateTime::currentDateTimeUtc();
    now.setTime(QTime(now.time().hour(), 0));
    Orv::Bench::BusyAccountFolders::write(QString::fromLocal8Bit(argv[1]), now);
    return 0;
}
