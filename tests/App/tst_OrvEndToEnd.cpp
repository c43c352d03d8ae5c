// SPDX-License-Identifier: GPL-3.0-or-later
// The real `orv` on the X display, used as a person would: the launcher hot
// key, a sum copied with Return, Escape, an application found by name and
// started, the next meeting joined from a calendar in the home, a reminder
// added there from typed text, the focus hot key centring the window worked
// in, focus mode tuned from the launcher's Focus mode, the layout commands
// moving it, also to the other of two monitors, a window found by its title
// and raised, copies made in other programs reaching the history, an older
// copy pasted from the Clipboard mode into a text field, SIGTERM with every
// store written, the launcher window showing the window under it below its
// card as the card's height changes,
// and a first start walked through the onboarding window, its login switch
// clicked.

#include "ClipboardOwnerProcess.h"
#include "Core/Settings/SettingsRecord.h"
#include "DesktopFiles.h"
#include "OrvProcessSupport.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopLaunchCommand.h"
#include "Platform/Freedesktop/DesktopLocale.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "ShownLauncher.h"
#include "SplitMonitors.h"
#include "StoreFiles.h"
#include "X11TestClient.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <vector>

using namespace Orv;

namespace {

constexpr KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space
// How long a settings pane must look the same to count as drawn.
constexpr qint64 paneSettleTime = 300;

using Orv::Testing::clipboardText;
using Orv::Testing::pressKey;
using Orv::Testing::typeText;
const auto run = Orv::Testing::toolOutput;

// Presses `key` `count` times, one after the other.
void pressKeyRepeatedly(const QString& key, int count) {
    Orv::Testing::xdotool({QStringLiteral("key"), QStringLiteral("--repeat"),
                           QString::number(count), QStringLiteral("--delay"), QStringLiteral("10"),
                           key});
}

// Copies `bytes` as `target` with xclip, which stays to serve them until
// another program copies, and waits until it owns the clipboard.
bool copyWithXclip(const char* target, const QByteArray& bytes) {
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                 QString::fromLatin1(target), QStringLiteral("-i")});
    if (!xclip.waitForStarted())
        return false;
    xclip.write(bytes);
    xclip.closeWriteChannel();
    // xclip leaves a child behind that owns the selection, and then exits.
    if (!xclip.waitForFinished(10000) || xclip.exitCode() != 0)
        return false;
    return QTest::qWaitFor(
        [&] {
            return run(QStringLiteral("xclip"),
                       {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                        QStringLiteral("-t"), QString::fromLatin1(target), QStringLiteral("-o")}) ==
                   bytes;
        },
        10000);
}

// Installs one application in `applications`: "Zeppelin Notes", a program
// that writes down how it was started to the file `launched`, with
// `arguments` after it.
bool installRecorder(const QString& applications, const QString& launched,
                     const QByteArray& arguments) {
    const QString recorder = qEnvironmentVariable("ORV_SOURCE_DIR") +
                             QStringLiteral("/tests/fixtures/orv-record-launch");
    const QByteArray exec = recorder.toUtf8() + " " + launched.toUtf8() + arguments;
    return !Orv::Testing::writeTextFile(applications,
                                        QStringLiteral("applications/zeppelin-notes.desktop"),
                                        Orv::Testing::applicationEntry("Zeppelin Notes", exec))
                .isEmpty();
}

// `orv` as each case runs it: its output passed on, its standard error read
// as it comes, and killed when a case fails before ending it.
struct RunningOrv {
    QProcess process;
    Orv::Testing::ErrorOutput errors{process};
    const Orv::Testing::ProcessReaper reaper{process};

    bool start(const QProcessEnvironment& environment) {
        process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(ORV_EXECUTABLE), {});
        return process.waitForStarted();
    }
};

// Shows the launcher of `orv` with its hot key, pressed by `user` once `orv`
// says it holds it, and waits until typing reaches it.
bool showPanel(Orv::Testing::X11TestClient& user, RunningOrv& orv) {
    if (!Orv::Testing::pressWhenHeld([&] { user.press(launcherDefault); }, orv.process,
                                     orv.errors)) {
        qWarning("no window of orv became visible after the hot key");
        return false;
    }
    if (!QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(orv.process.processId()); },
                         30000)) {
        qWarning("the panel is shown, but %s", Orv::Testing::keyboardOwner().constData());
        return false;
    }
    return true;
}

// The height of the panel `pid` draws: its window is shaped to it.
int panelHeight(qint64 pid) {
    return Orv::Testing::shapedHeight(Orv::Testing::launcherWindow(pid));
}

// Waits until the panel of `pid` draws `height` points.
bool waitForHeight(qint64 pid, int height) {
    return QTest::qWaitFor([&] { return panelHeight(pid) == height; }, 30000);
}

// The frame of `window` as the window manager draws it: the client with
// its `_NET_FRAME_EXTENTS` (left, right, top, bottom); empty when unknown.
QRect decoratedFrame(quint32 window) {
    const QByteArray line =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_FRAME_EXTENTS")});
    const QList<QByteArray> values = line.mid(line.indexOf('=') + 1).trimmed().split(',');
    const QRect client = Orv::Testing::windowFrame(window);
    if (values.size() != 4 || client.isEmpty())
        return {};
    return client.adjusted(-values[0].trimmed().toInt(), -values[2].trimmed().toInt(),
                           values[1].trimmed().toInt(), values[3].trimmed().toInt());
}

// The focus settings `orv` has written to `settingsFile`.
QJsonObject storedFocus(const QString& settingsFile) {
    return Orv::Testing::readJsonObject(settingsFile).value(QStringLiteral("focus")).toObject();
}

// Below the search bar a query shows either its rows (and the footer) or the
// one status row, "Searching…" or "No results", 42 high; only rows make the
// panel taller than the bar and that row.
constexpr int statusRowHeight = 42;

// Waits for rows under the bar, so Return finds a row; with `below`, for a
// panel lower than that too.
bool waitForRows(qint64 pid, int searchBarHeight, int below = std::numeric_limits<int>::max()) {
    const auto shown = [&] {
        const int height = panelHeight(pid);
        return height > searchBarHeight + statusRowHeight && height < below;
    };
    if (QTest::qWaitFor(shown, 30000))
        return true;
    // The bar alone means the typing was lost; the bar and the status row,
    // that the search never answered.
    qWarning("the panel is %d high, the search bar %d", panelHeight(pid), searchBarHeight);
    return false;
}

// Waits for one row alone under the bar: what a query whose whole text
// matches a single row shows. Rows of a shorter part of it, shown while the
// last keys are on their way, are many, so a key pressed then finds the
// row meant.
bool waitForLoneRow(qint64 pid, int searchBarHeight) {
    return waitForRows(pid, searchBarHeight, searchBarHeight + 150);
}

// `orv` in a fresh home without applications, with a stand-in `gio` first on
// its PATH that writes each command line it is given to a file (what Orv
// opens, without opening it), its launcher shown by the hot key: how the
// cases that open links start. What the case needs goes into `home` first.
struct OpenerSession {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString record = root.filePath(QStringLiteral("gio-record"));
    RunningOrv running;
    X11KeyboardLayout layout;
    std::optional<Orv::Testing::X11TestClient> user;
    int searchBarHeight = 0;
    // Whether the stand-in `gio` fails after writing down its command line,
    // as the real one does for a scheme no application handles.
    bool openerFails = false;
    // Whether file search finds no plocate database, as on a machine where
    // `updatedb` never ran (else it is given one that finds nothing).
    bool withoutFileIndex = false;
    // orv's QT_LOGGING_RULES, when given.
    QString loggingRules;

    bool start() {
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString gio =
            Orv::Testing::writeTextFile(bin, QStringLiteral("gio"),
                                        "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + record.toUtf8() +
                                            "'\n" + (openerFails ? "exit 1\n" : ""));
        if (gio.isEmpty() ||
            !QFile::setPermissions(gio, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        // No applications, so no row but the case's own answers.
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        environment.insert(QStringLiteral("PATH"),
                           bin + u':' + environment.value(QStringLiteral("PATH")));
        if (withoutFileIndex)
            environment.remove(QStringLiteral("LOCATE_PATH"));
        if (!loggingRules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        if (!running.start(environment))
            return false;
        user.emplace(layout);
        if (!showPanel(*user, running))
            return false;
        searchBarHeight = panelHeight(pid());
        return true;
    }
    qint64 pid() const { return running.process.processId(); }
    // The command lines `gio` was given so far, one a line.
    QByteArray opened() const { return Orv::Testing::readFileBytes(record); }
    // Ends `orv` as a session would; true when it quit cleanly.
    bool quit() {
        ::kill(pid_t(pid()), SIGTERM);
        return running.process.waitForFinished(90000) && running.process.exitCode() == 0;
    }
};

// How the launcher card's height changes in
// `nothingOfThePanelWindowShowsBelowTheCard`.
enum class CardChange {
    // A long list of the root, narrowed to a few rows, then a mode entered.
    ListNarrowedAndModeEntered,
    // The settings shown over a one-row list, and left again.
    SettingsAndBack,
    // Focus mode's tall rows entered from its one root row, and left again.
    FocusModeRows,
    // The theme changed to dark in the settings and back to light, each
    // time back to the list.
    ThemeLightAndDark,
};

} // namespace

Q_DECLARE_METATYPE(CardChange)

namespace {

// `orv` in a fresh home without applications (none answers "settings"
// before its row), its launcher shown by the hot key: how the settings and
// Focus mode cases start. Places on the settings panel are found from the launcher window's
// frame.
struct SettingsSession {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString settingsFile = home + QStringLiteral("/.local/share/orv/settings.json");
    RunningOrv running;
    X11KeyboardLayout layout;
    Orv::Testing::X11TestClient user{layout};
    quint32 window = 0;
    QRect frame;

    bool start() {
        if (!root.isValid() || !QDir().mkpath(home))
            return false;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        if (!running.start(environment) || !showPanel(user, running))
            return false;
        if (!QTest::qWaitFor([&] { return (window = Orv::Testing::launcherWindow(pid())); }, 30000))
            return false;
        frame = Orv::Testing::windowFrame(window);
        return !frame.isEmpty();
    }
    qint64 pid() const { return running.process.processId(); }
    // Whether the panel draws 380 points of settings under the search bar.
    bool showsSettings() const { return Orv::Testing::shapedHeight(window) >= 62 + 380; }
    QPoint point(const Orv::Testing::SettingsPanelSpot& spot) const {
        return Orv::Testing::settingsPanelPoint(frame, spot);
    }
    // Whether the sidebar draws tab `index` as the chosen one: the spot right
    // of its title, where no text draws, shows the chosen tab's highlight
    // rather than the sidebar's material, which the places of two more tabs
    // below the last one show alike.
    bool showsChosenTab(int index) {
        using Spot = Orv::Testing::SettingsPanelSpot;
        const auto pixel = [&](int tab) {
            return user.pixels(QRect(point(Spot::sidebarTab(tab)), QSize(1, 1)));
        };
        const QByteArray material = pixel(7);
        return !material.isEmpty() && pixel(8) == material && pixel(index) != material;
    }
    // Clicks sidebar tab `index` until the sidebar shows it chosen, then waits
    // until its pane is drawn. The pane changing is no proof of the click:
    // the first pane may still be drawing when the settings show.
    bool openTab(int index) {
        const QRect paneArea(point(Orv::Testing::SettingsPanelSpot::pane({})), QSize(460, 352));
        // A click that comes before the sidebar takes clicks (a starved orv
        // draws the panel before it handles input) is lost: click the same
        // tab again until the sidebar shows it chosen.
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
            user.click(point(Orv::Testing::SettingsPanelSpot::sidebarTab(index)));
            chosen = QTest::qWaitFor([&] { return showsChosenTab(index); }, 15000);
        }
        if (!chosen) {
            qWarning("the sidebar did not show tab %d chosen after three clicks", index);
            return false;
        }
        // The first change can be a pane half drawn: wait until the server
        // shows the same pane for a while, so a click lands on its controls.
        QByteArray shown;
        QElapsedTimer unchanged;
        return QTest::qWaitFor(
            [&] {
                const QByteArray now = user.pixels(paneArea);
                if (now != shown || !unchanged.isValid()) {
                    shown = now;
                    unchanged.start();
                    return false;
                }
                return unchanged.elapsed() >= paneSettleTime;
            },
            30000);
    }
    // The mean of the colour channels the server shows in `rect` (0 to 255),
    // -1 when it cannot tell.
    int meanLightness(const QRect& rect) {
        const QByteArray pixels = user.pixels(rect);
        qint64 sum = 0;
        qint64 channels = 0;
        // 32 bits a pixel, its fourth byte unused.
        for (qsizetype index = 0; index < pixels.size(); ++index) {
            if (index % 4 != 3) {
                sum += uchar(pixels[index]);
                ++channels;
            }
        }
        return channels ? int(sum / channels) : -1;
    }
    // SIGTERM, and whether `orv` then ended well (what it said last shown).
    bool quit() {
        ::kill(pid_t(pid()), SIGTERM);
        const bool finished = running.process.waitForFinished(90000);
        running.errors.read();
        return finished && running.process.exitStatus() == QProcess::NormalExit &&
               running.process.exitCode() == 0;
    }
};

// `orv` in a fresh home without applications (so no application row comes
// first), listening for its hot keys, beside a focused
// `tests/fixtures/orv-text-target` that writes its text to `typed`: how the
// paste cases start.
struct PasteTargetSession {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString typed = root.filePath(QStringLiteral("typed.txt"));
    RunningOrv running;
    QProcess target;
    const Orv::Testing::ProcessReaper targetReaper{target};

    // `loggingRules`, when given, are orv's QT_LOGGING_RULES; `settings`,
    // when given, its "settings.json".
    bool start(const QString& loggingRules = {}, const QByteArray& settings = {}) {
        if (!root.isValid() || !QDir().mkpath(home))
            return false;
        if (!settings.isEmpty() &&
            Orv::Testing::writeTextFile(home, QStringLiteral(".local/share/orv/settings.json"),
                                        settings)
                .isEmpty())
            return false;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        if (!loggingRules.isEmpty())
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), loggingRules);
        if (!running.start(environment) ||
            !running.errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000))
            return false;
        target.setProcessChannelMode(QProcess::ForwardedChannels);
        target.start(QStringLiteral(ORV_TEXT_TARGET_PATH), {typed});
        return target.waitForStarted() &&
               QTest::qWaitFor(
                   [&] {
                       return Orv::Testing::hasKeyboard(target.processId()) && QFile::exists(typed);
                   },
                   30000);
    }
    qint64 pid() const { return running.process.processId(); }
    QByteArray typedText() const { return Orv::Testing::readFileBytes(typed); }
    // Waits until the field holds `expected`; says what it holds and who has
    // the keyboard when it never does, and passes on what orv wrote since.
    bool waitForTyped(const QByteArray& expected) {
        if (QTest::qWaitFor([&] { return typedText() == expected; }, 30000))
            return true;
        running.errors.read();
        qWarning("the field holds \"%s\"; %s", typedText().constData(),
                 Orv::Testing::keyboardOwner().constData());
        return false;
    }
};

