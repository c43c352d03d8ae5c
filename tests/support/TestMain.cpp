// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>

namespace Orv::Testing {

namespace {

// Qt Test marks each message it did not swallow with its level in the plain
// text log: these are the ones that fail a run.
bool isUnexpectedWarning(const QByteArray& line) {
    return line.startsWith("QWARN") || line.startsWith("QCRITICAL");
}

} // namespace

int runTests(QObject& test, int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.contains(QStringLiteral("-o")))
        return QTest::qExec(&test, arguments);

    // A second plain-text log beside standard output: Qt Test keeps its own
    // message handler while it runs, so the log is where its verdicts on
    // messages can be read back.
    QTemporaryFile log;
    if (!log.open())
        qFatal("cannot create the test log");
    arguments << QStringLiteral("-o") << QStringLiteral("-,txt") << QStringLiteral("-o")
              << log.fileName() + QStringLiteral(",txt");
    int status = QTest::qExec(&test, arguments);

    QFile written(log.fileName());
    if (!written.open(QIODevice::ReadOnly))
        qFatal("cannot read the test log");
    QList<QByteArray> unexpected;
    for (const QByteArray& line : written.readAll().split('\n')) {
        if (isUnexpectedWarning(line))
            unexpected << line;
    }
    if (!unexpected.isEmpty()) {
        std::printf("FAIL!  : %d unexpected warning(s); expect them with QTest::ignoreMessage "
                    "or collect them with LogCapture:\n",
                    int(unexpected.size()));
        for (const QByteArray& line : unexpected)
            std::printf("   %s\n", line.constData());
        std::fflush(stdout);
        if (status == 0)
            status = 1;
    }
    return status;
}

} // namespace Orv::Testing
