// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Logging/Logging.h"
#include "LogCapture.h"
#include "OrvTest.h"

// Covers the pattern that formats a message and the capture the other tests rely on to read the
// log.
class LoggingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pattern_keepsTheLineExactly_data() {
        QTest::addColumn<QtMsgType>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("warning") << QtWarningMsg
                                 << QStringLiteral("orv: no command registered for orv.x");
        QTest::newRow("information") << QtInfoMsg << QStringLiteral("orv: é ✓ 🚀");
        QTest::newRow("no prefix")
            << QtWarningMsg << QStringLiteral("orv registerPastedImage: writeTempPNG failed");
    }
    void pattern_keepsTheLineExactly() {
        QFETCH(QtMsgType, type);
        QFETCH(QString, line);
        qSetMessagePattern(QString::fromLatin1(Orv::logMessagePattern));
        // Gives the pattern a file, a line, a function and a category to print; the result must
        // show none of them.
        const QMessageLogContext context("file.cpp", 12, "function", "orv.store");
        QCOMPARE(qFormatLogMessage(type, context, line), line);
        qSetMessagePattern(QString());
    }

    void capture_collectsOrvLinesAndNests() {
        Orv::Testing::LogCapture outer;
        {
            // While it lives, the inner capture takes the lines in place of the outer one. The
            // outer one gets them again after the closing brace and must not hold the inner line.
            Orv::Testing::LogCapture inner;
            // Without `noquote` the stream would put quotation marks around the string, and the
            // captured line would differ.
            qCWarning(Orv::lcStore).noquote() << QStringLiteral("orv: inner");
            QCOMPARE(inner.lines(), QStringList({QStringLiteral("orv: inner")}));
        }
        qCInfo(Orv::lcSearch).noquote() << QStringLiteral("orv: outer");
        QCOMPARE(outer.lines(), QStringList({QStringLiteral("orv: outer")}));
    }

    void capture_passesOtherCategoriesOn() {
        Orv::Testing::LogCapture capture;
        // This is the actual check that the message is passed on: Qt Test fails a test whose
        // announced message does not arrive.
        QTest::ignoreMessage(QtWarningMsg, "a warning of Qt's own");
        qWarning("a warning of Qt's own");
        QVERIFY(capture.lines().isEmpty());
    }
};

ORV_TEST_MAIN(LoggingTest)
#include "tst_Logging.moc"
