/*
 * Checks where log lines go: to standard error by default, or to a sink set in its place. The
 * first test points the stderr descriptor at a temporary file and puts it back before it looks at
 * the result. The second sets a sink, nests a capture in it and expects the sink to get lines
 * again once the capture is gone.
 */
#include "Core/Log.h"
#include "LogCapture.h"
#include "OrvTest.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

class LogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void write_putsExactlyOneLineOnStderr() {
        QTemporaryFile capture;
        QVERIFY(capture.open());
        // Sends out what is still buffered, or it would end up in the captured file.
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        ::dup2(capture.handle(), STDERR_FILENO);
        Orv::Log::write(QStringLiteral("orv: no command registered for orv.x"));
        Orv::Log::write(QStringLiteral("orv: é ✓"));
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        // Opened anew by name to read from the start: the duplicated descriptor shares its offset
        // with `capture`, which the writes have moved to the end.
        QFile file(capture.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(),
                 QByteArray("orv: no command registered for orv.x\norv: \xc3\xa9 \xe2\x9c\x93\n"));
    }

    void capture_collectsLinesAndRestores() {
        QStringList outer;
        auto previous = Orv::Log::setSink([&](const QString& line) { outer << line; });
        {
            Orv::Testing::LogCapture capture;
            Orv::Log::write(QStringLiteral("orv: inner"));
            QCOMPARE(capture.lines(), QStringList({QStringLiteral("orv: inner")}));
        }
        Orv::Log::write(QStringLiteral("orv: outer"));
        Orv::Log::setSink(std::move(previous));
        QCOMPARE(outer, QStringList({QStringLiteral("orv: outer")}));
    }
};

ORV_TEST_MAIN(LogTest)
#include "tst_Log.moc"
