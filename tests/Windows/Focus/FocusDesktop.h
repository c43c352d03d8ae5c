// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An in-memory desktop with the focus engine over it, for the tests of focus
// mode and of its launcher rows.

#include "Core/Settings/SettingsStore.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "StoreFiles.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/Focus/FocusPanels.h"

namespace Orv::Testing {

constexpr uint ownUid = 1000;
constexpr qint64 ownPid = 600;
inline const QString editorID = QStringLiteral("org.example.Editor");
inline const QString terminalID = QStringLiteral("org.example.Terminal");

// Panels that record what the controller asks of them. A fade in is an
// apply while none showed, a fade out a tear-down while some did.
class RecordingFocusPanels final : public FocusPanels {
public:
    void apply(const QList<ScreenDescription>& screens, const FocusSettings& settings) override {
        ++applies;
        if (!shown)
            ++fadeIns;
        shown = true;
        lastScreens = screens;
        lastSettings = settings;
    }
    void tearDown() override {
        ++tearDowns;
        if (shown)
            ++fadeOuts;
        shown = false;
    }
    int refreshes() const { return applies + tearDowns; }

    int applies = 0;
    int tearDowns = 0;
    int fadeIns = 0;
    int fadeOuts = 0;
    bool shown = false;
    QList<ScreenDescription> lastScreens;
    FocusSettings lastSettings;
};

// A desktop in memory: one 1440 × 900 screen, the editor (501) with one
// window in the corner and the terminal (502) with one in the middle, and
// the controller over them with a settings file of its own.
struct Desktop {
    Desktop() {
        screens.setScreens(
            {ScreenDescription{std::nullopt, QRectF(0, 0, 1440, 900), QRectF(0, 70, 1440, 805)}});
        for (const RunningApp& app : {editor, terminal})
            processes.set(app.pid, {app.startTime, ownUid, {}});
        runningApps.setRunningApps({editor, terminal});
        appWindows.setWindows({editorWindow, terminalWindow});
        QObject::connect(&settings, &SettingsStore::recordChanged, [this] { ++writes; });
    }

    static RunningApp app(qint32 pid, const QString& desktopID, const QString& name,
                          quint32 window) {
        RunningApp listed;
        listed.pid = pid;
        listed.startTime = quint64(pid) * 10;
        listed.uid = ownUid;
        listed.name = name;
        listed.desktopID = desktopID;
        listed.windows = {window};
        return listed;
    }
    static AppWindow window(quint32 id, const RunningApp& owner, QRectF frame) {
        AppWindow listed;
        listed.id = id;
        listed.pid = owner.pid;
        listed.desktopID = owner.desktopID;
        listed.ownerName = owner.name;
        listed.frame = frame;
        return listed;
    }

    const FocusSettings& focus() const { return settings.record().focus; }
    // The frame of the listed window `id`.
    QRectF frameOf(quint32 id) const {
        for (const AppWindow& listed : appWindows.windows()) {
            if (listed.id == id)
                return listed.frame;
        }
        return {};
    }
    void moveWindow(quint32 id, QPointF by) {
        QList<AppWindow> windows = appWindows.windows();
        for (AppWindow& listed : windows) {
            if (listed.id == id)
                listed.frame.translate(by);
        }
        appWindows.setWindows(windows);
    }

    const RunningApp editor = app(501, editorID, QStringLiteral("Editor"), 41);
    const RunningApp terminal = app(502, terminalID, QStringLiteral("Terminal"), 42);
    // In the bottom-left corner of the visible frame: centring moves it.
    const AppWindow editorWindow = window(41, editor, QRectF(0, 70, 400, 300));
    // Already in the middle: centring leaves it.
    const AppWindow terminalWindow = window(42, terminal, QRectF(520, 322.5, 400, 300));

    // Its own store folder; its writes end before it goes.
    StoreTestEnvironment environment;
    FakeClock clock;
    FakeScreens screens;
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, ownUid};
    FakeAppWindows appWindows{processes, ownUid};
    FakeUserEventTime eventTime;
    RecordingFocusPanels panels;
    SettingsStore settings;
    int writes = 0;
    FocusController controller{FocusController::Services{settings, runningApps, appWindows, screens,
                                                         eventTime, clock, panels, ownPid}};
};

} // namespace Orv::Testing