// Whether the window manager stacks client `upper` above client `lower`
// (`_NET_CLIENT_LIST_STACKING` lists them bottom to top).
bool isAbove(quint32 upper, quint32 lower) {
    const QByteArray line =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QList<quint32> order;
    for (const QByteArray& value : line.mid(line.indexOf('#') + 1).split(','))
        order.append(value.trimmed().toUInt(nullptr, 0));
    const qsizetype upperAt = order.indexOf(upper);
    const qsizetype lowerAt = order.indexOf(lower);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

// The window the window manager names active, 0 for none.
quint32 activeWindow() {
    const QByteArray line = run(QStringLiteral("xprop"),
                                {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    return line.mid(line.indexOf('#') + 1).trimmed().toUInt(nullptr, 0);
}

// The steps `window` sizes itself by (a terminal's character cell), from
// its WM_NORMAL_HINTS; 1 × 1 when it gives none.
QSize sizeIncrement(quint32 window) {
    static const QRegularExpression increment(QStringLiteral("resize increment: (\\d+) by (\\d+)"));
    const QRegularExpressionMatch match = increment.match(QString::fromUtf8(
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_NORMAL_HINTS")})));
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt())
                            : QSize(1, 1);
}

// Whether `frame` is `asked` as nearly as a window sizing itself in steps
// of `increment` can be: its corner where asked, each side less than a
// step off.
bool nearlyFrame(const QRect& frame, const QRect& asked, QSize increment) {
    return std::abs(frame.x() - asked.x()) <= 1 && std::abs(frame.y() - asked.y()) <= 1 &&
           std::abs(frame.width() - asked.width()) < std::max(2, increment.width()) &&
           std::abs(frame.height() - asked.height()) < std::max(2, increment.height());
}

// Whether every pixel of `area` of the screen is `colour`.
bool screenShows(const QRect& area, const QColor& colour) {
    if (area.isEmpty())
        return false;
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    if (shown.size() != area.size())
        return false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != colour.rgb())
                return false;
        }
    }
    return true;
}

// The toast's capsule as the screen shows it within `area`: the bounding
// box of the largest connected patch of its fill, the launcher's accent
// blue, at least as high as its 12-pixel text; empty when none shows. Other
// patches of that blue are left out: a row's blue symbol tile has an edge
// of it, and that joined with the capsule would be neither the toast's
// width nor centred.
QRect toastCapsule(const QRect& area) {
    const QColor accent(0, 122, 255);
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const int width = shown.width();
    const int height = shown.height();
    const auto isFill = [&](int x, int y) { return shown.pixel(x, y) == accent.rgb(); };
    std::vector<bool> seen(std::size_t(width) * std::size_t(height), false);
    const auto visit = [&](int x, int y) {
        const std::size_t at = std::size_t(y) * std::size_t(width) + std::size_t(x);
        if (seen[at])
            return false;
        seen[at] = true;
        return true;
    };
    QRect largest;
    qsizetype largestPixels = 0;
    std::vector<QPoint> pending;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!isFill(x, y) || !visit(x, y))
                continue;
            QRect patch;
            qsizetype pixels = 0;
            pending.assign(1, QPoint(x, y));
            while (!pending.empty()) {
                const QPoint at = pending.back();
                pending.pop_back();
                patch |= QRect(at, QSize(1, 1));
                ++pixels;
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = at + step;
                    if (next.x() >= 0 && next.y() >= 0 && next.x() < width && next.y() < height &&
                        isFill(next.x(), next.y()) && visit(next.x(), next.y()))
                        pending.push_back(next);
                }
            }
            if (patch.height() >= 12 && pixels > largestPixels) {
                largestPixels = pixels;
                largest = patch;
            }
        }
    }
    return largest.isEmpty() ? QRect() : largest.translated(area.topLeft());
}

// How wide the toast's capsule is for `text`: its 13-point symbol, 7 apart
// from the text at 12 pixels, medium weight, and 14 of padding each side.
int toastWidth(const QString& text) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return 13 + 7 + int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 28;
}

// Waits until the panel of `orv`, shown at `panel` (root pixels), draws a
// toast as wide as `text` makes it, centred under its rows; says what it
// saw when none comes. The toast stays 1.1 s.
bool waitForToast(qint64 orv, const QRect& panel, const QString& text) {
    const int expected = toastWidth(text);
    QRect seen;
    const auto shown = [&] {
        if (!Orv::Testing::hasVisibleWindow(orv))
            return false;
        seen = toastCapsule(panel);
        // The fill's own edge is blended with the border: a pixel or two in.
        return std::abs(seen.width() - expected) <= 4 && seen.height() >= 16 &&
               std::abs(seen.center().x() - panel.center().x()) <= 2;
    };
    if (QTest::qWaitFor(shown, 30000))
        return true;
    qWarning("no toast %d wide on the panel; the accent blue covers (%d, %d, %d × %d)", expected,
             seen.x(), seen.y(), seen.width(), seen.height());
    return false;
}

// Writes into the calendars of `home` a meeting begun `startedMinutesAgo`,
// ending in an hour, held at `link`.
bool writeMeeting(const QString& home, const QByteArray& uid, const QByteArray& summary,
                  int startedMinutesAgo, const QByteArray& link, bool cancelled = false) {
    const QString stamp = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QByteArray event =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orv tests//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
        "@example.org\r\nSUMMARY:" + summary + "\r\n" +
        (cancelled ? QByteArray("STATUS:CANCELLED\r\n") : QByteArray()) +
        "DTSTART:" + now.addSecs(-startedMinutesAgo * 60).toString(stamp).toLatin1() +
        "\r\nDTEND:" + now.addSecs(60 * 60).toString(stamp).toLatin1() + "\r\nLOCATION:" + link +
        "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    return !Orv::Testing::writeTextFile(
                home, QStringLiteral(".calendars/work/%1.ics").arg(QString::fromLatin1(uid)), event)
                .isEmpty();
}

// "Standup", begun ten minutes ago and held at https://zoom.us/j/123.
bool writeRunningMeeting(const QString& home) {
    return writeMeeting(home, "standup", "Standup", 10, "https://zoom.us/j/123");
}

// Writes into the contacts of `home` the card of "Ana Pérez", with her
// e-mail address ana@example.org.
bool writeContactAna(const QString& home) {
    return !Orv::Testing::writeTextFile(home, QStringLiteral(".contacts/friends/ana.vcf"),
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ana-1\r\n"
                                        "FN:Ana P\xc3\xa9rez\r\nN:P\xc3\xa9rez;Ana;;;\r\n"
                                        "EMAIL:ana@example.org\r\nEND:VCARD\r\n")
                .isEmpty();
}

// Writes into the stores of `home` the quicklink "GitHub", keyword "gh",
// which searches GitHub for the text typed after it. (Its slashes are
// escaped: moc would read two of them in a row as a comment's start.)
bool writeQuicklinkGitHub(const QString& home) {
    return !Orv::Testing::writeTextFile(
                home, QStringLiteral(".local/share/orv/quicklinks.json"),
                R"([{"icon": "link", "id": "0F0E0D0C-0B0A-4908-8706-050403020100", "keyword": "gh",
                     "name": "GitHub", "urlTemplate": "https:\/\/github.com\/search?q={argument}"}])")
                .isEmpty();
}

// `orv` in a fresh home without applications, beside a test window the
// user works in, made with `windowArguments` and active: how the window
// cases start.
struct WorkedInSession {
    QTemporaryDir root;
    RunningOrv running;
    QProcess worked;
    const Orv::Testing::ProcessReaper workedReaper{worked};
    X11KeyboardLayout layout;
    Orv::Testing::X11TestClient user{layout};
    quint32 window = 0;
    int searchBarHeight = 0;

    bool start(const QStringList& windowArguments) {
        if (!startOrv())
            return false;
        worked.start(QStringLiteral(ORV_TEST_WINDOW_PATH),
                     QStringList{QStringLiteral("worked-in"), QStringLiteral("WorkedIn")} +
                         windowArguments);
        if (!QTest::qWaitFor([&] { return worked.canReadLine(); }, 30000))
            return false;
        window = worked.readLine().trimmed().split(' ').first().toUInt();
        return activateWorkedIn();
    }
    // The window worked in is an xterm at `geometry` (in character cells),
    // its text area `background`, running `cat` (no prompt, only a caret).
    // An xterm takes only sizes of whole cells, so no frame asked of it is
    // met exactly.
    bool startXterm(const QString& geometry, const QColor& background) {
        if (!startOrv())
            return false;
        const QString title = QStringLiteral("orv-worked-in-xterm");
        worked.start(QStringLiteral("xterm"),
                     {QStringLiteral("-T"), title, QStringLiteral("-bg"),
                      background.name(QColor::HexRgb), QStringLiteral("-fg"),
                      QStringLiteral("white"), QStringLiteral("-geometry"), geometry,
                      QStringLiteral("-e"), QStringLiteral("cat")});
        if (!worked.waitForStarted())
            return false;
        if (!QTest::qWaitFor(
                [&] {
                    const QList<QByteArray> found =
                        run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--name"), u'^' + title + u'$'})
                            .trimmed()
                            .split('\n');
                    window = found.constFirst().toUInt();
                    return window != 0;
                },
                30000))
            return false;
        return activateWorkedIn();
    }
    bool startOrv() {
        const QString home = root.filePath(QStringLiteral("home"));
        if (!root.isValid() ||
            Orv::Testing::writeTextFile(home, QStringLiteral(".local/share/orv/settings.json"),
                                        R"({"onboardingCompleted": true})")
                .isEmpty())
            return false;
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        return running.start(environment);
    }
    bool activateWorkedIn() {
        return window != 0 &&
               Orv::Testing::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                      QString::number(window)});
    }
    qint64 pid() const { return running.process.processId(); }
    // Runs `query`'s first row from the launcher and waits for the panel to
    // go. A shown panel keeps the last query: it is emptied first.
    bool runFromLauncher(const QString& query) {
        // Which step failed, for a run that does.
        const auto failed = [](const char* step) {
            qWarning("running from the launcher: %s", step);
            return false;
        };
        if (!showPanel(user, running))
            return failed("the panel did not take the keyboard");
        if (searchBarHeight == 0)
            searchBarHeight = panelHeight(pid());
        pressKey(QStringLiteral("ctrl+a"));
        pressKey(QStringLiteral("BackSpace"));
        if (!waitForHeight(pid(), searchBarHeight))
            return failed("the last query stayed");
        typeText(query);
        if (!waitForRows(pid(), searchBarHeight))
            return failed("no rows");
        pressKey(QStringLiteral("Return"));
        if (!QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid()); }, 30000))
            return failed("the panel stayed");
        return true;
    }
    // Runs `query`'s first row, which gives the keyboard back to the window
    // worked in: it has the keyboard and the window manager names it active
    // (the next hot key is judged against that), and no window of orv's is
    // mapped.
    bool runOnWorkedIn(const QString& query) {
        return runFromLauncher(query) &&
               QTest::qWaitFor(
                   [&] {
                       return Orv::Testing::hasKeyboard(worked.processId()) &&
                              activeWindow() == window && !Orv::Testing::hasVisibleWindow(pid());
                   },
                   30000);
    }
    // SIGTERM, and whether `orv` then ended well.
    bool quit() {
        ::kill(pid_t(pid()), SIGTERM);
        return running.process.waitForFinished(90000) &&
               running.process.exitStatus() == QProcess::NormalExit &&
               running.process.exitCode() == 0;
    }
};

