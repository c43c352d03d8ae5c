// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests that run the real `orv` program share.

#include "Xdotool.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QPointF>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/prctl.h>

namespace Orv::Testing {

/// Whether a started `orv` finds its first-run onboarding still to do.
enum class Onboarding {
    /// Done already: the tests of anything else meet the launcher, not the
    /// onboarding window.
    Done,
    /// Still to do: the window shows at start.
    FirstRun,
};

/// Marks the first-run onboarding done in the settings `orv` reads under
/// `environment`: "onboardingCompleted" is added to the "settings.json" of
/// its data folder, which is made when missing; a file that says so already
/// is left alone. False when it cannot be.
inline bool markOnboardingDone(const QProcessEnvironment& environment) {
    QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (dataHome.isEmpty())
        dataHome = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    const QString folder = dataHome + QStringLiteral("/orv");
    QFile file(folder + QStringLiteral("/settings.json"));
    QJsonObject settings;
    if (file.open(QIODevice::ReadOnly))
        settings = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (settings.value(QStringLiteral("onboardingCompleted")).toBool())
        return true;
    settings.insert(QStringLiteral("onboardingCompleted"), true);
    return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(QJsonDocument(settings).toJson()) > 0;
}

/// The environment `orv` runs in: neither of the machine's buses (it looks
/// into the secret store and NetworkManager at start), file search as on a
/// machine whose plocate database finds nothing, drawn in software as
/// every view test is (the GL drivers' own leaks at exit would fail the
/// sanitizer's check of Orv), and, when `home` is given, that home with the
/// XDG folders at their defaults below it. Unless `onboarding` says
/// otherwise, the settings there say the onboarding is done (added to a
/// settings file the test wrote before).
inline QProcessEnvironment orvProcessEnvironment(const QString& home = {},
                                                 Onboarding onboarding = Onboarding::Done) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("disabled:"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // A machine without plocate's database would add its notice row to every
    // search; this one names a database that finds nothing, as before.
    environment.insert(QStringLiteral("LOCATE_PATH"), QStringLiteral("/dev/null"));
    if (!home.isEmpty()) {
        environment.insert(QStringLiteral("HOME"), home);
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
    }
    if (onboarding == Onboarding::Done && !markOnboardingDone(environment))
        qWarning("cannot mark the onboarding done for orv");
    return environment;
}

/// What `program` run with `arguments` wrote on standard output; empty when
/// it failed or did not end within 10 s.
inline QByteArray toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

/// Turns the display's key repeat on or off. A tool starved between a key's
/// press and its release (a loaded machine) would otherwise hold the key
/// long enough for the server to repeat it, into whatever window has the
/// keyboard by then. False when it cannot be.
inline bool setKeyRepeat(bool on) {
    return QProcess::execute(
               QStringLiteral("xset"),
               {QStringLiteral("r"), on ? QStringLiteral("on") : QStringLiteral("off")}) == 0;
}

/// Types `text` into the window that has the keyboard, through XTest.
inline void typeText(const QString& text) {
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

/// Presses and releases `key` ("Return", "ctrl+shift+c") through XTest.
inline void pressKey(const QString& key) {
    xdotool({QStringLiteral("key"), key});
}

/// The text the CLIPBOARD holds.
inline QByteArray clipboardText() {
    return toolOutput(QStringLiteral("xclip"), {QStringLiteral("-selection"),
                                                QStringLiteral("clipboard"), QStringLiteral("-o")});
}

/// An X selection ("clipboard", "primary") held by `xclip` with a text for
/// as long as this lives.
class SelectionOwner {
public:
    SelectionOwner(const QString& selection, const QString& text)
        : m_selection(selection)
        , m_text(text.toUtf8()) {
        m_xclip.start(QStringLiteral("xclip"),
                      {QStringLiteral("-selection"), selection, QStringLiteral("-quiet")});
        if (m_xclip.waitForStarted()) {
            m_xclip.write(m_text);
            m_xclip.closeWriteChannel();
        }
    }
    ~SelectionOwner() {
        m_xclip.kill();
        m_xclip.waitForFinished();
    }
    SelectionOwner(const SelectionOwner&) = delete;
    SelectionOwner& operator=(const SelectionOwner&) = delete;

    /// Waits until the server gives the text to whoever asks.
    bool owns() {
        return QTest::qWaitFor(
            [this] {
                return toolOutput(QStringLiteral("xclip"), {QStringLiteral("-selection"),
                                                            m_selection, QStringLiteral("-o")}) ==
                       m_text;
            },
            30000);
    }

private:
    QString m_selection;
    QByteArray m_text;
    QProcess m_xclip;
};

/// The JSON object in the file at `path`; empty when there is none.
inline QJsonObject readJsonObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// `window`'s frame on the screen, in root coordinates; empty when unknown.
inline QRect windowFrame(quint32 window) {
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    if (!info.waitForFinished() || info.exitCode() != 0)
        return {};
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const auto number = [&text](const char* label) {
        const QRegularExpression pattern(
            QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(label)));
        return pattern.match(text).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

/// The windows of process `pid` on the display; when `visibleOnly`, only
/// those mapped and viewable that lie on the screen (orv keeps a focus
/// overlay mapped above and left of the origin, where nothing of it shows).
inline QList<quint32> windowsOf(qint64 pid, bool visibleOnly) {
    QStringList arguments{QStringLiteral("search")};
    if (visibleOnly)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--pid") << QString::number(pid);
    QList<quint32> windows;
    QByteArray found;
    // xdotool walks every window of the display and dies of an X error when
    // one goes away under it (another client quitting), exiting as it does
    // when nothing matched: that answer says nothing, so it searches again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        QProcess search;
        search.start(QStringLiteral("xdotool"), arguments);
        if (!search.waitForFinished())
            return windows;
        if (search.exitCode() == 0) {
            found = search.readAllStandardOutput();
            break;
        }
        if (!search.readAllStandardError().contains("X Error"))
            return windows;
    }
    for (const QByteArray& line : found.split('\n')) {
        bool ok = false;
        const quint32 window = line.trimmed().toUInt(&ok);
        if (ok)
            windows.append(window);
    }
    if (visibleOnly) {
        const QRect screens(0, 0, 1 << 20, 1 << 20);
        windows.removeIf(
            [&screens](quint32 window) { return !windowFrame(window).intersects(screens); });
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

/// Which window has the keyboard, for a failure message: its id, process
/// and name as xdotool reports them, or what xdotool said instead.
inline QByteArray keyboardOwner() {
    QProcess focus;
    focus.setProcessChannelMode(QProcess::MergedChannels);
    focus.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("w=$(xdotool getwindowfocus) && echo \"window $w of pid "
                                "$(xdotool getwindowpid $w 2>/dev/null) named "
                                "$(xdotool getwindowname $w 2>/dev/null)\"")});
    if (!focus.waitForFinished())
        return "unknown (xdotool did not answer)";
    return "the keyboard is with " + focus.readAll().trimmed();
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

/// The visible window of process `pid` as wide as the launcher panel (680),
/// as xdotool names it; 0 when there is none.
inline quint32 launcherWindow(qint64 pid) {
    for (const quint32 window : windowsOf(pid, true)) {
        if (windowFrame(window).width() == 680)
            return window;
    }
    return 0;
}

/// How much of `window`'s height its shape keeps, from the top: the height
/// the launcher panel draws. 0 when the window has no shape or is gone.
inline int shapedHeight(quint32 window) {
    if (window == 0)
        return 0;
    QProcess info;
    info.start(QStringLiteral("xwininfo"),
               {QStringLiteral("-shape"), QStringLiteral("-id"), QString::number(window)});
    if (!info.waitForFinished() || info.exitCode() != 0)
        return 0;
    static const QRegularExpression extents(QStringLiteral("shape extents:\\s+(\\d+)x(\\d+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return extents.match(QString::fromUtf8(info.readAllStandardOutput())).captured(2).toInt();
}

/// A place on the settings panel, the one row of the launcher's Settings
/// mode: a tab of its sidebar (0 General … 6 Permissions), or a point of the
/// pane shown, from the pane's top-left corner.
struct SettingsPanelSpot {
    int tab = -1;
    QPointF inPane;

    /// Tab `index`, right of its title (the whole tab takes the click).
    static SettingsPanelSpot sidebarTab(int index) { return {index, {}}; }
    /// `point` of the pane.
    static SettingsPanelSpot pane(QPointF point) { return {-1, point}; }
    /// The switch of the Extensions pane's row `row` (0 Files … 11 Quicklinks),
    /// in a pane `paneWidth` wide. The pane's texts have fixed line heights
    /// and its summary takes two lines at the panel's width.
    static SettingsPanelSpot extensionSwitch(int row, qreal paneWidth = 460) {
        const qreal listTop = 18 + 12 + 2 * 14 + 12;
        return pane({paneWidth - 12 - 4 - 16, listTop + row * (41 + 2) + 41.0 / 2});
    }
    /// The recorder of the Hotkeys pane's row `row` (0 Open Launcher, 1 Toggle
    /// Focus, 2 Open Claude), near its trailing edge, in a pane `paneWidth`
    /// wide while no row shows a note. The rows are 56 high in a box 4 below
    /// the section's 12-point header and 6 apart from it, 1-point dividers
    /// between them; the recorder ends 16 before a 20-wide reset button, and
    /// the box's 12-point padding and the scroll bar's 12 are at the right.
    static SettingsPanelSpot hotkeyRecorder(int row, qreal paneWidth = 460) {
        const qreal rowTop = 12 + 6 + 4 + row * (56 + 1);
        return pane({paneWidth - 12 - 12 - 20 - 16 - 12, rowTop + 56.0 / 2});
    }
    /// The General pane's swatch `index` (0 System … 5 Sand): sections 18
    /// apart, each a 12-point header 6 above its block; Setup's row is 36
    /// high, Launcher's two rows 46 with a divider; the theme block has 8 of
    /// padding, a 14-point line and 8 more above the swatches, 52 wide and 10
    /// apart, each a 26-point circle on top.
    static SettingsPanelSpot themeSwatch(int index) {
        const qreal launcherTop = 12 + 6 + 36 + 18;
        const qreal themeTop = launcherTop + 12 + 6 + 46 + 1 + 46 + 18;
        return pane({index * (52 + 10) + 26.0, themeTop + 12 + 6 + 8 + 14 + 8 + 13});
    }
    /// The General pane's "Open at login" switch (32 wide) at the trailing
    /// edge of its row, in a pane `paneWidth` wide.
    static SettingsPanelSpot loginSwitch(qreal paneWidth = 460) {
        const qreal rowTop = 12 + 6 + 36 + 18 + 12 + 6;
        return pane({paneWidth - 12 - 16, rowTop + 46.0 / 2});
    }
    /// The Commands pane's filter field, 28 high at the pane's top.
    static SettingsPanelSpot commandsFilter() { return pane({100, 14}); }
    /// The middle of the alias field (140 wide) of the Commands pane's shown
    /// row `row`, in a pane `paneWidth` wide. The list's box starts 12 below
    /// the filter field with 4 of padding; rows are 46 high with 1-point
    /// dividers; the field ends 12 before the 16-wide place of the clear
    /// button, inside the box's 12-point padding and the scroll bar's 12.
    static SettingsPanelSpot commandAliasField(int row, qreal paneWidth = 460) {
        const qreal rowTop = 28 + 12 + 4 + row * (46 + 1);
        return pane({paneWidth - 12 - 12 - 16 - 12 - 140.0 / 2, rowTop + 46.0 / 2});
    }
};

/// Where `spot` of the settings panel lies on the screen, for a launcher
/// window whose frame is `panelWindow` (root coordinates) showing the
/// Settings mode. The panel row sits under the 62-point search bar and the
/// list's divider, inset 8 left and right and 6 from the top; its sidebar is
/// 168 wide with tabs 28 high, 2 apart, from 12 down; the pane is inset 18
/// left and right and 14 from the top.
inline QPoint settingsPanelPoint(const QRect& panelWindow, const SettingsPanelSpot& spot) {
    const QPointF row(8, 62 + 1 + 6);
    const QPointF inRow = spot.tab >= 0 ? QPointF(8 + 152 - 20, 12 + spot.tab * (28 + 2) + 14)
                                        : QPointF(168 + 18, 14) + spot.inPane;
    return panelWindow.topLeft() + (row + inRow).toPoint();
}

/// Where the onboarding done step's login switch lies on the screen, for an
/// onboarding window whose client area is `window` (root coordinates). The
/// step's column starts 56 below the top and 44 in; its symbol (48), title
/// (36), note (two lines of 17) and hot-key card (two 56-high rows, a divider
/// and 4 of padding above and below) are 22 apart, then the 480-wide login
/// card, centred, with the 32-wide switch at its trailing edge inside 14 of
/// padding, centred on the 32-high label 12 below the card's top.
inline QPoint onboardingLoginSwitchPoint(const QRect& window) {
    const qreal cardTop = 56 + 48 + 22 + 36 + 22 + 34 + 22 + (4 + 56 + 1 + 56 + 1 + 56 + 4) + 22;
    const qreal cardLeft = 44 + (720 - 2 * 44 - 480) / 2.0;
    return window.topLeft() + QPointF(cardLeft + 480 - 14 - 16, cardTop + 12 + 16).toPoint();
}

/// Kills `process` when it is still running as the guard ends (a failed
/// test), and, made before the process starts, when the test itself is
/// killed (ctest's time limit): a left-over `orv` would hold the hot keys of
/// the display and fail every later test on it.
struct ProcessReaper {
    QProcess& process;
    explicit ProcessReaper(QProcess& guarded)
        : process(guarded) {
        guarded.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }
    ProcessReaper(const ProcessReaper&) = delete;
    ProcessReaper& operator=(const ProcessReaper&) = delete;
    ~ProcessReaper() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace Orv::Testing
