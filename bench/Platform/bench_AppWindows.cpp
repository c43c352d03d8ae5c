// SPDX-License-Identifier: GPL-3.0-or-later
// The window list of an X display (Xvfb with openbox) with 50 windows of
// this process: reading the snapshot, and a window's rename until the
// snapshot shows it (median and 95th percentile in milliseconds, counters),
// beside one bare property read on the benchmark's own connection as the
// floor of any round trip.
#include "Platform/linux/ProcProcessReader.h"
#include "Platform/linux/X11RunningApps.h"
#include "Platform/linux/XcbReply.h"

#include <QCoreApplication>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

using namespace Orv;

namespace {

// Both the number of windows made and the number `Fixture::ready` waits for, so the two stay in
// step when it changes.
constexpr int windowCount = 50;
constexpr int renames = 500;

// Nearest-rank pick from a sorted copy; the caller's samples keep their order. With 500 samples,
// 0.5 gives index 250 and 0.95 gives 474 (474.55 cut down). `samples` must not be empty, because
// `size() - 1` would wrap around.
double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(fraction * double(samples.size() - 1) + 0.5);
    return samples[std::min(index, samples.size() - 1)];
}

// Waits for the server's answer. The `false` asks the server to create the atom if it is not there
// yet, so `XCB_ATOM_NONE` comes back only when there was no reply.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = xcbReplyOrNone(c, xcb_intern_atom(c, false, quint16(qstrlen(name)), name),
                                      &xcb_intern_atom_reply);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// 50 mapped windows that name this process as their owner.
class Windows {
public:
    Windows()
        : m_connection(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        m_netName = atom(m_connection, "_NET_WM_NAME");
        m_utf8 = atom(m_connection, "UTF8_STRING");
        const xcb_atom_t pidAtom = atom(m_connection, "_NET_WM_PID");
        const quint32 pid = quint32(::getpid());
        for (int i = 0; i < windowCount; ++i) {
            const xcb_window_t window = xcb_generate_id(m_connection);
            xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, qint16(10 * i),
                              qint16(10 * i), 200, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                              screen->root_visual, 0, nullptr);
            // Owner and title are set before the window is mapped. The server handles one
            // connection's requests in order, so a client that reacts to the mapping can already
            // read both.
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, pidAtom,
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
            rename(window, "window " + std::to_string(i));
            xcb_map_window(m_connection, window);
            m_windows.push_back(window);
        }
        // `rename` flushes, but the last window's map request comes after the last `rename` and
        // could otherwise stay in the output buffer, leaving that window unmapped.
        xcb_flush(m_connection);
    }
    // The server destroys a client's windows when its connection closes, so they need no destroy
    // requests of their own.
    ~Windows() { xcb_disconnect(m_connection); }

    void rename(xcb_window_t window, const std::string& title) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, m_netName, m_utf8, 8,
                            quint32(title.size()), title.data());
        // Sends the request at once without waiting for an answer; left in the buffer, the change
        // would not reach the server while the caller spins.
        xcb_flush(m_connection);
    }
    // One property read, answered.
    void readOnce() {
        // Waiting for the reply is what makes this a full round trip; its content is dropped. The
        // length 1024 counts 32-bit units, so up to 4096 bytes.
        xcbReplyOrNone(
            m_connection,
            xcb_get_property(m_connection, false, m_windows.front(), m_netName, m_utf8, 0, 1024),
            &xcb_get_property_reply);
    }
    const std::vector<xcb_window_t>& windows() const { return m_windows; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netName = 0;
    xcb_atom_t m_utf8 = 0;
    std::vector<xcb_window_t> m_windows;
};

// Spins until `done` holds; false after 5 s.
template <typename Done>
bool spinUntil(Done done) {
    // There is no sleep between checks, as one would add its own length to the measured times. The
    // deadline is looked at only after `done` has failed, so `done` runs at least once.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
    }
    return true;
}

// Member order matters: `list` is built from `reader`, after the windows have been requested, and
// is destroyed before both.
struct Fixture {
    ProcProcessReader reader;
    Windows windows;
    X11RunningApps list{reader};

    bool ready() {
        // At least, not exactly, since the display may hold windows of other programs too.
        return spinUntil([&] { return list.windows().size() >= windowCount; });
    }
};

void BM_Windows(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.ready()) {
        state.SkipWithError("the windows were never listed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.list.windows());
}

void BM_RenameToSnapshot(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.ready()) {
        state.SkipWithError("the windows were never listed");
        return;
    }
    const xcb_window_t target = fixture.windows.windows().at(windowCount / 2);
    // A snapshot without the target counts as not shown yet, so the wait goes on.
    const auto titleShown = [&](const QString& title) {
        for (const AppWindow& window : fixture.list.windows()) {
            if (window.id == target)
                return window.title == title;
        }
        return false;
    };
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        // Each round has a new title ("renamed 1", "renamed 2"), so a snapshot still holding the
        // previous one cannot end the wait early.
        const std::string title = "renamed " + std::to_string(++round);
        const QString expected = QString::fromStdString(title);
        const auto start = std::chrono::steady_clock::now();
        fixture.windows.rename(target, title);
        if (!spinUntil([&] { return titleShown(expected); })) {
            state.SkipWithError("the rename never showed");
            break;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // Manual time is given in seconds, while the samples behind the counters are in
        // milliseconds.
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1000);
    }
    // Empty when the very first rename timed out, which `percentile` cannot take.
    if (!samples.empty()) {
        state.counters["median_ms"] = percentile(samples, 0.5);
        state.counters["p95_ms"] = percentile(samples, 0.95);
    }
}

void BM_PropertyRoundTripFloor(benchmark::State& state) {
    // No `X11RunningApps` is made here, so its work does not weigh on the floor.
    Windows windows;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        windows.readOnce();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1000);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
}

} // namespace

BENCHMARK(BM_Windows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameToSnapshot)->UseManualTime()->Iterations(renames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertyRoundTripFloor)
    ->UseManualTime()
    ->Iterations(renames)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_AppWindows needs an X display (Xvfb with openbox)\n");
        return 1;
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
