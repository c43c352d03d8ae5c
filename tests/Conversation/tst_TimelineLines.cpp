// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/TimelineLines.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

using namespace Qt::StringLiterals;
namespace Lines = Orv::TimelineLines;

namespace {

// A German locale (decimal comma) compiled once from the `locales` sources
// into a private folder, so the machine needs no generated locale.
const QTemporaryDir& germanLocaleFolder() {
    static const QTemporaryDir folder;
    static const bool compiled = [] {
        // localedef reports warnings with status 1 and still writes the locale.
        const int status =
            QProcess::execute(u"localedef"_s, {u"-i"_s, u"de_DE"_s, u"-f"_s, u"UTF-8"_s,
                                               folder.filePath(u"de_DE.UTF-8"_s)});
        return status == 0 || status == 1;
    }();
    Q_UNUSED(compiled);
    return folder;
}

// The C library's locale set to German for as long as it lives.
class GermanCLocale {
public:
    GermanCLocale()
        : m_path("LOCPATH", germanLocaleFolder().path().toUtf8())
        , m_active(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {}
    ~GermanCLocale() { std::setlocale(LC_ALL, "C"); }

    // Whether printf now writes a decimal comma.
    bool isActive() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 4.2);
        return m_active && QByteArray(text) == "4,2";
    }

private:
    Orv::Testing::ScopedEnvironmentVariable m_path;
    bool m_active = false;
};

} // namespace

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
