// SPDX-License-Identifier: GPL-3.0-or-later
// A typed snippet trigger expanded by the whole `orv` program in a real
// xterm, on the X display in DISPLAY (Xvfb with openbox). `orv` runs with an
// empty home whose settings turn snippet expansion on (its default snippets
// hold ";sig" → "Best,\nVek"); the xterm runs `cat` into a file without line
// editing, so each byte the terminal sends lands in the file at once. Keys
// are typed through XTest, as a keyboard would:
//   expansion: from the press of the trigger's last key to the body in the
//     file (the trigger deleted with BackSpace, the body pasted);
//   floor_key: from the press of one key to its byte in the file, the
//     terminal's own echo of a typed key;
//   floor_typed_body: from the first key of the body typed directly (nine
//     keys, Shift and Return included, as fast as XTest takes them) to the
//     whole body in the file, what the user would otherwise type.
// The three take turns, so a change in the machine's load falls on all
// alike; counters give the median and the 95th percentile in milliseconds.
//
// Then plain typing: 2,000 letters typed into the terminal as fast as XTest
// takes them, to the last one in the file, with `orv` expanding (/2), with
// `orv` running but not expanding (/1) and with no `orv` (/0, the floor),
// three rounds each. `orv_cpu_us_per_key_event` is the CPU time all of
// `orv`'s threads spent per key event (a press or a release) meanwhile, from
// /proc/PID/stat; `orv_gui_wakeups_per_key_event` how often its main thread
// went to sleep and woke meanwhile (its voluntary context switches, from
// /proc/PID/status), which plain typing should leave near zero.
// ORV_BENCH_PROGRAM names another `orv` to measure in place of the one built
// beside this benchmark (an older build, to compare).
#include "Platform/linux/X11KeyboardLayout.h"
#include "ScratchHomeProcess.h"
#include "X11TestClient.h"
#include "XtermCat.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace Orv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr QByteArrayView expansionOnLine = "orv: snippet expansion is on";
constexpr QByteArrayView hotkeysReadyLine = "orv: listening for hot keys";
constexpr QByteArrayView body = "Best,\nVek";
constexpr auto patience = std::chrono::seconds(10);

double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// `orv` in an empty home that keeps its files out of the user's folders,
// off the machine's buses, with the onboarding done and snippet expansion on
// or off.
class ExpandingOrv {
public:
    explicit ExpandingOrv(bool expanding = true)
        : m_expanding(expanding)
        , m_orv(orvProgram(), {},
                expanding ? R"({"onboardingCompleted": true, "snippetExpansionEnabled": true})"
                          : R"({"onboardingCompleted": true, "snippetExpansionEnabled": false})") {}