// A first start of `orv` in an empty home, up to its onboarding window
// shown with the keyboard: how the onboarding cases start.
struct FirstRunSession {
    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("home"));
    QString settingsFile = home + QStringLiteral("/.local/share/orv/settings.json");
    QProcessEnvironment environment;
    X11KeyboardLayout layout;
    Orv::Testing::X11TestClient user{layout};
    RunningOrv running;
    quint32 window = 0;

    bool start() {
        if (!root.isValid() || !QDir().mkpath(home))
            return false;
        environment = Orv::Testing::orvProcessEnvironment(home, Orv::Testing::Onboarding::FirstRun);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        if (!running.start(environment))
            return false;
        return QTest::qWaitFor(
            [&] {
                const QList<quint32> shown = Orv::Testing::windowsOf(pid(), true);
                window = shown.size() == 1 ? shown.first() : 0;
                return window != 0 && Orv::Testing::hasKeyboard(pid());
            },
            90000);
    }
    qint64 pid() const { return running.process.processId(); }
    // The Boolean `name` of the settings `orv` wrote.
    bool setting(const char* name) const {
        return Orv::Testing::readJsonObject(settingsFile).value(QLatin1String(name)).toBool();
    }
    // The onboarding window went and the launcher panel has the keyboard.
    bool finishedToThePanel() {
        return QTest::qWaitFor(
                   [&] { return !Orv::Testing::windowsOf(pid(), true).contains(window); }, 30000) &&
               QTest::qWaitFor([&] { return Orv::Testing::launcherWindow(pid()) != 0; }, 30000) &&
               QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(pid()); }, 30000);
    }
    // Hides the panel, as a person leaves it, then SIGTERM; whether `orv`
    // ended well. (A panel left up at SIGTERM leaks its placeholder hint's
    // sleeping task.)
    bool quit() {
        pressKey(QStringLiteral("Escape"));
        if (!QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid()); }, 30000))
            return false;
        ::kill(pid_t(pid()), SIGTERM);
        const bool finished = running.process.waitForFinished(90000);
        running.errors.read();
        return finished && running.process.exitStatus() == QProcess::NormalExit &&
               running.process.exitCode() == 0;
    }
};

} // namespace

class OrvEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
        // Each key the cases press is one key, however late its release.
        QVERIFY(Orv::Testing::setKeyRepeat(false));
    }

    void cleanupTestCase() { QVERIFY(Orv::Testing::setKeyRepeat(true)); }

    // A first start in an empty home shows the onboarding window, titled
    // "Welcome to Orv" with 720 × 580 content, with the keyboard. Return four
    // times walks through its steps and finishes: the window goes, the
    // launcher has the keyboard and "settings.json" says onboarding is done.
    // A second start shows no window until the hot key.
    void aFirstStartWalksThroughOnboarding() {
        FirstRunSession session;
        QVERIFY(session.start());
        QCOMPARE(run(QStringLiteral("xdotool"),
                     {QStringLiteral("getwindowname"), QString::number(session.window)})
                     .trimmed(),
                 QByteArray("Welcome to Orv"));
        QCOMPARE(Orv::Testing::windowFrame(session.window).size(), QSize(720, 580));
        QVERIFY(!session.setting("onboardingCompleted"));

        for (int press = 0; press < 4; ++press)
            pressKey(QStringLiteral("Return"));
        QVERIFY(session.finishedToThePanel());
        QTRY_VERIFY_WITH_TIMEOUT(session.setting("onboardingCompleted"), 30000);
        QVERIFY(session.quit());

        RunningOrv again;
        QVERIFY(again.start(session.environment));
        QVERIFY(again.errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));
        // The onboarding window would have been asked for before the hot key
        // is read: once the panel is up, it is the only window shown.
        QVERIFY(showPanel(session.user, again));
        const qint64 pid = again.process.processId();
        QVERIFY(Orv::Testing::launcherWindow(pid) != 0);
        QCOMPARE(Orv::Testing::windowsOf(pid, true).size(), 1);
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(again.process.waitForFinished(90000));
        again.errors.read();
        QCOMPARE(again.process.exitCode(), 0);
    }

    // Over the onboarding window of a first start, which only hides when
    // closed, SIGTERM and Ctrl+Q still end orv, with its stores written.
    void quitsOverTheOnboardingWindow_data() {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("SIGTERM") << true;
        QTest::newRow("Ctrl+Q") << false;
    }
    void quitsOverTheOnboardingWindow() {
        QFETCH(bool, bySignal);
        FirstRunSession session;
        QVERIFY(session.start());
        if (bySignal)
            ::kill(pid_t(session.pid()), SIGTERM);
        else
            pressKey(QStringLiteral("ctrl+q"));
        QVERIFY(session.running.process.waitForFinished(90000));
        session.running.errors.read();
        QCOMPARE(session.running.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.running.process.exitCode(), 0);
    }

    // The onboarding's last step: Return three times from a first start, a
    // click on its login switch writes the autostart entry that starts this
    // `orv`; Return then finishes, and the launcher has the keyboard.
    void theDoneStepTurnsOnOpeningAtLogin() {
        FirstRunSession session;
        QVERIFY(session.start());
        for (int press = 0; press < 3; ++press)
            pressKey(QStringLiteral("Return"));
        // The done step marks the login question asked as it appears.
        QTRY_VERIFY_WITH_TIMEOUT(session.setting("launchAtLoginPrompted"), 30000);

        const QString entry = session.home + QStringLiteral("/.config/autostart/orv.desktop");
        QVERIFY(!QFile::exists(entry));
        // A click that lands while the step still slides in finds no switch
        // there: the user clicks again.
        const QPoint loginSwitch =
            Orv::Testing::onboardingLoginSwitchPoint(Orv::Testing::windowFrame(session.window));
        for (int attempt = 0; attempt < 10 && !QFile::exists(entry); ++attempt) {
            session.user.click(loginSwitch);
            (void)QTest::qWaitFor([&] { return QFile::exists(entry); }, 3000);
        }
        QVERIFY(QFile::exists(entry));
        const auto parsed = DesktopEntryParser::readFile(entry, DesktopLocale());
        QVERIFY(parsed);
        QCOMPARE(expandDesktopExecLine(parsed->exec, parsed->name, parsed->icon, entry),
                 std::optional(QStringList{QStringLiteral(ORV_EXECUTABLE)}));

        pressKey(QStringLiteral("Return"));
        QVERIFY(session.finishedToThePanel());
        QVERIFY(session.quit());
    }

    // Copies in other programs reach "clipboard.json" while orv runs: a text
    // and then a PNG copied with xclip are listed, the image first; a copy
    // that a password manager marks "secret" leaves no trace.
    void copiesInOtherProgramsReachTheHistory() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        const QString dataFolder = home + QStringLiteral("/.local/share/orv");
        RunningOrv running;
        QVERIFY(running.start(Orv::Testing::orvProcessEnvironment(home)));
        // The monitor starts before the hot keys are taken.
        QVERIFY(running.errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));

        Orv::Testing::ClipboardOwnerProcess owner;
        QVERIFY(owner.start({}, {{QStringLiteral("UTF8_STRING"), "hunter2"},
                                 {QStringLiteral("x-kde-passwordManagerHint"), "secret"}}));
        // orv has read the hint, and goes no further.
        QVERIFY(owner.waitForAnswer("x-kde-passwordManagerHint", 30000));
        QVERIFY(copyWithXclip("UTF8_STRING", "copied in another program"));
        const auto listed = [&] {
            return QJsonDocument::fromJson(
                       Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard.json")))
                .array();
        };
        // Each copy is caught by its own tick.
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 1, 30000);
        QImage picture(32, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        QVERIFY(copyWithXclip("image/png", png));
        QTRY_COMPARE_WITH_TIMEOUT(listed().size(), 2, 30000);
        QCOMPARE(listed()[0].toObject()[QStringLiteral("kind")].toString(),
                 QStringLiteral("image"));
        QCOMPARE(listed()[1].toObject()[QStringLiteral("text")].toString(),
                 QStringLiteral("copied in another program"));
        const QString image =
            listed()[0].toObject()[QStringLiteral("imageRelativePath")].toString();
        QCOMPARE(
            Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard-images/") + image),
            png);
        QVERIFY(!Orv::Testing::readFileBytes(dataFolder + QStringLiteral("/clipboard.json"))
                     .contains("hunter2"));
        QCOMPARE(QDir(dataFolder + QStringLiteral("/clipboard-images")).entryList(QDir::Files),
                 QStringList{image});
    }

    // The Clipboard mode pastes into the application worked in: "alpha"
    // then "beta" copied with xclip; over a focused text field, the launcher
    // hot key, "clip", Tab, Down to the older entry, Return. The field shows
    // "alpha" and the clipboard holds it.
    void clipboardModePastesAnOlderCopy() {
        PasteTargetSession session;
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        const QString history = session.home + QStringLiteral("/.local/share/orv/clipboard.json");

        const auto entries = [&] {
            return QJsonDocument::fromJson(Orv::Testing::readFileBytes(history)).array().size();
        };
        // Each copy is recorded before the next, so "beta" is the newer.
        QVERIFY(copyWithXclip("UTF8_STRING", "alpha"));
        QTRY_COMPARE_WITH_TIMEOUT(entries(), 1, 30000);
        QVERIFY(copyWithXclip("UTF8_STRING", "beta"));
        QTRY_COMPARE_WITH_TIMEOUT(entries(), 2, 30000);

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, session.running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY2(searchBarHeight > 0, "the shown panel has no shape");
        typeText(QStringLiteral("clip"));
        QVERIFY(waitForLoneRow(pid, searchBarHeight));
        const int rootHeight = panelHeight(pid);
        // Tab enters the mode; its two rows make the panel taller than the
        // root's one.
        pressKey(QStringLiteral("Tab"));
        QVERIFY(QTest::qWaitFor([&] { return panelHeight(pid) > rootHeight; }, 30000));
        pressKey(QStringLiteral("Down"));
        pressKey(QStringLiteral("Return"));

        QVERIFY(session.waitForTyped("alpha"));
        QVERIFY(!Orv::Testing::hasVisibleWindow(pid));
        QCOMPARE(clipboardText(), QByteArray("alpha"));

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(session.running.process.waitForFinished(90000));
        QCOMPARE(session.running.process.exitCode(), 0);
    }

    // The newest copy comes first however the older ones were used: "one",
    // "two", "three" copied; the hot key, "clip", Tab, Down, Return pastes
    // "two"; then "fresh" is copied, and the hot key, "clip", Tab, Return
    // pastes "fresh", not the entry pasted before.
    void clipboardModeListsTheNewestCopyFirst() {
        PasteTargetSession session;
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        const QString history = session.home + QStringLiteral("/.local/share/orv/clipboard.json");
        const auto newest = [&] {
            return QJsonDocument::fromJson(Orv::Testing::readFileBytes(history))
                .array()
                .at(0)
                .toObject()
                .value(QStringLiteral("text"))
                .toString();
        };
        // Each copy is recorded before the next.
        for (const char* copy : {"one", "two", "three"}) {
            QVERIFY(copyWithXclip("UTF8_STRING", copy));
            QTRY_COMPARE_WITH_TIMEOUT(newest(), QString::fromLatin1(copy), 30000);
        }

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        // The hot key, "clip", Tab into the mode, then `keys`.
        const auto pasteFromTheMode = [&](const QStringList& keys) {
            if (!showPanel(user, session.running))
                return false;
            const int searchBarHeight = panelHeight(pid);
            typeText(QStringLiteral("clip"));
            if (!waitForLoneRow(pid, searchBarHeight))
                return false;
            const int rootHeight = panelHeight(pid);
            pressKey(QStringLiteral("Tab"));
            if (!QTest::qWaitFor([&] { return panelHeight(pid) > rootHeight; }, 30000))
                return false;
            for (const QString& key : keys)
                pressKey(key);
            return true;
        };
        QVERIFY(pasteFromTheMode({QStringLiteral("Down"), QStringLiteral("Return")}));
        QVERIFY(session.waitForTyped("two"));
        // The paste put "two" back on the clipboard, in front of the history.
        QTRY_COMPARE_WITH_TIMEOUT(newest(), QStringLiteral("two"), 30000);
        QVERIFY(QTest::qWaitFor(
            [&] { return Orv::Testing::hasKeyboard(session.target.processId()); }, 30000));

        QVERIFY(copyWithXclip("UTF8_STRING", "fresh"));
        QTRY_COMPARE_WITH_TIMEOUT(newest(), QStringLiteral("fresh"), 30000);
        QVERIFY(pasteFromTheMode({QStringLiteral("Return")}));
        QVERIFY(session.waitForTyped("twofresh"));

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(session.running.process.waitForFinished(90000));
        QCOMPARE(session.running.process.exitCode(), 0);
    }

    // A long history pages 40 entries at a time: "clipboard.json" holds 95
    // texts; over a focused text field, the hot key, "clip", Tab, then Down
    // until the selection stops on the load-more row; Return loads the rest,
    // Down until it stops again, Return. The field shows the oldest text.
    void clipboardModePagesThroughALongHistory() {
        PasteTargetSession session;
        QVERIFY(session.root.isValid());
        const QString folder = session.home + QStringLiteral("/.local/share/orv");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        const qint64 now = reference.secsTo(QDateTime::currentDateTimeUtc());
        QJsonArray entries;
        for (int index = 0; index < 95; ++index) {
            entries.append(
                QJsonObject{{QStringLiteral("id"),
                             QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                            {QStringLiteral("kind"), QStringLiteral("text")},
                            {QStringLiteral("text"), QStringLiteral("entry %1").arg(index)},
                            {QStringLiteral("createdAt"), double(now - 60 * index)},
                            {QStringLiteral("pinned"), false}});
        }
        QVERIFY(Orv::Testing::writeFileBytes(folder + QStringLiteral("/clipboard.json"),
                                             QJsonDocument(entries).toJson()));
        // orv says how many rows each listing of the mode has, and how many
        // the launcher shows: the Down presses must come after those.
        QVERIFY(session.start(QStringLiteral("orv.clipboard.debug=true;orv.search.debug=true")));
        const qint64 pid = session.pid();
        const auto listed = [&](int rows) {
            return session.running.errors.waitForLine(
                       QStringLiteral("orv: clipboard mode lists %1 rows of 95 entries")
                           .arg(rows)
                           .toUtf8(),
                       30000) &&
                   session.running.errors.waitForLine(
                       QStringLiteral("orv: the launcher lists %1 rows").arg(rows).toUtf8(), 30000);
        };

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, session.running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY2(searchBarHeight > 0, "the shown panel has no shape");
        typeText(QStringLiteral("clip"));
        QVERIFY(waitForLoneRow(pid, searchBarHeight));
        pressKey(QStringLiteral("Tab"));
        // A page and the load-more row; the row, once the view nears it,
        // loads a second.
        QVERIFY(listed(41));
        pressKeyRepeatedly(QStringLiteral("Down"), 90);
        QVERIFY(listed(81));
        pressKey(QStringLiteral("Return"));
        QVERIFY(listed(95));
        pressKeyRepeatedly(QStringLiteral("Down"), 100);
        pressKey(QStringLiteral("Return"));

        QVERIFY(session.waitForTyped("entry 94"));
        QVERIFY(!Orv::Testing::hasVisibleWindow(pid));

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(session.running.process.waitForFinished(90000));
        QCOMPARE(session.running.process.exitCode(), 0);
    }

    void calculatesLaunchesHidesAndQuits() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString applications = root.filePath(QStringLiteral("share"));
        const QString launched = root.filePath(QStringLiteral("launched"));
        QVERIFY(installRecorder(applications, launched, " --fresh"));
        QVERIFY(QDir().mkpath(home));

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), applications);
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);

        QVERIFY(showPanel(user, running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY2(searchBarHeight > 0, "the shown panel has no shape");
        typeText(QStringLiteral("2+3"));
        // The calculator's row comes first; Return copies its value, and the
        // panel stays to show that it did.
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("5"), 30000);
        QVERIFY(Orv::Testing::hasVisibleWindow(orv.processId()));
        // Escape at the root hides it.
        pressKey(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(orv.processId()), 30000);

        QVERIFY(showPanel(user, running));
        // A panel hidden with rows may show them for a moment more; the fresh
        // query's bar alone follows.
        QVERIFY(waitForHeight(pid, searchBarHeight));
        typeText(QStringLiteral("Zeppelin"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 30000);
        QFile record(launched);
        QVERIFY(record.open(QIODevice::ReadOnly));
        QCOMPARE(record.readLine(), QByteArray("--fresh\n"));
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(orv.processId()), 30000);

        ::kill(pid_t(orv.processId()), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orv.exitCode(), 0);
        // Both uses are on disk.
        const QJsonObject usage =
            Orv::Testing::readJsonObject(home + QStringLiteral("/.local/share/orv/usage.json"));
        QCOMPARE(usage.size(), 2);
    }

    // A snippet pasted into the application worked in: a fresh home gets
    // the default snippets; over a focused text field, the launcher hot
    // key, ";sig", Return. The field shows the signature's two lines. (With
    // "sig" alone, "Log Out", whose keyword "signout" the system provider
    // answers at once, would be drawn before the snippet comes.)
    void snippetPastedIntoTheWindowWorkedIn() {
        PasteTargetSession session;
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, session.running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY(searchBarHeight > 0);
        typeText(QStringLiteral(";sig"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QVERIFY(session.waitForTyped("Best,\nVek"));
        QVERIFY(!Orv::Testing::hasVisibleWindow(pid));
    }

    // A snippet as a person copies it: a fresh home gets the default
    // snippets, the launcher hot key, ";sig" and Ctrl+Shift+C put its body
    // on the clipboard and hide the panel.
    void snippetCopiedWithItsShortcut() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        RunningOrv running;
        QVERIFY(running.start(environment));
        const qint64 pid = running.process.processId();
        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY(searchBarHeight > 0);
        typeText(QStringLiteral(";sig"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("ctrl+shift+c"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("Best,\nVek"), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
    }

    // A trigger typed in another program, with snippet expansion on and a
    // copy held by xclip: the field gets the body in place of ";sig", and
    // the clipboard holds the copy again afterwards.
    void snippetTriggerTypedAnywhereIsExpanded() {
        PasteTargetSession session;
        QVERIFY(session.start({}, R"({"snippetExpansionEnabled": true})"));
        QVERIFY(session.running.errors.waitForLine("orv: snippet expansion is on", 30000));
        QVERIFY(copyWithXclip("UTF8_STRING", "before"));
        Orv::Testing::xdotool({QStringLiteral("type"), QStringLiteral(";sig")});
        QVERIFY(session.waitForTyped("Best,\nVek"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("before"), 30000);
    }

    // A quicklink as a person fires it: the launcher hot key, its keyword
    // and a query, Return; the address goes to the desktop's opener (a
    // recording `gio` first on PATH) with the query encoded, and the panel
    // hides.
    void quicklinkKeywordAndQueryOpenTheAddress() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString opened = root.filePath(QStringLiteral("opened"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(writeQuicklinkGitHub(home));
        const QString gio = bin + QStringLiteral("/gio");
        QVERIFY(Orv::Testing::writeFileBytes(
            gio, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + opened.toUtf8() + ".part' && mv '" +
                     opened.toUtf8() + ".part' '" + opened.toUtf8() + "'\n"));
        QVERIFY(QFile::setPermissions(gio, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        environment.insert(QStringLiteral("PATH"),
                           bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        RunningOrv running;
        QVERIFY(running.start(environment));
        const qint64 pid = running.process.processId();
        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        QVERIFY(showPanel(user, running));
        const int searchBarHeight = panelHeight(pid);
        QVERIFY(searchBarHeight > 0);
        typeText(QStringLiteral("gh open source"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(Orv::Testing::readFileBytes(opened),
                                  QByteArray("open\nhttps://github.com/search?q=open%20source\n"),
                                  30000);
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
    }

    // The Settings mode as a person reaches it: the launcher hot key,
    // "settings" and Tab; a click on the Extensions tab and one on the Files
    // switch turn file search off in "settings.json" at once; Escape gives
    // the keyboard back to the search field and the next Escape leaves the
    // mode; Ctrl+, at the root enters it again.
    void settingsModeSwitchesAnExtensionOff() {
        SettingsSession session;
        QVERIFY(session.start());
        const auto showsSettings = [&] { return session.showsSettings(); };
        typeText(QStringLiteral("settings"));
        // Tab enters the mode once the row is listed; until then it finds no mode.
        bool entered = false;
        for (int attempt = 0; attempt < 10 && !entered; ++attempt) {
            pressKey(QStringLiteral("Tab"));
            entered = QTest::qWaitFor(showsSettings, 5000);
        }
        QVERIFY(entered);

        // The pane changes from General's to the Extensions pane.
        QVERIFY(session.openTab(2));
        session.user.click(session.point(Orv::Testing::SettingsPanelSpot::extensionSwitch(0)));
        const auto filesOff = [&] {
            return Orv::Testing::readJsonObject(session.settingsFile)
                .value(QStringLiteral("disabledProviderIDs"))
                .toArray()
                .contains(QStringLiteral("orv.files"));
        };
        QVERIFY(QTest::qWaitFor(filesOff, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(session.pid()));

        // The switch has the keyboard: Escape hands it back, then leaves.
        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !showsSettings(); }, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(session.pid()));
        pressKey(QStringLiteral("ctrl+comma"));
        QVERIFY(QTest::qWaitFor(showsSettings, 30000));

        QVERIFY(session.quit());
        QVERIFY(filesOff());
    }

    // The Hotkeys pane as a person uses it: Ctrl+, in the shown panel, the
    // Hotkeys tab, then the launcher's own Ctrl+Shift+Space recorded for Open
    // Claude: Orv lets go of its keys while recording, so the press reaches
    // the recorder and the panel stays; the combination is saved (and shown
    // as in use). Then Ctrl+Alt+K for Open Launcher works at once, and
    // Ctrl+Shift+Space is nobody's any more.
    void hotkeysPaneRecordsOrvsOwnCombination() {
        SettingsSession session;
        QVERIFY(session.start());
        Orv::Testing::X11TestClient& user = session.user;
        const qint64 pid = session.pid();
        pressKey(QStringLiteral("ctrl+comma"));
        QVERIFY(QTest::qWaitFor([&] { return session.showsSettings(); }, 30000));
        QVERIFY(session.openTab(1));

        // Recording has begun once Orv let go of its keys: the server then
        // lets another client take Ctrl+Shift+Space (given back at once).
        constexpr quint16 ctrlShift = 0x4 | 0x1;
        const auto launcherKeyIsFree = [&] {
            if (!user.grab("SPCE", ctrlShift))
                return false;
            user.ungrab("SPCE", ctrlShift);
            return true;
        };
        const auto storedCombo = [&](const char* key) {
            const QJsonObject combo = Orv::Testing::readJsonObject(session.settingsFile)
                                          .value(QLatin1String(key))
                                          .toObject();
            return KeyCombo{quint32(combo.value(QStringLiteral("keyCode")).toInteger()),
                            quint64(combo.value(QStringLiteral("modifierMask")).toInteger())};
        };
        using Spot = Orv::Testing::SettingsPanelSpot;

        user.click(session.point(Spot::hotkeyRecorder(2)));
        QVERIFY(QTest::qWaitFor(launcherKeyIsFree, 30000));
        user.press(launcherDefault);
        QVERIFY(
            QTest::qWaitFor([&] { return storedCombo("claudeHotkey") == launcherDefault; }, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(pid));
        // The recording over, the launcher holds its key again.
        QVERIFY(QTest::qWaitFor([&] { return !launcherKeyIsFree(); }, 30000));

        constexpr KeyCombo ctrlAltK{40, 0x180000};
        user.click(session.point(Spot::hotkeyRecorder(0)));
        QVERIFY(QTest::qWaitFor(launcherKeyIsFree, 30000));
        user.press(ctrlAltK);
        QVERIFY(QTest::qWaitFor([&] { return storedCombo("launcherHotkey") == ctrlAltK; }, 30000));

        // Escape leaves the mode, the next hides the panel.
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !session.showsSettings(); }, 30000));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));

        user.press(ctrlAltK);
        QVERIFY(QTest::qWaitFor([&] { return Orv::Testing::hasVisibleWindow(pid); }, 30000));
        // Nobody holds Ctrl+Shift+Space: the Claude key kept its old one.
        QVERIFY(launcherKeyIsFree());
        // Hidden again before the end: the empty search field's placeholder
        // animation leaves a sleeping task behind at exit.
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));

        QVERIFY(session.quit());
        QCOMPARE(storedCombo("launcherHotkey"), ctrlAltK);
        QCOMPARE(storedCombo("claudeHotkey"), launcherDefault);
    }

    // The Commands pane: Ctrl+, in the shown panel, the Commands tab, the
    // filter narrowed to "orv.settings.open" (pasted, so the list changes
    // once), "zz" typed into its row's alias field; Escape until the panel
    // hides; then "zz" at the root runs that command with Return (it does
    // nothing, and the panel hides), and "aliases.json" keeps the alias.
    void commandsPaneGivesACommandAnAlias() {
        SettingsSession session;
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        const int searchBarHeight = panelHeight(pid);
        QVERIFY(searchBarHeight > 0);
        const QString aliasesFile = session.home + QStringLiteral("/.local/share/orv/aliases.json");
        const auto aliasStored = [&] {
            return Orv::Testing::readJsonObject(aliasesFile).value(QStringLiteral("zz")) ==
                   QStringLiteral("orv.settings.open");
        };
        pressKey(QStringLiteral("ctrl+comma"));
        QVERIFY(QTest::qWaitFor([&] { return session.showsSettings(); }, 30000));
        QVERIFY(session.openTab(3));

        // The clipboard holds the filter while xclip serves it.
        QProcess clipboard;
        const Orv::Testing::ProcessReaper clipboardReaper{clipboard};
        clipboard.start(
            QStringLiteral("xclip"),
            {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
        QVERIFY(clipboard.waitForStarted());
        clipboard.write("orv.settings.open");
        clipboard.closeWriteChannel();
        QVERIFY(QTest::qWaitFor([] { return clipboardText() == "orv.settings.open"; }, 30000));

        using Spot = Orv::Testing::SettingsPanelSpot;
        const QRect paneArea(session.point(Spot::pane({})), QSize(460, 352));
        // Below the filter field, where its blinking cursor never draws.
        const QRect listArea = paneArea.adjusted(0, 28 + 12, 0, 0);
        // Each step waits until its part of the pane is drawn anew: the
        // filter field with the keyboard, then the list the pasted filter
        // leaves.
        const auto redrawnAfter = [&](const QRect& area, const std::function<void()>& step) {
            const QByteArray before = session.user.pixels(area);
            step();
            return QTest::qWaitFor([&] { return session.user.pixels(area) != before; }, 30000);
        };
        QVERIFY(redrawnAfter(paneArea,
                             [&] { session.user.click(session.point(Spot::commandsFilter())); }));
        QVERIFY(redrawnAfter(listArea, [] { pressKey(QStringLiteral("ctrl+v")); }));
        session.user.click(session.point(Spot::commandAliasField(0)));
        typeText(QStringLiteral("zz"));
        QVERIFY(QTest::qWaitFor(aliasStored, 30000));

        // Escape hands the keyboard back to the search field, the next leaves
        // the mode, the last hides the panel.
        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !session.showsSettings(); }, 30000));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));

        QVERIFY(showPanel(session.user, session.running));
        QVERIFY(waitForHeight(pid, searchBarHeight));
        typeText(QStringLiteral("zz"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));
        QVERIFY(aliasStored());

        // Shown with a fresh query, which ends what "zz" still had running,
        // and hidden again before the end.
        QVERIFY(showPanel(session.user, session.running));
        QVERIFY(waitForHeight(pid, searchBarHeight));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));
        QVERIFY(session.quit());
    }

    // The General pane: Ctrl+, shows it first; a click on the Dark swatch
    // stores "dark" while `orv` runs and the shown panel turns dark without a
    // restart; the login switch writes the autostart
    // entry that starts this very `orv`, and removes it again.
    void generalPaneSetsTheThemeAndTheLoginItem() {
        SettingsSession session;
        QVERIFY(session.start());
        pressKey(QStringLiteral("ctrl+comma"));
        QVERIFY(QTest::qWaitFor([&] { return session.showsSettings(); }, 30000));

        using Spot = Orv::Testing::SettingsPanelSpot;
        // The panel takes its settings height before the pane is drawn (black
        // until then): the click waits for the light material, here the
        // sidebar below its seven tabs, and for the Dark swatch, the one dark
        // spot of the light pane.
        const QRect material(session.frame.topLeft() + QPoint(20, 320), QSize(130, 100));
        QVERIFY(QTest::qWaitFor([&] { return session.meanLightness(material) > 200; }, 30000));
        const QPoint darkSwatch = session.point(Spot::themeSwatch(2));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QByteArray pixel = session.user.pixels(QRect(darkSwatch, QSize(1, 1)));
                return pixel.size() >= 3 && uchar(pixel[0]) < 0x60 && uchar(pixel[1]) < 0x60 &&
                       uchar(pixel[2]) < 0x60;
            },
            30000));
        session.user.click(darkSwatch);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return Orv::Testing::readJsonObject(session.settingsFile)
                           .value(QStringLiteral("launcherThemeID")) == QStringLiteral("dark");
            },
            30000));
        // The panel is drawn anew in the dark material (not black) while it
        // stays up.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const int lightness = session.meanLightness(material);
                return lightness > 20 && lightness < 80;
            },
            30000));

        const QString entry = session.home + QStringLiteral("/.config/autostart/orv.desktop");
        session.user.click(session.point(Spot::loginSwitch()));
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(entry); }, 30000));
        const auto parsed = DesktopEntryParser::readFile(entry, DesktopLocale());
        QVERIFY(parsed);
        QCOMPARE(expandDesktopExecLine(parsed->exec, parsed->name, parsed->icon, entry),
                 std::optional(QStringList{QStringLiteral(ORV_EXECUTABLE)}));
        session.user.click(session.point(Spot::loginSwitch()));
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(entry); }, 30000));

        // The switch has the keyboard: Escape hands it back, then leaves.
        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !session.showsSettings(); }, 30000));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        QVERIFY(session.quit());
    }

    // A file row lends Return to its Open action while it is selected; once
    // the query finds an application instead, Return starts that, also when
    // the panel was hidden and shown in between.
    void returnStartsTheApplicationAfterAFileRow() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString applications = root.filePath(QStringLiteral("share"));
        const QString launched = root.filePath(QStringLiteral("launched"));
        QVERIFY(installRecorder(applications, launched, {}));
        // The file the (fake) index finds for any name.
        const QString file =
            Orv::Testing::writeTextFile(home, QStringLiteral("notes/quokka-report.txt"), "notes");
        QVERIFY(!file.isEmpty());
        const QString index = root.filePath(QStringLiteral("plocate"));
        QVERIFY(QDir().mkpath(index));
        QVERIFY(!Orv::Testing::writeTextFile(index, QStringLiteral("mode"), "paths\n").isEmpty());
        QVERIFY(!Orv::Testing::writeTextFile(index, QStringLiteral("output"), file.toUtf8() + '\0')
                     .isEmpty());

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), applications);
        environment.insert(QStringLiteral("ORV_TEST_PLOCATE_DIR"), index);
        environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("ORV_SOURCE_DIR") +
                                                       QStringLiteral("/tests/fixtures:") +
                                                       qEnvironmentVariable("PATH"));
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        const qint64 pid = orv.processId();

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);

        int searchBarHeight = 0;
        for (const bool hidesBetween : {false, true}) {
            QFile::remove(launched);
            QVERIFY(showPanel(user, running));
            // Measured on the first panel, which has shown nothing yet.
            if (searchBarHeight == 0)
                searchBarHeight = panelHeight(pid);
            QVERIFY(waitForHeight(pid, searchBarHeight));
            typeText(QStringLiteral("quokka"));
            QVERIFY(waitForRows(pid, searchBarHeight)); // the file row and its rail
            if (hidesBetween) {
                pressKey(QStringLiteral("Escape"));
                QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
                QVERIFY(showPanel(user, running));
            }
            // The query emptied (the bar alone again), then the application's name.
            pressKey(QStringLiteral("ctrl+a"));
            pressKey(QStringLiteral("BackSpace"));
            QVERIFY(waitForHeight(pid, searchBarHeight));
            typeText(QStringLiteral("Zeppelin"));
            QVERIFY(waitForRows(pid, searchBarHeight));
            pressKey(QStringLiteral("Return"));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
        }

        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitCode(), 0);
    }

    // A meeting running now, joined from the root ("join", Return) and from
    // the Calendar mode ("cal", Tab, Return on the event's own row): either
    // way its link reaches the desktop's opener. "join" passes over a
    // cancelled meeting that began earlier.
    void joinsTheRunningMeeting_data() {
        QTest::addColumn<bool>("throughTheMode");
        QTest::addColumn<bool>("cancelledBefore");
        QTest::newRow("join at the root") << false << false;
        QTest::newRow("join at the root, past a cancelled meeting") << false << true;
        QTest::newRow("the event row in the Calendar mode") << true << false;
    }
    void joinsTheRunningMeeting() {
        QFETCH(bool, throughTheMode);
        QFETCH(bool, cancelledBefore);
        OpenerSession session;
        QVERIFY(session.root.isValid());
        QVERIFY(writeRunningMeeting(session.home));
        if (cancelledBefore)
            QVERIFY(writeMeeting(session.home, "review", "Review", 20, "https://zoom.us/j/999",
                                 /*cancelled=*/true));
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        typeText(throughTheMode ? QStringLiteral("cal") : QStringLiteral("join"));
        if (throughTheMode) {
            // The mode lists the event and "Show more events…" under the
            // root's one entry row: the panel grows. (Rows of "c" or "ca",
            // still shown while the last keys are on their way, are more.)
            QVERIFY(waitForLoneRow(pid, session.searchBarHeight));
            const int rootHeight = panelHeight(pid);
            pressKey(QStringLiteral("Tab"));
            QVERIFY(QTest::qWaitFor([&] { return panelHeight(pid) > rootHeight; }, 30000));
        } else {
            QVERIFY(waitForRows(pid, session.searchBarHeight));
        }
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(session.opened(), QByteArray("open https://zoom.us/j/123\n"),
                                  30000);
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
        QVERIFY(session.quit());
    }

    // A contact from the launcher: a card in the home's contacts, two
    // letters of its name and Return hand its mailto link to the desktop's
    // opener.
    void emailsAContactFromTheLauncher() {
        OpenerSession session;
        QVERIFY(session.root.isValid());
        QVERIFY(writeContactAna(session.home));
        QVERIFY(session.start());
        typeText(QStringLiteral("ana"));
        QVERIFY(waitForLoneRow(session.pid(), session.searchBarHeight));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(session.opened(), QByteArray("open mailto:ana@example.org\n"),
                                  30000);
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(session.pid()), 30000);
        QVERIFY(session.quit());
    }

    // A reminder from the launcher: in a home with one calendar collection,
    // "remind me to buy milk tomorrow" and Return write one new task there,
    // titled "buy milk" and due at 09:00 tomorrow, and the panel hides.
    //
    // Return must reach the add row of the whole text, not of a part of it
    // still shown. Eight contacts named "Remind Me To Buy Milk Tomorrox" stand
    // under every part from "remind me to buy milk tomorro" back to "re", and
    // under no other text: all but the last letter is typed, and once they
    // show (nine rows) the last letter takes them away, leaving one row.
    void remindsFromTheLauncher() {
        OpenerSession session;
        QVERIFY(session.root.isValid());
        const QString collection = session.home + QStringLiteral("/.calendars/home");
        QVERIFY(!Orv::Testing::writeTextFile(
                     session.home, QStringLiteral(".calendars/home/displayname"), "Home\n")
                     .isEmpty());
        for (int card = 0; card < 8; ++card) {
            const QByteArray uid = "tomorrox-" + QByteArray::number(card);
            QVERIFY(!Orv::Testing::writeTextFile(
                         session.home, QStringLiteral(".contacts/decoys/%1.vcf").arg(card),
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid +
                             "\r\nFN:Remind Me To Buy Milk Tomorrox\r\n"
                             "N:Tomorrox;Remind;Me To Buy Milk;;\r\nEND:VCARD\r\n")
                         .isEmpty());
        }
        QVERIFY(session.start());
        const qint64 pid = session.pid();
        const int bar = session.searchBarHeight;
        const QDate tomorrow = QDate::currentDate().addDays(1);
        typeText(QStringLiteral("remind me to buy milk tomorro"));
        QVERIFY2(QTest::qWaitFor([&] { return panelHeight(pid) > bar + 300; }, 30000),
                 "the contacts never showed under the add row");
        typeText(QStringLiteral("w"));
        QVERIFY2(waitForLoneRow(pid, bar), "the add row of the whole text never stood alone");
        pressKey(QStringLiteral("Return"));
        const auto written = [&] {
            return QDir(collection).entryList({QStringLiteral("*.ics")}, QDir::Files);
        };
        QTRY_COMPARE_WITH_TIMEOUT(written().size(), 1, 30000);
        const QByteArray task = Orv::Testing::readFileBytes(collection + u'/' + written().first());
        QVERIFY2(task.contains("BEGIN:VTODO"), task.constData());
        QVERIFY2(task.contains("SUMMARY:buy milk\r\n"), task.constData());
        const QByteArray due =
            "DUE:" + tomorrow.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T090000\r\n";
        QVERIFY2(task.contains(due), task.constData());
        QTRY_VERIFY_WITH_TIMEOUT(!Orv::Testing::hasVisibleWindow(pid), 30000);
        QVERIFY(session.quit());
    }

    // Focus mode from its hot key, with centring on: the window the user
    // works in moves to the middle of the screen, the mode is stored and the
    // rest of the screen is darkened; pressed again, the mode is off, the
    // window is back where it was and the screen as before.
    void focusHotkeyCentresTheWindowAndPutsItBack() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString settingsFile = home + QStringLiteral("/.local/share/orv/settings.json");
        QVERIFY(!Orv::Testing::writeTextFile(
                     home, QStringLiteral(".local/share/orv/settings.json"),
                     R"({"onboardingCompleted": true, "focus": {"centerFocusedWindow": true}})")
                     .isEmpty());

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        RunningOrv running;
        QVERIFY(running.start(environment));
        QProcess& orv = running.process;
        QVERIFY(running.errors.waitForLine(Orv::Testing::hotkeysReadyLine, 90000));

        // A white window behind everything, then the window the user works
        // in, off-centre.
        QProcess backdrop;
        const Orv::Testing::ProcessReaper backdropReaper{backdrop};
        backdrop.start(QStringLiteral(ORV_TEST_WINDOW_PATH),
                       {QStringLiteral("backdrop"), QStringLiteral("Backdrop"),
                        QStringLiteral("--color"), QStringLiteral("#FFFFFF"),
                        QStringLiteral("--geometry"), QStringLiteral("1400x900+0+0")});
        QVERIFY(QTest::qWaitFor([&] { return backdrop.canReadLine(); }, 30000));
        QProcess target;
        const Orv::Testing::ProcessReaper targetReaper{target};
        target.start(QStringLiteral(ORV_TEST_WINDOW_PATH),
                     {QStringLiteral("focus-target"), QStringLiteral("FocusTarget"),
                      QStringLiteral("--title"), QStringLiteral("Focus target"),
                      QStringLiteral("--color"), QStringLiteral("#3080FF"),
                      QStringLiteral("--geometry"), QStringLiteral("300x200+40+60")});
        QVERIFY(QTest::qWaitFor([&] { return target.canReadLine(); }, 30000));
        const quint32 window = target.readLine().trimmed().split(' ').first().toUInt();
        QVERIFY(window != 0);
        QVERIFY(Orv::Testing::xdotool(
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}));
        const QRect before = Orv::Testing::windowFrame(window);
        QVERIFY(!before.isEmpty());

        const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
        // The frame, title bar included, is centred: the window within that of it.
        const auto centred = [&] {
            const QRect now = Orv::Testing::windowFrame(window);
            return !now.isEmpty() && (now.center() - screenCentre).manhattanLength() <= 40;
        };
        QVERIFY(!centred());
        const auto focusedOnTarget = [&] {
            const QJsonObject focus = storedFocus(settingsFile);
            return focus.value(QStringLiteral("enabled")).toBool() &&
                   focus.value(QStringLiteral("targetProcessIdentifier")).toInteger() ==
                       target.processId();
        };

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        const KeyCombo focusHotkey = SettingsRecord::defaults().focusHotkey; // Super+Alt+F
        // What the server shows at `point` of the screen.
        const auto shown = [&user](QPoint point) {
            const QByteArray bgrx = user.pixels(QRect(point, QSize(1, 1)));
            return bgrx.size() < 3 ? QColor()
                                   : QColor(quint8(bgrx[2]), quint8(bgrx[1]), quint8(bgrx[0]));
        };
        const QPoint aside = screenCentre + QPoint(520, 330);
        QVERIFY(QTest::qWaitFor([&] { return shown(aside) == QColor(Qt::white); }, 30000));
        // A window of the user's beside the target, which counts its clicks.
        const QRect besideTarget(80, screenCentre.y() + 120, 240, 160);
        user.openWindow(besideTarget);
        // Orv learns which window is active from the window manager's
        // report, so a press that came first can find no application, which
        // opens the launcher in its Focus mode, or the window active before,
        // which enters focus mode on it and activates it. That panel would
        // stay up over focus mode, where it tunes the looks live: it is closed
        // (Escape leaves the mode, the next hides it), or focus mode left, and
        // the target activated again before the key is pressed again.
        const auto focusEnabled = [&] {
            return storedFocus(settingsFile).value(QStringLiteral("enabled")).toBool();
        };
        const auto launcherShown = [&orv] {
            return Orv::Testing::launcherWindow(orv.processId()) != 0;
        };
        bool entered = false;
        for (int attempt = 0; attempt < 5 && !entered; ++attempt) {
            Orv::Testing::xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                                   QString::number(window)});
            user.press(focusHotkey);
            // Neither within the bound: the press was lost; it is pressed again.
            if (!QTest::qWaitFor([&] { return focusEnabled() || launcherShown(); }, 30000))
                continue;
            entered = focusedOnTarget();
            if (!entered && focusEnabled()) {
                user.press(focusHotkey);
                QVERIFY(QTest::qWaitFor([&] { return !focusEnabled(); }, 30000));
            }
            for (int escape = 0; escape < 4 && !entered && launcherShown(); ++escape) {
                pressKey(QStringLiteral("Escape"));
                if (QTest::qWaitFor([&] { return !launcherShown(); }, 5000))
                    break;
            }
            QVERIFY(entered || !launcherShown());
        }
        QVERIFY(entered);
        QVERIFY(QTest::qWaitFor(centred, 30000));
        // The rest of the screen is dimmed; the window stays as it draws itself.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QColor dimmed = shown(aside);
                return dimmed.isValid() && dimmed.red() < 240 && dimmed.red() > 120;
            },
            30000));
        // The overlay's hole reaches the centred window once the window
        // manager has reported the move, which can come after the dimming.
        const QPoint inWindow = Orv::Testing::windowFrame(window).center();
        const QColor windowColour(0x30, 0x80, 0xFF);
        QVERIFY2(QTest::qWaitFor([&] { return shown(inWindow) == windowColour; }, 30000),
                 qPrintable(QStringLiteral("shown in the window: ") + shown(inWindow).name()));
        // A click on the dimmed area reaches the window under it.
        const int pressesBefore = user.buttonPresses();
        user.click(besideTarget.center());
        QVERIFY(QTest::qWaitFor([&] { return user.buttonPresses() > pressesBefore; }, 30000));

        user.press(focusHotkey);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !storedFocus(settingsFile).value(QStringLiteral("enabled")).toBool(true);
            },
            30000));
        QVERIFY(!storedFocus(settingsFile).contains(QStringLiteral("targetProcessIdentifier")));
        QTRY_COMPARE_WITH_TIMEOUT(Orv::Testing::windowFrame(window), before, 30000);
        QVERIFY(QTest::qWaitFor([&] { return shown(aside) == QColor(Qt::white); }, 30000));

        ::kill(pid_t(orv.processId()), SIGTERM);
        QVERIFY(orv.waitForFinished(90000));
        QCOMPARE(orv.exitCode(), 0);
    }
    // Focus mode shows over a white desktop with a dark window of the user's
    // under the glass and the target beside it. The launcher hot key: the
    // panel shows over the glass, drawn on the screen as the typing goes
    // ("2+3", whose row Return copies: "5"). Then "focus" and Tab: the
    // glass controls are on the screen, and a press on the Blur slider's
    // track changes what the glass shows.
    void orvsPanelShowsAboveFocusModesGlass() {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath(QStringLiteral("home"));
        const QString settingsFile = home + QStringLiteral("/.local/share/orv/settings.json");
        const auto startWindow = [](QProcess& process, const QStringList& arguments) {
            process.start(QStringLiteral(ORV_TEST_WINDOW_PATH), arguments);
            return QTest::qWaitFor([&] { return process.canReadLine(); }, 30000) &&
                   process.readLine().trimmed().split(' ').first().toUInt() != 0;
        };
        QProcess backdrop;
        const Orv::Testing::ProcessReaper backdropReaper{backdrop};
        QVERIFY(
            startWindow(backdrop, {QStringLiteral("backdrop"), QStringLiteral("Backdrop"),
                                   QStringLiteral("--color"), QStringLiteral("#FFFFFF"),
                                   QStringLiteral("--geometry"), QStringLiteral("1280x800+0+0")}));
        QProcess covered;
        const Orv::Testing::ProcessReaper coveredReaper{covered};
        const QRect coveredArea(100, 620, 360, 140);
        QVERIFY(startWindow(covered,
                            {QStringLiteral("covered"), QStringLiteral("Covered"),
                             QStringLiteral("--color"), QStringLiteral("#202020"),
                             QStringLiteral("--geometry"), QStringLiteral("360x140+100+620")}));
        QProcess target;
        const Orv::Testing::ProcessReaper targetReaper{target};
        QVERIFY(
            startWindow(target, {QStringLiteral("focus-target"), QStringLiteral("FocusTarget"),
                                 QStringLiteral("--color"), QStringLiteral("#3080FF"),
                                 QStringLiteral("--geometry"), QStringLiteral("300x140+900+620")}));
        // Focus mode stored as on, on the target: it shows as orv starts.
        QVERIFY(!Orv::Testing::writeTextFile(
                     home, QStringLiteral(".local/share/orv/settings.json"),
                     QStringLiteral(R"({"onboardingCompleted": true, "focus": {"enabled": true,
                                     "targetProcessIdentifier": %1}})")
                         .arg(target.processId())
                         .toUtf8())
                     .isEmpty());

        X11KeyboardLayout layout;
        Orv::Testing::X11TestClient user(layout);
        const auto shown = [&user](QPoint point) {
            const QByteArray bgrx = user.pixels(QRect(point, QSize(1, 1)));
            return bgrx.size() < 3 ? QColor()
                                   : QColor(quint8(bgrx[2]), quint8(bgrx[1]), quint8(bgrx[0]));
        };
        // Around the covered window's edges, where the blur shows most.
        const QRect glassArea = coveredArea.adjusted(-40, -40, 40, 30);
        const QPoint aside(640, 770);
        QVERIFY(QTest::qWaitFor([&] { return shown(aside) == QColor(Qt::white); }, 30000));

        QProcessEnvironment environment = Orv::Testing::orvProcessEnvironment(home);
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), root.filePath(QStringLiteral("none")));
        RunningOrv running;
        QVERIFY(running.start(environment));
        const qint64 pid = running.process.processId();
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QColor dimmed = shown(aside);
                return dimmed.isValid() && dimmed.red() < 240 && dimmed.red() > 120;
            },
            60000));

        // The panel is drawn on the screen, and what is typed with it.
        QVERIFY(showPanel(user, running));
        const quint32 window = Orv::Testing::launcherWindow(pid);
        QVERIFY(window != 0);
        const QRect frame = Orv::Testing::windowFrame(window);
        const QRect searchBar(frame.topLeft(), QSize(frame.width(), 50));
        QVERIFY(QTest::qWaitFor([&] { return !user.pixels(searchBar).isEmpty(); }, 30000));
        const QByteArray emptyBar = user.pixels(searchBar);
        const int searchBarHeight = panelHeight(pid);
        typeText(QStringLiteral("2+3"));
        QVERIFY(waitForRows(pid, searchBarHeight));
        QVERIFY(QTest::qWaitFor([&] { return user.pixels(searchBar) != emptyBar; }, 30000));
        pressKey(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(clipboardText(), QByteArray("5"), 30000);

        // The glass controls show on the screen: their green tracks, the
        // Blur slider's first.
        pressKey(QStringLiteral("ctrl+a"));
        pressKey(QStringLiteral("BackSpace"));
        QVERIFY(waitForHeight(pid, searchBarHeight));
        typeText(QStringLiteral("focus"));
        bool entered = false;
        for (int attempt = 0; attempt < 10 && !entered; ++attempt) {
            pressKey(QStringLiteral("Tab"));
            entered =
                QTest::qWaitFor([&] { return panelHeight(pid) > searchBarHeight + 200; }, 5000);
        }
        QVERIFY(entered);
        const QRect panel(frame.topLeft(), QSize(frame.width(), panelHeight(pid)));
        // The left end of the first run of the track's green, read from the screen.
        const auto blurTrackStart = [&] {
            const QImage image(reinterpret_cast<const uchar*>(user.pixels(panel).constData()),
                               panel.width(), panel.height(), QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor color = image.pixelColor(x, y);
                    if (color.green() > 150 && color.red() < 110 && color.blue() < 140)
                        return panel.topLeft() + QPoint(x, y);
                }
            }
            return QPoint(-1, -1);
        };
        QPoint track;
        QVERIFY(QTest::qWaitFor([&] { return (track = blurTrackStart()).x() >= 0; }, 30000));
        const QByteArray glassBefore = user.pixels(glassArea);
        // At the track's left end: the least blur.
        user.click(track + QPoint(3, 1));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return storedFocus(settingsFile).value(QStringLiteral("blurOpacity")).toDouble(1) <
                       0.2;
            },
            30000));
        QVERIFY(QTest::qWaitFor([&] { return user.pixels(glassArea) != glassBefore; }, 30000));

        // The panel goes; the glass stays, focus mode being on.
        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return Orv::Testing::launcherWindow(pid) == 0; }, 30000));
        ::kill(pid_t(pid), SIGTERM);
        QVERIFY(running.process.waitForFinished(90000));
        QCOMPARE(running.process.exitCode(), 0);
    }

    // Focus mode's rows as a person reaches them: the launcher hot key,
    // "focus" and Tab show the glass controls, dim and centring rows; Down
    // and Return on the dim row store its next preset, 0.3 after the default
    // 0.18, and the panel stays. Hidden, with no application on screen to
    // focus, the focus hot key opens the panel in the Focus mode instead.
    void focusModeRowsTuneFocusFromTheLauncher() {
        SettingsSession session;
        QVERIFY(session.start());
        const int searchBarHeight = panelHeight(session.pid());
        // The three rows of the mode, the sliders' row the tallest, are far
        // taller than the one "Focus" row at the root.
        const auto showsFocusRows = [&] {
            return panelHeight(session.pid()) > searchBarHeight + 200;
        };
        typeText(QStringLiteral("focus"));
        // Tab enters the mode once the row is listed; until then it finds no mode.
        bool entered = false;
        for (int attempt = 0; attempt < 10 && !entered; ++attempt) {
            pressKey(QStringLiteral("Tab"));
            entered = QTest::qWaitFor(showsFocusRows, 5000);
        }
        QVERIFY(entered);

        pressKey(QStringLiteral("Down"));
        pressKey(QStringLiteral("Return"));
        const auto dimStored = [&] {
            return storedFocus(session.settingsFile)
                       .value(QStringLiteral("dimOpacity"))
                       .toDouble() == 0.3;
        };
        QVERIFY(QTest::qWaitFor(dimStored, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(session.pid()));
        QVERIFY(showsFocusRows());

        // Escape leaves the mode, the next hides the panel.
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !showsFocusRows(); }, 30000));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        session.user.press(SettingsRecord::defaults().focusHotkey); // Super+Alt+F
        QVERIFY(
            QTest::qWaitFor([&] { return Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        QVERIFY(QTest::qWaitFor(showsFocusRows, 30000));
        QVERIFY(!storedFocus(session.settingsFile).value(QStringLiteral("enabled")).toBool());

        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        QVERIFY(session.quit());
        QVERIFY(dimStored());
    }

    // The screen's scale changed at run time, as a desktop's settings daemon
    // does through XSETTINGS (Xft/DPI, which Qt follows): from 1 to 1.5
    // while the launcher shows one row, the window becomes 680 × 520 at the
    // new scale, and below its card, which ends where its shape does, the
    // window under it shows; hidden and shown again, it is placed on the
    // screen at that scale and shows the same.
    void thePanelFollowsAChangeOfTheScreensScale() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("xsettingsd"));
        if (daemon.isEmpty())
            QSKIP("xsettingsd is not installed (scripts/deps.sh installs it)");
        const QColor under(0x2e, 0x8b, 0x57);
        SettingsSession session;
        QProcess backdrop;
        const Orv::Testing::ProcessReaper backdropReaper{backdrop};
        QVERIFY(Orv::Testing::showBackdrop(backdrop, session.user, under));
        // The daemon owns the settings before `orv` starts: Qt reads them at
        // its start and follows their changes from then on.
        const QString settings = session.root.filePath(QStringLiteral("xsettingsd.conf"));
        const auto writeScale = [&](int dpi) {
            return Orv::Testing::writeFileBytes(settings,
                                                "Xft/DPI " + QByteArray::number(dpi * 1024) + "\n");
        };
        QVERIFY(writeScale(96));
        QProcess settingsDaemon;
        const Orv::Testing::ProcessReaper settingsDaemonReaper{settingsDaemon};
        settingsDaemon.setProcessChannelMode(QProcess::MergedChannels);
        settingsDaemon.start(daemon, {QStringLiteral("-c"), settings});
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] {
                said += settingsDaemon.readAll();
                return said.contains("Took ownership of selection");
            },
            30000));
        QVERIFY(session.start());
        const quint32 window = session.window;
        // Waits until the launcher window is `size` and shows its card
        // alone, more than `least` high, within the screen, to within a
        // device pixel of its shape; `state` names the moment in a failure.
        // (The window's empty part below may reach past the screen's edge.)
        int cardHeight = 0;
        const auto showsOnlyTheCard = [&](QSize size, int least, const char* state) {
            QRect frame;
            Orv::Testing::ShownLauncher shown;
            int shapedHeight = 0;
            if (QTest::qWaitFor(
                    [&] {
                        frame = Orv::Testing::windowFrame(window);
                        shapedHeight = Orv::Testing::shapedHeight(window);
                        shown = Orv::Testing::ShownLauncher::read(
                            session.user, Orv::Testing::insideBackdrop(frame), under);
                        const QRect card(frame.topLeft(), QSize(frame.width(), shown.cardBottom));
                        return frame.size() == size && QRect(0, 0, 1280, 800).contains(card) &&
                               shown.cardBottom > least && shown.onlyTheCard(shapedHeight, 1);
                    },
                    30000)) {
                cardHeight = shown.cardBottom;
                return true;
            }
            qWarning("%s: the window at (%d, %d, %d × %d); %s", state, frame.x(), frame.y(),
                     frame.width(), frame.height(), qPrintable(shown.describe(shapedHeight)));
            return false;
        };

        typeText(QStringLiteral("2+3"));
        QVERIFY(showsOnlyTheCard(QSize(680, 520), 62 + statusRowHeight, "one row at 1"));
        const int oneRow = cardHeight;
        QVERIFY(writeScale(144));
        ::kill(pid_t(settingsDaemon.processId()), SIGHUP);
        QVERIFY(showsOnlyTheCard(QSize(1020, 780), oneRow * 14 / 10, "one row at 1.5"));

        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        QVERIFY(showPanel(session.user, session.running));
        typeText(QStringLiteral("2+3"));
        QVERIFY(showsOnlyTheCard(QSize(1020, 780), oneRow * 14 / 10, "shown again at 1.5"));
        QVERIFY(session.quit());
    }

    void nothingOfThePanelWindowShowsBelowTheCard_data() {
        QTest::addColumn<CardChange>("change");
        QTest::newRow("list narrowed, mode entered") << CardChange::ListNarrowedAndModeEntered;
        QTest::newRow("settings and back") << CardChange::SettingsAndBack;
        QTest::newRow("focus mode rows") << CardChange::FocusModeRows;
        QTest::newRow("light and dark theme") << CardChange::ThemeLightAndDark;
    }

    // The launcher window is 680 × 520 and shaped to its card: whatever the
    // card's height becomes, the window under the launcher shows below the
    // card, on a server without a compositing manager, where a shape taller
    // than the card would show the window's empty pixels black (or the
    // picture of a taller card left there). Checked on the screen after
    // each change of height.
    void nothingOfThePanelWindowShowsBelowTheCard() {
        QFETCH(CardChange, change);
        const QColor under(0x2e, 0x8b, 0x57);
        SettingsSession session;
        QProcess backdrop;
        const Orv::Testing::ProcessReaper backdropReaper{backdrop};
        QVERIFY(Orv::Testing::showBackdrop(backdrop, session.user, under));
        QVERIFY(session.start());
        QCOMPARE(session.frame.size(), QSize(680, 520));
        const qint64 pid = session.pid();
        // Heights are read from what the screen shows, not from the shape,
        // so a shape that does not follow fails where the screen says so.
        const auto cardHeight = [&] {
            return Orv::Testing::ShownLauncher::read(session.user, session.frame, under).cardBottom;
        };
        const auto waitForCard = [&](const std::function<bool(int)>& height, const char* state) {
            if (QTest::qWaitFor([&] { return height(cardHeight()); }, 30000))
                return true;
            qWarning("%s: the card is drawn %d high", state, cardHeight());
            return false;
        };
        // Waits until the screen shows the launcher window as its card alone;
        // `state` names the height for a failure.
        const auto showsOnlyTheCardIn = [&](const char* state) {
            Orv::Testing::ShownLauncher shown;
            int shapedHeight = 0;
            if (QTest::qWaitFor(
                    [&] {
                        shapedHeight = Orv::Testing::shapedHeight(session.window);
                        shown =
                            Orv::Testing::ShownLauncher::read(session.user, session.frame, under);
                        return shown.onlyTheCard(shapedHeight);
                    },
                    30000))
                return true;
            qWarning("%s: %s", state, qPrintable(shown.describe(shapedHeight)));
            return false;
        };
        QVERIFY(showsOnlyTheCardIn("the search bar alone"));
        const int searchBarHeight = cardHeight();
        const auto oneRow = [&](int height) {
            return height > searchBarHeight + statusRowHeight && height < searchBarHeight + 150;
        };
        const auto settings = [](int height) { return height >= 62 + 380; };
        // Presses Tab until `entered` (the row it enters is listed only
        // once the search has answered).
        const auto tabInto = [&](const std::function<bool(int)>& entered) {
            for (int attempt = 0; attempt < 10; ++attempt) {
                pressKey(QStringLiteral("Tab"));
                if (QTest::qWaitFor([&] { return entered(cardHeight()); }, 5000))
                    return true;
            }
            return false;
        };
        // Escape until the settings are gone (a control clicked keeps the
        // first one).
        const auto leaveSettings = [&] {
            for (int attempt = 0; attempt < 3; ++attempt) {
                pressKey(QStringLiteral("Escape"));
                if (QTest::qWaitFor([&] { return !settings(cardHeight()); }, 10000))
                    return true;
            }
            qWarning("the settings stayed: the card is drawn %d high", cardHeight());
            return false;
        };
        // The settings' theme swatch `index` clicked once the pane shows it,
        // then the settings left: the list in the theme stored as `id`.
        const auto chooseTheme = [&](int index, const char* id) {
            pressKey(QStringLiteral("ctrl+comma"));
            if (!waitForCard(settings, "the settings"))
                return false;
            const QRect sidebarBelowTabs(session.frame.topLeft() + QPoint(20, 320),
                                         QSize(130, 100));
            if (!QTest::qWaitFor([&] { return session.meanLightness(sidebarBelowTabs) > 20; },
                                 30000))
                return false;
            session.user.click(session.point(Orv::Testing::SettingsPanelSpot::themeSwatch(index)));
            return QTest::qWaitFor(
                       [&] {
                           return Orv::Testing::readJsonObject(session.settingsFile)
                                      .value(QStringLiteral("launcherThemeID")) ==
                                  QLatin1String(id);
                       },
                       30000) &&
                   showsOnlyTheCardIn("the settings after a theme chosen") && leaveSettings();
        };

        switch (change) {
        case CardChange::ListNarrowedAndModeEntered: {
            typeText(QStringLiteral("c"));
            QVERIFY(waitForCard([&](int height) { return height > searchBarHeight + 250; },
                                "a long list"));
            QVERIFY(showsOnlyTheCardIn("a long list"));
            const int longList = cardHeight();
            typeText(QStringLiteral("lip"));
            QVERIFY(waitForCard(
                [&](int height) {
                    return height > searchBarHeight + statusRowHeight && height < longList;
                },
                "the list narrowed"));
            QVERIFY(showsOnlyTheCardIn("the list narrowed"));
            const int narrowed = cardHeight();
            QVERIFY(tabInto([&](int height) { return height > 0 && height != narrowed; }));
            QVERIFY(showsOnlyTheCardIn("the Clipboard mode"));
            break;
        }
        case CardChange::SettingsAndBack:
            typeText(QStringLiteral("2+3"));
            QVERIFY(waitForCard(oneRow, "one row"));
            QVERIFY(showsOnlyTheCardIn("one row"));
            pressKey(QStringLiteral("ctrl+comma"));
            QVERIFY(waitForCard(settings, "the settings"));
            QVERIFY(showsOnlyTheCardIn("the settings"));
            QVERIFY(leaveSettings());
            QVERIFY(showsOnlyTheCardIn("back from the settings"));
            break;
        case CardChange::FocusModeRows: {
            typeText(QStringLiteral("focus"));
            QVERIFY(waitForCard(oneRow, "the Focus row"));
            const auto focusRows = [&](int height) { return height > searchBarHeight + 200; };
            QVERIFY(tabInto(focusRows));
            QVERIFY(showsOnlyTheCardIn("focus mode's rows"));
            pressKey(QStringLiteral("Escape"));
            QVERIFY(waitForCard([&](int height) { return height > 0 && !focusRows(height); },
                                "back from focus mode's rows"));
            QVERIFY(showsOnlyTheCardIn("back from focus mode's rows"));
            break;
        }
        case CardChange::ThemeLightAndDark:
            typeText(QStringLiteral("2+3"));
            QVERIFY(waitForCard(oneRow, "one row"));
            QVERIFY(chooseTheme(2, "dark"));
            QVERIFY(showsOnlyTheCardIn("one row, dark"));
            QVERIFY(chooseTheme(1, "light"));
            QVERIFY(showsOnlyTheCardIn("one row, light again"));
            break;
        }

        pressKey(QStringLiteral("Escape"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(pid); }, 30000));
        QVERIFY(session.quit());
    }

    // The window layout commands from the launcher: a maximised window the
    // user works in, "left half" and Return: the panel hides, the window has
    // the keyboard again and fills the left half of the screen.
    void layoutCommandsMoveTheWindowWorkedIn() {
        WorkedInSession session;
        QVERIFY(session.start({QStringLiteral("--state"), QStringLiteral("maximized")}));
        const QRect screen = QGuiApplication::primaryScreen()->geometry(); // 1280 × 800
        QVERIFY(session.runOnWorkedIn(QStringLiteral("left half")));
        QTRY_COMPARE_WITH_TIMEOUT(decoratedFrame(session.window),
                                  QRect(0, 0, screen.width() / 2, screen.height()), 30000);
        QVERIFY(session.quit());
    }

    // A layout command of each family run over an xterm (which sizes
    // itself in character cells, so it never takes a frame exactly): the
    // xterm goes where the layout puts it as nearly as its cells allow, the
    // panel is unmapped, as the server reports, the xterm is the active
    // window with the keyboard, and the screen shows the xterm where the
    // panel was.
    void layoutCommandsGiveTheKeyboardBackToAnXterm_data() {
        QTest::addColumn<QString>("query");
        // The frame with its decorations on the 1280 × 800 screen.
        QTest::addColumn<QRect>("frame");
        QTest::newRow("halves") << QStringLiteral("left half") << QRect(0, 0, 640, 800);
        QTest::newRow("thirds") << QStringLiteral("center third") << QRect(427, 0, 427, 800);
        QTest::newRow("quarters") << QStringLiteral("top right quarter") << QRect(640, 0, 640, 400);
        QTest::newRow("centre") << QStringLiteral("center") << QRect(192, 120, 896, 560);
    }
    void layoutCommandsGiveTheKeyboardBackToAnXterm() {
        QFETCH(QString, query);
        QFETCH(QRect, frame);
        const QColor background(0x20, 0x60, 0x40);
        WorkedInSession session;
        QVERIFY(session.startXterm(QStringLiteral("60x20+40+40"), background));
        const QSize cell = sizeIncrement(session.window);
        QVERIFY2(cell.width() > 1, "the xterm gives its character cell");

        QVERIFY(showPanel(session.user, session.running));
        const QRect panel = Orv::Testing::windowFrame(Orv::Testing::launcherWindow(session.pid()));
        QVERIFY(!panel.isEmpty());
        const int searchBarHeight = panelHeight(session.pid());
        Orv::Testing::typeText(query);
        QVERIFY(waitForRows(session.pid(), searchBarHeight));
        pressKey(QStringLiteral("Return"));

        // Where the panel was, the xterm's empty text area shows now (its
        // caret and borders left out).
        const auto textArea = [&] {
            return Orv::Testing::windowFrame(session.window).adjusted(16, 32, -16, -16);
        };
        const auto done = [&] {
            return !Orv::Testing::hasVisibleWindow(session.pid()) &&
                   activeWindow() == session.window &&
                   Orv::Testing::hasKeyboard(session.worked.processId()) &&
                   nearlyFrame(decoratedFrame(session.window), frame, cell) &&
                   screenShows(textArea().intersected(panel), background);
        };
        QVERIFY2(QTest::qWaitFor(done, 30000),
                 qPrintable(QStringLiteral("orv shows %1 window(s); active 0x%2, the xterm 0x%3; "
                                           "the xterm's frame (%4, %5, %6 × %7); %8")
                                .arg(Orv::Testing::windowsOf(session.pid(), true).size())
                                .arg(activeWindow(), 0, 16)
                                .arg(session.window, 0, 16)
                                .arg(decoratedFrame(session.window).x())
                                .arg(decoratedFrame(session.window).y())
                                .arg(decoratedFrame(session.window).width())
                                .arg(decoratedFrame(session.window).height())
                                .arg(QString::fromUtf8(Orv::Testing::keyboardOwner()))));
        // The next hot key shows the panel again, with the keyboard.
        QVERIFY(showPanel(session.user, session.running));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(
            QTest::qWaitFor([&] { return !Orv::Testing::hasVisibleWindow(session.pid()); }, 30000));
        QVERIFY(session.quit());
    }

    // Return on an application whose program has gone since the list was
    // read (an entry whose program is missing is not listed): the panel stays
    // with the toast "Couldn't open NAME" on the screen until it goes by
    // itself, and the desktop's opener (a stand-in that claims success) is
    // not asked to start the same missing program. Return on a layout with
    // no window to move (no window but orv's own): the panel stays with "No
    // window to move". A link no application handles (the stand-in opener
    // fails, as the real one does then): the meeting joined, a contact
    // e-mailed and a quicklink each say they couldn't open. Wi-Fi
    // switched without NetworkManager says it couldn't. None of
    // these failures counts as a use of its row.
    void failuresAreToldOnThePanel_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("openerFails");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QByteArray>("opened"); // what the opener was asked
        QTest::newRow("a launch") << QStringLiteral("nowhere tool") << false
                                  << QStringLiteral("Couldn't open Nowhere Tool") << QByteArray();
        QTest::newRow("a layout") << QStringLiteral("left half") << false
                                  << QStringLiteral("No window to move") << QByteArray();
        QTest::newRow("join without a browser")
            << QStringLiteral("join") << true << QStringLiteral("Couldn't open the meeting link")
            << QByteArray("open https://zoom.us/j/123\n");
        QTest::newRow("e-mail without a mail program")
            << QStringLiteral("ana") << true << QStringLiteral("Couldn't open the e-mail link")
            << QByteArray("open mailto:ana@example.org\n");
        QTest::newRow("a quicklink without a browser")
            << QStringLiteral("gh open source") << true << QStringLiteral("Couldn't open GitHub")
            << QByteArray("open https://github.com/search?q=open%20source\n");
        // orv's environment holds no system bus, so no NetworkManager.
        QTest::newRow("Wi-Fi without NetworkManager")
            << QStringLiteral("wifi") << false << QStringLiteral("Couldn't turn Wi-Fi on")
            << QByteArray();
    }
    void failuresAreToldOnThePanel() {
        QFETCH(QString, query);
        QFETCH(bool, openerFails);
        QFETCH(QString, toast);
        QFETCH(QByteArray, opened);
        OpenerSession session;
        session.openerFails = openerFails;
        const QString program =
            Orv::Testing::writeProgram(session.home, QStringLiteral("gone/orv-nowhere-tool"));
        QVERIFY(!program.isEmpty());
        QVERIFY(!Orv::Testing::writeTextFile(
                     session.home, QStringLiteral(".local/share/applications/nowhere-tool.desktop"),
                     Orv::Testing::applicationEntry("Nowhere Tool", QFile::encodeName(program)))
                     .isEmpty());
        QVERIFY(writeRunningMeeting(session.home));
        QVERIFY(writeContactAna(session.home));
        QVERIFY(writeQuicklinkGitHub(session.home));
        QVERIFY(session.start());
        Orv::Testing::typeText(query);
        QVERIFY(waitForRows(session.pid(), session.searchBarHeight));
        QVERIFY(QFile::remove(program));
        const QRect panel = Orv::Testing::windowFrame(Orv::Testing::launcherWindow(session.pid()));
        pressKey(QStringLiteral("Return"));
        QVERIFY2(waitForToast(session.pid(), panel, toast), session.opened().constData());
        QVERIFY(Orv::Testing::hasKeyboard(session.pid()));
        QCOMPARE(session.opened(), opened);
        // The toast goes by itself, and the panel stays.
        QVERIFY(QTest::qWaitFor([&] { return toastCapsule(panel).isEmpty(); }, 30000));
        QVERIFY(Orv::Testing::hasVisibleWindow(session.pid()));
        QVERIFY(session.quit());
        // Every store is written by now: no row was used.
        QCOMPARE(Orv::Testing::readJsonObject(session.home +
                                              QStringLiteral("/.local/share/orv/usage.json")),
                 QJsonObject());
    }

    // Without plocate's database file search adds its notice to every
    // query, and it stands last: once the search for "tasks" has listed the
    // Reminders mode's entry row (which scores nothing for that word) and the
    // notice, Return enters the mode rather than copy the notice's command
    // line, so the next Escape leaves the mode, not the panel.
    void theFileSearchNoticeNeverTakesAModesPlace() {
        if (QFileInfo::exists(QStringLiteral("/var/lib/plocate/plocate.db")))
            QSKIP("this machine has a plocate database");
        OpenerSession session;
        session.withoutFileIndex = true;
        // The search says what it lists: Return must come after the notice.
        session.loggingRules = QStringLiteral("orv.search.debug=true");
        QVERIFY(session.start());
        typeText(QStringLiteral("tasks"));
        QVERIFY(session.running.errors.waitForLine("orv: the launcher lists 2 rows", 30000));
        pressKey(QStringLiteral("Return"));
        pressKey(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return Orv::Testing::hasVisibleWindow(session.pid()) &&
                       panelHeight(session.pid()) == session.searchBarHeight;
            },
            30000));
        QVERIFY(Orv::Testing::hasKeyboard(session.pid()));
        QVERIFY(clipboardText() != "sudo updatedb");
        QVERIFY(session.quit());
    }

    // On two monitors side by side, each 640 × 800, the display commands
    // send the window worked in to the other monitor, centred at 0.7 of it,
    // and back. The search offers a display command for its title or its
    // keywords, not for words in its title's middle ("next display"): what
    // a person types to find it is its title.
    void displayCommandsMoveTheWindowToTheOtherMonitor() {
        QVERIFY(Orv::Testing::splitIntoTwoMonitors());
        const auto join = qScopeGuard([] { Orv::Testing::joinMonitors(); });
        WorkedInSession session;
        QVERIFY(session.start({QStringLiteral("--geometry"), QStringLiteral("400x300+100+100")}));
        QVERIFY(session.runOnWorkedIn(QStringLiteral("move to next display")));
        QTRY_COMPARE_WITH_TIMEOUT(decoratedFrame(session.window), QRect(736, 120, 448, 560), 30000);
        QVERIFY(session.runOnWorkedIn(QStringLiteral("move to previous display")));
        QTRY_COMPARE_WITH_TIMEOUT(decoratedFrame(session.window), QRect(96, 120, 448, 560), 30000);
        QVERIFY(session.quit());
    }

    // The window switcher: two windows over one another, "Zebra notes" on
    // top with the keyboard; "yak report" and Return bring "Yak report" up.
    // ("yak" alone puts the running application Yak first, and Return on it
    // activates the application rather than this window.)
    // A window of the application Yak lies under "Zebra notes", the window
    // worked in; a row run from the launcher over Zebra brings Yak forward,
    // keyboard included, after the panel has handed the keyboard back.
    void launcherRowsBringTheWindowForward_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("yakTitle");
        QTest::newRow("the window switcher's row")
            << QStringLiteral("yak report") << QStringLiteral("Yak report");
        // No window title holds "yak": only the application's Running row matches.
        QTest::newRow("the application's Running row")
            << QStringLiteral("yak") << QStringLiteral("Quarterly figures");
    }
    void launcherRowsBringTheWindowForward() {
        QFETCH(QString, query);
        QFETCH(QString, yakTitle);
        QProcess yak;
        const Orv::Testing::ProcessReaper yakReaper{yak};
        yak.start(QStringLiteral(ORV_TEST_WINDOW_PATH),
                  {QStringLiteral("yak"), QStringLiteral("Yak"), QStringLiteral("--title"),
                   yakTitle, QStringLiteral("--geometry"), QStringLiteral("500x400+100+100")});
        QVERIFY(QTest::qWaitFor([&] { return yak.canReadLine(); }, 30000));
        const quint32 yakWindow = yak.readLine().trimmed().split(' ').first().toUInt();
        QVERIFY(yakWindow != 0);
        WorkedInSession session;
        QVERIFY(session.start({QStringLiteral("--title"), QStringLiteral("Zebra notes"),
                               QStringLiteral("--geometry"), QStringLiteral("500x400+100+100")}));
        QVERIFY(QTest::qWaitFor([&] { return isAbove(session.window, yakWindow); }, 30000));

        QVERIFY(session.runFromLauncher(query));
        const auto focusedName = [] {
            return run(QStringLiteral("xdotool"),
                       {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")})
                .trimmed();
        };
        QVERIFY2(QTest::qWaitFor([&] { return Orv::Testing::hasKeyboard(yak.processId()); }, 30000),
                 focusedName().constData());
        QCOMPARE(QString::fromUtf8(focusedName()), yakTitle);
        QVERIFY(QTest::qWaitFor([&] { return isAbove(yakWindow, session.window); }, 30000));
        QVERIFY(session.quit());
    }
};

ORV_GUI_TEST_MAIN(OrvEndToEndTest)
#include "tst_OrvEndToEnd.moc"
