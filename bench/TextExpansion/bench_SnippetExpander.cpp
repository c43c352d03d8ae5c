// SPDX-License-Identifier: GPL-3.0-or-later
// Typed triggers per key: 10,000 key presses, as a recorder delivers them,
// through the snippet expander with 500 snippets whose triggers are 2 to 64
// characters long. Beside it the floor: the same presses appended to a
// buffer of the last 64 units alone. Reports the mean, the 95th percentile
// and the maximum per key in microseconds.

#include "Core/Storage/JsonFileStore.h"
#include "FixedSeedRandom.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeKeyTap.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int keyCount = 10'000;
constexpr int snippetCount = 500;
// 54 single-unit characters, used both for triggers and for plain typing. The semicolon every
// trigger starts with is among them, so loose keys can also look like the start of a trigger.
const QString letters = u"abcdefghijklmnopqrstuvwxyz ;:.,-éüABCDEFGHIJ0123456789"_s;

// The presses: mostly letters, now and then Return, Tab or Delete, and a
// trigger typed whole every 200 keys.
std::vector<Orv::KeyTapPress> recordedStream(const QList<Orv::Snippet>& snippets) {
    Orv::Bench::FixedSeedRandom random;
    std::vector<Orv::KeyTapPress> presses;
    while (presses.size() < size_t(keyCount)) {
        // Triggers start at index 199, 399 and so on. A trigger of 2 to 64 characters moves the
        // size to at most 263, short of the next start, so two never follow each other directly.
        if (presses.size() % 200 == 199) {
            for (const QChar character : snippets[int(random.below(snippetCount))].trigger)
                presses.push_back({0, false, QString(character)});
            continue;
        }
        // Rolls 0 to 2 give key 36 and 3 to 5 key 51, both without characters; the other 94 in 100
        // give one random character.
        const std::uint32_t roll = random.below(100);
        if (roll < 3)
            presses.push_back({36, false, {}});
        else if (roll < 6)
            presses.push_back({51, false, {}});
        else
            presses.push_back(
                {0, false, QString(letters.at(qsizetype(random.below(quint32(letters.size())))))});
    }
    // The last trigger starts at index 9,999, so only its first character stays.
    presses.resize(keyCount);
    return presses;
}

// The file must exist before the store opens it, so that the store starts with no snippets of its
// own. A failed or short write ends the program.
QString emptySnippetsFile(const QTemporaryDir& folder) {
    const QString path = folder.filePath(u"snippets.json"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("[]") != 2)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void fill(Orv::SnippetStore& store) {
    Orv::Bench::FixedSeedRandom random;
    for (int i = 0; i < snippetCount; ++i) {
        // The length counts the leading semicolon: a draw of 0 gives 2, a draw of 62 gives 64.
        const qsizetype length = 2 + qsizetype(random.below(63));
        QString trigger = u";"_s;
        while (trigger.size() < length)
            trigger += letters.at(qsizetype(random.below(quint32(letters.size()))));
        store.add({QUuid::createUuid(), u"Snippet "_s + QString::number(i), trigger,
                   u"Body of snippet "_s + QString::number(i)});
    }
}

// Takes its own copy because it sorts. The samples must not be empty.
void report(benchmark::State& state, std::vector<double> microseconds) {
    double total = 0;
    for (const double each : microseconds)
        total += each;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["mean_us"] = total / double(microseconds.size());
    // With 10,000 samples this is index 9,500 of the sorted times.
    state.counters["p95_us"] = microseconds[size_t(0.95 * double(microseconds.size()))];
    state.counters["max_us"] = microseconds.back();
}

void timeKeys(benchmark::State& state, const std::vector<Orv::KeyTapPress>& presses,
              const std::function<void(const Orv::KeyTapPress&)>& handle) {
    std::vector<double> microseconds;
    for (auto _ : state) {
        // Each iteration starts over, so the counters describe the last pass alone.
        microseconds.clear();
        for (const Orv::KeyTapPress& press : presses) {
            // A new timer per press keeps the loop and the storing of the sample out of the
            // figure; the call through `handle` is in it.
            QElapsedTimer timer;
            timer.start();
            handle(press);
            microseconds.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
    }
    report(state, std::move(microseconds));
}

// Member order matters: the folder comes before the store whose file it holds, and the expander
// comes last, after the services it is given, and is destroyed first.
struct Expander {
    QTemporaryDir folder;
    Orv::SnippetStore store{emptySnippetsFile(folder)};
    // Expansions wait on this clock, which never moves: only matching is timed.
    Orv::FakeClock clock;
    Orv::FakeClipboard clipboard;
    Orv::FakePasteKeystroke keystroke;
    Orv::FakeKeyTap tap;
    Orv::PlaceholderExpander placeholders{clipboard, clock};
    Orv::SnippetExpander expander{
        Orv::SnippetExpander::Services{tap, store, placeholders, clipboard, keystroke, clock}};
    Expander() { fill(store); }
    // Pending store writes finish while the folder still exists.
    ~Expander() { Orv::JsonFileStore::flushAllAndWait(); }
};

void BM_SnippetExpander(benchmark::State& state) {
    Expander fixture;
    const auto presses = recordedStream(fixture.store.snippets());
    // Filling the store and building the stream are done by now, so neither is timed.
    fixture.expander.start();
    timeKeys(state, presses, [&](const Orv::KeyTapPress& press) { fixture.tap.press(press); });
    // The expansions the matches started run to their end before the fixture goes.
    for (const auto wait :
         {Orv::SnippetExpander::typingSettleDelay, Orv::SnippetExpander::restoreTimeout}) {
        // Time moves first, so that the events it makes due can run in the next line.
        fixture.clock.advance(wait);
        QCoreApplication::processEvents();
    }
}

void BM_BufferFloor(benchmark::State& state) {
    // This expander is never started; the fixture only supplies triggers for the stream.
    Expander fixture;
    const auto presses = recordedStream(fixture.store.snippets());
    QString buffer;
    timeKeys(state, presses, [&](const Orv::KeyTapPress& press) {
        buffer += press.characters;
        // A press adds at most one unit, so at most one is dropped from the front.
        if (buffer.size() > Orv::SnippetExpander::bufferLimit)
            buffer.remove(0, buffer.size() - Orv::SnippetExpander::bufferLimit);
    });
    benchmark::DoNotOptimize(buffer);
}

} // namespace

BENCHMARK(BM_SnippetExpander)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BufferFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // `processEvents` in the expander benchmark needs an application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
