// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/TimelineLines.h"
#include "GermanCLocale.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
namespace Lines = Orv::TimelineLines;

using Orv::Testing::GermanCLocale;

class TimelineLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("tools");
        QTest::addColumn<QString>("session");
        QTest::addColumn<std::optional<qint64>>("durationMs");
        QTest::addColumn<std::optional<double>>("cost");
        QTest::addColumn<QString>("completion");
        const std::optional<qint64> noDuration;
        const std::optional<double> noCost;
        QTest::newRow("no tools, both figures")
            << u"opus"_s << 0 << u"[Opus · 0 tools]"_s << std::optional<qint64>(4200)
            << std::optional(0.01234) << u"4.2s · $0.0123"_s;
        QTest::newRow("one tool, no figures")
            << u"opus"_s << 1 << u"[Opus · 1 tool]"_s << noDuration << noCost << u"— · —"_s;
        QTest::newRow("two tools, duration only")
            << u"claude-OPUS"_s << 2 << u"[Claude-opus · 2 tools]"_s << std::optional<qint64>(4200)
            << noCost << u"4.2s · —"_s;
        QTest::newRow("words after spaces, zero cost")
            << u"gpt 5.4 MINI"_s << 12 << u"[Gpt 5.4 Mini · 12 tools]"_s << noDuration
            << std::optional(0.0) << u"— · $0.0000"_s;
        QTest::newRow("long run, large cost")
            << u"élan"_s << 3 << u"[Élan · 3 tools]"_s << std::optional<qint64>(123456)
            << std::optional(12.5) << u"123.5s · $12.5000"_s;
        QTest::newRow("empty model") << QString() << 1 << u"[ · 1 tool]"_s
                                     << std::optional<qint64>(0) << noCost << u"0.0s · —"_s;
    }

    void lines() {
        QFETCH(QString, model);
        QFETCH(int, tools);
        QFETCH(QString, session);
        QFETCH(std::optional<qint64>, durationMs);
        QFETCH(std::optional<double>, cost);
        QFETCH(QString, completion);
        QCOMPARE(Lines::sessionLine(model, tools), session);
        QCOMPARE(Lines::completionLine(durationMs, cost), completion);
        // The same bytes under a C locale with a decimal comma.
        const GermanCLocale german;
        QVERIFY(german.isActive());
        QCOMPARE(Lines::sessionLine(model, tools).toUtf8(), session.toUtf8());
        QCOMPARE(Lines::completionLine(durationMs, cost).toUtf8(), completion.toUtf8());
    }
};

ORV_TEST_MAIN(TimelineLinesTest)
#include "tst_TimelineLines.moc"
