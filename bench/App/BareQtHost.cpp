// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the whole-program benchmarks: the least a Qt program does
// before it could take a key, a QGuiApplication on the X display. Writes
// "ready" on standard error once it exists (as `orv` writes its ready line),
// then ends; with "--stay" it stays in its event loop until it is killed (the
// floor of bench/App/orv-memory.sh).
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    std::fputs("ready\n", stderr);
    std::fflush(stderr);
    if (app.arguments().contains(QLatin1String("--stay")))
        return QGuiApplication::exec();
    return 0;
}
