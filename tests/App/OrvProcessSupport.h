// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests that run the real `orv` program share.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <functional>

namespace Orv::Testing {

/// The environment `orv` runs in: neither of the machine's buses (it looks
/// into the secret store and NetworkManager at start), drawn in software as
/// every view test is (the GL drivers' own leaks at exit would fail the
/// sanitizer's check of Orv), and, when `home` is given, that home with the
/// XDG folders at their defaults below it.
inline QProcessEnvironment orvProcessEnvironment(const QString& home = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    if (!home.isEmpty()) {
        environment.insert(QStringLiteral("HOME"), home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
    }
    return environment;
}

/// The JSON object in the file at `path`; empty when there is none.
inline QJsonObject readJsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// Whether process `pid` has a window on the display, mapped and viewable
/// when `visibleOnly`.
inline bool hasWindow(qint64 pid, bool visibleOnly) {
    QStringList arguments{QStringLiteral("search")};
    if (visibleOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--pid") << QString::number(pid);
    QProcess search;
    search.start(QStringLiteral("xdotool"), arguments);
    return search.waitForFinished() && search.exitCode() == 0 &&
           !search.readAllStandardOutput().trimmed().isEmpty();
}

/// Whether a window of process `pid` is mapped and viewable on the display.
inline bool hasVisibleWindow(qint64 pid) {
    return hasWindow(pid, true);
}

/// Whether a window of process `pid` has the keyboard.
inline bool hasKeyboard(qint64 pid) {
    QProcess focus;
    focus.start(QStringLiteral("xdotool"),
                {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowpid")});
    return focus.waitForFinished() && focus.exitCode() == 0 &&
           focus.readAllStandardOutput().trimmed() == QByteArray::number(pid);
}

/// Waits until the program `pid` has made its (hidden) panel, which it does
/// just before it binds its hot keys, then runs `press` (a hot key) until a
/// window of `pid` shows. A press before the key is held reaches nobody.
/// The waits are long: a sanitized build starts slowly on a busy machine.
inline bool pressUntilVisible(const std::function<void()>& press, qint64 pid) {
    if (!QTest::qWaitFor([pid] { return hasWindow(pid, false); }, 90000))
        return false;
    for (int attempt = 0; attempt < 5; ++attempt) {
        press();
        if (QTest::qWaitFor([pid] { return hasVisibleWindow(pid); }, 10000))
            return true;
    }
    return false;
}

/// Kills `process` when it is still running as the guard ends (a failed test).
struct ProcessReaper {
    QProcess& process;
    ~ProcessReaper() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace Orv::Testing
