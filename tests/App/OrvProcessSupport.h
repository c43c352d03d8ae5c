// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests that run the real `orv` program share.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <cstdio>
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

/// The windows of process `pid` on the display, only those mapped and
/// viewable when `visibleOnly`.
inline QList<quint32> windowsOf(qint64 pid, bool visibleOnly) {
    QStringList arguments{QStringLiteral("search")};
    if (visibleOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--pid") << QString::number(pid);
    QProcess search;
    search.start(QStringLiteral("xdotool"), arguments);
    QList<quint32> windows;
    if (!search.waitForFinished() || search.exitCode() != 0)
        return windows;
    for (const QByteArray& line : search.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const quint32 window = line.trimmed().toUInt(&ok);
        if (ok)
            windows.append(window);
    }
    return windows;
}

/// Whether process `pid` has a window on the display, mapped and viewable
/// when `visibleOnly`.
inline bool hasWindow(qint64 pid, bool visibleOnly) {
    return !windowsOf(pid, visibleOnly).isEmpty();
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

/// What `orv` writes on standard error, read as it comes and passed on to
/// the test's own standard error, so a failed run still shows it.
class ErrorOutput {
public:
    explicit ErrorOutput(QProcess& process)
        : m_process(process) {}

    /// Everything written so far.
    const QByteArray& read() {
        const QByteArray more = m_process.readAllStandardError();
        if (!more.isEmpty()) {
            std::fwrite(more.constData(), 1, size_t(more.size()), stderr);
            m_text += more;
        }
        return m_text;
    }

    /// Waits until `line` (without its line feed) has been written whole.
    bool waitForLine(QByteArrayView line, int timeout) {
        const QByteArray whole = line.toByteArray() + '\n';
        return QTest::qWaitFor([&] { return read().contains(whole); }, timeout);
    }

private:
    QProcess& m_process;
    QByteArray m_text;
};

/// The line `orv` logs once it holds its hot keys (as `AppDelegate` words it).
inline constexpr QByteArrayView hotkeysReadyLine = "orv: listening for hot keys";

/// Waits until `orv` says it holds its hot keys, then runs `press` (a hot
/// key) once and waits until one of its windows shows. A press before the
/// key is held would reach nobody, and a second one would hide the panel
/// again. The waits are long: a sanitized build starts slowly on a busy
/// machine.
inline bool pressWhenHeld(const std::function<void()>& press, QProcess& orv, ErrorOutput& errors) {
    if (!errors.waitForLine(hotkeysReadyLine, 90000))
        return false;
    press();
    return QTest::qWaitFor([&] { return hasVisibleWindow(orv.processId()); }, 60000);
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