    /// The CPU time `orv` has used so far, all its threads (ended ones
    /// too), in nanoseconds; clock-tick grain.
    qint64 cpuNanoseconds() const {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_orv.process().processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        // The fields after the command's closing parenthesis: utime and stime
        // are the 12th and 13th.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
        return ticks * (1'000'000'000 / ::sysconf(_SC_CLK_TCK));
    }

    /// How often `orv`'s main thread went to sleep so far (its voluntary
    /// context switches): each sleep ends in a wake-up.
    qint64 mainThreadSleeps() const {
        QFile status(QStringLiteral("/proc/%1/status").arg(m_orv.process().processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
        return 0;
    }

    /// Whether `orv` says it expands typed triggers (or, when not expanding,
    /// that it listens for its hot keys) within 60 s, and then its start-up
    /// work has settled: its CPU time stays the same for half a second.
    bool waitUntilReady() {
        const QByteArrayView readyLine = m_expanding ? expansionOnLine : hotkeysReadyLine;
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        QByteArray errors;
        while (!errors.contains(readyLine)) {
            QProcess& orv = m_orv.process();
            if (Clock::now() > deadline || orv.state() == QProcess::NotRunning)
                return false;
            orv.waitForReadyRead(10);
            errors += orv.readAllStandardError();
        }
        settledCpuNanoseconds(std::chrono::milliseconds(500));
        return true;
    }

    /// `cpuNanoseconds` once it stayed the same for `quiet` (at most 10 s):
    /// the keys typed so far are handled, which may end after the terminal
    /// showed them.
    qint64 settledCpuNanoseconds(std::chrono::milliseconds quiet) const {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        qint64 now = cpuNanoseconds();
        for (qint64 before = -1; before != now && Clock::now() < deadline;) {
            before = now;
            QThread::msleep(quiet.count());
            now = cpuNanoseconds();
        }
        return now;
    }

private:
    static QString orvProgram() {
        const QString program = qEnvironmentVariable("ORV_BENCH_PROGRAM");
        return program.isEmpty() ? QStringLiteral(ORV_EXECUTABLE) : program;
    }

    bool m_expanding;
    Orv::Bench::ScratchHomeProcess m_orv;
};

// Milliseconds from `start` until the terminal's file holds `expected` after
// its first `before` bytes; none within the patience. Polled often: the
// figure is a few milliseconds.
std::optional<double> waitForWritten(const Testing::XtermCat& terminal, qsizetype before,
                                     QByteArrayView expected, Clock::time_point start) {
    const auto deadline = start + patience;
    while (Clock::now() < deadline) {
        const QByteArray written = terminal.written();
        if (written.size() > before && written.endsWith(expected))
            return millisecondsSince(start);
        QThread::usleep(200);
    }
    return std::nullopt;
}

// Types `xkbName`, with Shift held when `shifted`.
void typeKey(Testing::X11TestClient& user, const char* xkbName, bool shifted = false) {
    if (shifted)
        user.key("LFSH", true);
    user.type(xkbName);
    if (shifted)
        user.key("LFSH", false);
}

// Milliseconds from typing "x" to its byte in the terminal's file; none
// within the patience.
std::optional<double> keyEchoed(Testing::XtermCat& terminal, Testing::X11TestClient& user) {
    const qsizetype before = terminal.written().size();
    const Clock::time_point start = Clock::now();
    typeKey(user, "AB02"); // x
    return waitForWritten(terminal, before, "x", start);
}

// Starts `terminal` and waits until it has the keyboard (a typed key
// reaches its file); false, with the benchmark's error, when `cat` never ran.
bool startFocusedTerminal(Testing::XtermCat& terminal, Testing::X11TestClient& user,
                          benchmark::State& state) {
    if (!terminal.start(Testing::XtermCat::Input::Immediate)) {
        state.SkipWithError("the xterm never started cat");
        return false;
    }
    for (int attempt = 0; attempt < 20 && !keyEchoed(terminal, user); ++attempt) {
    }
    return true;
}

void reportPercentiles(benchmark::State& state, const char* name,
                       const std::vector<double>& samples) {
    state.counters[std::string(name) + "_median_ms"] = percentile(samples, 0.5);
    state.counters[std::string(name) + "_p95_ms"] = percentile(samples, 0.95);
}

void BM_SnippetExpansionInXterm(benchmark::State& state) {
    // A key held while the machine is loaded would repeat in the terminal.
    QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")});
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    ExpandingOrv orv;
    if (!orv.waitUntilReady()) {
        state.SkipWithError("orv never said snippet expansion is on");
        return;
    }
    Testing::XtermCat terminal;
    if (!startFocusedTerminal(terminal, user, state))
        return;
    std::vector<double> expansions;
    std::vector<double> keyFloor;
    std::vector<double> bodyFloor;
    for (auto _ : state) {
        // Return empties what the expander has seen typed.
        typeKey(user, "RTRN");
        const std::optional<double> key = keyEchoed(terminal, user);

        typeKey(user, "RTRN");
        typeKey(user, "AC10"); // ;
        typeKey(user, "AC02"); // s
        typeKey(user, "AD08"); // i
        qsizetype before = terminal.written().size();
        Clock::time_point start = Clock::now();
        typeKey(user, "AC05"); // g
        const std::optional<double> expansion = waitForWritten(terminal, before, body, start);
        // The expander puts the user's clipboard back once the terminal has
        // fetched the text, and the BackSpaces it sent are long handled.
        QThread::msleep(300);

        typeKey(user, "RTRN");
        before = terminal.written().size();
        start = Clock::now();
        typeKey(user, "AB05", true);                                      // B
        for (const char* name : {"AD03", "AC02", "AD05", "AB08", "RTRN"}) // est,↵
            typeKey(user, name);
        typeKey(user, "AB04", true); // V
        typeKey(user, "AD03");       // e
        typeKey(user, "AC08");       // k
        const std::optional<double> typed = waitForWritten(terminal, before, body, start);
        if (!key || !expansion || !typed) {
            state.SkipWithError("a key or the expanded text never reached the terminal");
            return;
        }
        state.SetIterationTime(*expansion / 1000);
        expansions.push_back(*expansion);
        keyFloor.push_back(*key);
        bodyFloor.push_back(*typed);
    }
    reportPercentiles(state, "expansion", expansions);
    reportPercentiles(state, "floor_key", keyFloor);
    reportPercentiles(state, "floor_typed_body", bodyFloor);
}

void BM_TypingInXterm(benchmark::State& state) {
    constexpr int letterCount = 2000;
    QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("off")});
    X11KeyboardLayout layout;
    Testing::X11TestClient user(layout);
    std::optional<ExpandingOrv> orv;
    if (state.range(0) != 0) {
        orv.emplace(state.range(0) == 2);
        if (!orv->waitUntilReady()) {
            state.SkipWithError("orv never said it was ready");
            return;
        }
    }
    Testing::XtermCat terminal;
    if (!startFocusedTerminal(terminal, user, state))
        return;
    // Letters that start no trigger: "a" to "l" on the home and top rows.
    static constexpr std::array keys = {"AC01", "AB05", "AB03", "AC03", "AD03", "AC04",
                                        "AC05", "AC06", "AD08", "AC07", "AC08", "AC09"};
    QByteArray expected;
    for (int i = 0; i < letterCount; ++i)
        expected += char('a' + i % int(keys.size()));
    std::vector<double> rounds;
    double cpuMicroseconds = 0;
    qint64 mainThreadSleeps = 0;
    for (auto _ : state) {
        typeKey(user, "RTRN");
        const qsizetype before = terminal.written().size();
        const qint64 cpuBefore =
            orv ? orv->settledCpuNanoseconds(std::chrono::milliseconds(100)) : 0;
        const qint64 sleepsBefore = orv ? orv->mainThreadSleeps() : 0;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < letterCount; ++i)
            typeKey(user, keys[std::size_t(i) % keys.size()]);
        const std::optional<double> typed = waitForWritten(terminal, before, expected, start);
        if (!typed) {
            state.SkipWithError("the typed letters never reached the terminal");
            return;
        }
        if (orv) {
            cpuMicroseconds +=
                double(orv->settledCpuNanoseconds(std::chrono::milliseconds(100)) - cpuBefore) /
                1000;
            mainThreadSleeps += orv->mainThreadSleeps() - sleepsBefore;
        }
        state.SetIterationTime(*typed / 1000);
        rounds.push_back(*typed);
    }
    reportPercentiles(state, "typed", rounds);
    const double keyEvents = double(rounds.size()) * 2.0 * letterCount;
    state.counters["orv_cpu_us_per_key_event"] = cpuMicroseconds / keyEvents;
    state.counters["orv_gui_wakeups_per_key_event"] = double(mainThreadSleeps) / keyEvents;
}

} // namespace

BENCHMARK(BM_SnippetExpansionInXterm)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(30);
BENCHMARK(BM_TypingInXterm)
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_SnippetInXterm needs an X display (Xvfb with openbox)\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
