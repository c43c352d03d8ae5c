// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For x11 tests that paste into a real terminal.

#include "X11TestClient.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace Orv::Testing {

/// A real xterm (UTF-8, the default class "xterm"/"XTerm") running `cat`
/// into a file: whatever reaches the terminal as typed or pasted text lands
/// in the file, once the line ends while the terminal edits lines (BackSpace
/// erases), at once otherwise. Its window takes the keyboard as the window
/// manager maps it.
class XtermCat {
public:
    enum class Input { EditedLines, Immediate };

    ~XtermCat() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    /// Starts the terminal; true once `cat` has opened the file (the shell
    /// makes it just before it runs `cat`, after setting the input mode).
    bool start(Input input) {
        if (!m_folder.isValid())
            return false;
        const QString script = input == Input::Immediate
                                   ? QStringLiteral("stty -icanon && exec cat > \"$0\"")
                                   : QStringLiteral("exec cat > \"$0\"");
        m_process.start(QStringLiteral("xterm"),
                        {QStringLiteral("-u8"), QStringLiteral("-geometry"),
                         QStringLiteral("60x10+40+40"), QStringLiteral("-e"), QStringLiteral("sh"),
                         QStringLiteral("-c"), script, path()});
        return QTest::qWaitFor([&] { return QFile::exists(path()); }, 20'000);
    }

    /// What `cat` wrote so far.
    QByteArray written() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
    }

    /// Ends the line and the input with Return and Ctrl+D typed by `user`,
    /// waits until the terminal is gone, and answers what `cat` wrote.
    QByteArray finish(X11TestClient& user) {
        user.type("RTRN");
        user.key("LCTL", true);
        user.type("AC03"); // D
        user.key("LCTL", false);
        if (!QTest::qWaitFor([&] { return m_process.state() == QProcess::NotRunning; }, 20'000))
            return "(the terminal did not end)";
        return written();
    }

private:
    QString path() const { return m_folder.filePath(QStringLiteral("typed")); }

    QTemporaryDir m_folder;
    QProcess m_process;
};

} // namespace Orv::Testing
