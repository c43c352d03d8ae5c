// SPDX-License-Identifier: GPL-3.0-or-later
// The reminders' root search as a 200-character "remind me to …" text is
// typed, one character at a time, as the launcher asks it on each keystroke
// (trigger phrase, date detection, title clean-up and the rows), beside the
// clean-up's two regular expressions alone over the same texts (the floor)
// and the date detector alone. Each reports its median and 95th percentile
// per keystroke.
#include "../PublishFigures.h"
#include "Core/Search/SearchQuery.h"
#include "PersonalInfo/Reminders/DateDetector.h"
#include "PersonalInfo/Reminders/Launcher/ReminderParsing.h"
#include "PersonalInfo/Reminders/Launcher/RemindersProvider.h"
#include "PersonalInfo/Reminders/RemindersService.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeReminderStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Three texts of 200 characters, their dates at the end, in the middle and
// nowhere.
QStringList typedTexts() {
    const QString filler =
        u"call the plumber about the leaking kitchen tap and ask whether the part for the "
        u"old boiler has arrived, then book a visit for the whole flat and pay the deposit "
        u"online before the weekend rush begins again"_s;
    const auto sized = [](QString text) {
        text.truncate(200);
        return text;
    };
    return {sized(u"remind me to "_s + filler.left(160) + u" tomorrow at 5:30 pm"_s),
            sized(u"remind me to "_s + filler.left(80) + u" el lunes a las 10 "_s + filler),
            sized(u"remind me to "_s + filler + filler)};
}

// Times `step` on every beginning of every text, in milliseconds.
void perKeystroke(benchmark::State& state, const std::function<void(const QString&)>& step) {
    const QStringList texts = typedTexts();
    std::vector<double> times;
    for (auto _ : state) {
        for (const QString& text : texts) {
            for (qsizetype length = 1; length <= text.size(); ++length) {
                const QString typed = text.left(length);
                QElapsedTimer timer;
                timer.start();
                step(typed);
                times.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
        }
    }
    state.counters["p50_ms"] = Orv::Bench::percentile(times, 0.5);
    state.counters["p95_ms"] = Orv::Bench::percentile(times, 0.95);
}

void BM_RootSearchKeystroke(benchmark::State& state) {
    Orv::FakeClock clock(QDateTime(QDate(2026, 3, 26), QTime(10, 0), Qt::UTC));
    Orv::FakeReminderStore store;
    Orv::RemindersProvider provider(std::make_shared<Orv::RemindersService>(store, clock), clock,
                                    Orv::DateFormatter::styles(),
                                    QTimeZone(QByteArrayLiteral("Europe/Madrid")));
    perKeystroke(state, [&](const QString& typed) {
        benchmark::DoNotOptimize(QCoro::waitFor(provider.search(Orv::SearchQuery(typed))));
    });
}

void BM_CleanUpFloorKeystroke(benchmark::State& state) {
    perKeystroke(state, [](const QString& typed) {
        benchmark::DoNotOptimize(Orv::cleanReminderTitle(typed));
    });
}

void BM_DateDetectorKeystroke(benchmark::State& state) {
    Orv::FakeClock clock(QDateTime(QDate(2026, 3, 26), QTime(10, 0), Qt::UTC));
    const Orv::DateDetector detector(clock, QTimeZone(QByteArrayLiteral("Europe/Madrid")));
    perKeystroke(state,
                 [&](const QString& typed) { benchmark::DoNotOptimize(detector.matches(typed)); });
}

} // namespace

BENCHMARK(BM_RootSearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanUpFloorKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateDetectorKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
