// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/ChatViewerHandoff.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Async/Clock.h"

#include <QCoro/QCoroTask>
#include <QLatin1String>
#include <QObject>
#include <QRectF>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQmlComponent;
class QQmlEngine;
class QQuickView;

namespace Orv {

class SearchModel;

class ChatHistoryRepository;
class ChatWorkspace;
class InputBarKeys;
class KeyboardLayout;
class ProcessReaper;
class Screens;
class SessionIndex;
class UserEventTime;
class WindowFrameStore;
class WindowSystem;

/// What the chat viewer is made with. Every reference must outlive the
/// controller.
struct ChatViewerServices {
    /// Where the sidebar's conversations and their transcripts come from;
    /// the controller keeps it.
    std::unique_ptr<ChatHistoryRepository> history;
    /// The application's one session index, shared with the launcher.
    SessionIndex& sessionIndex;
    /// The agent a stored conversation was held with, by `claudeAgentName`.
    ChatWorkspaceService::AgentLookup agentLookup;
    /// Takes the tools of the runners the window drops.
    ProcessReaper& reaper;
    /// Times the conversations and the frame's keeping.
    Clock& clock;
    /// Whether a kept frame still lies on a screen; the work area.
    Screens& screens;
    /// Hands the window the keyboard.
    WindowSystem& windows;
    /// The time of the user's last action, which the window manager's focus
    /// stealing prevention accepts.
    const UserEventTime& eventTime;
    /// Keeps the window's frame across runs.
    WindowFrameStore& frames;
    /// Where the input bar's list shortcuts lie on the keyboard.
    const KeyboardLayout& keyboardLayout;
    /// Readies the window's QML engine before the view loads (the view kit's
    /// and the conversation rows' services, the palette on the user's
    /// theme); none: nothing.
    std::function<void(QQmlEngine& engine)> prepareEngine;
};

/// The chat viewer: one decorated window titled "Chat Viewer" showing
/// `ChatViewerView.qml` over the controller's `ChatWorkspace` (which starts
/// in the home folder) and its `ChatWorkspaceService`.
///
/// Made once at launch; the window is built by `prepare` or the first `show`
/// and kept:
/// closing it only hides it and closes the open conversation (its runner
/// stopped, the tool's input ended), keeping the folder and its history, so
/// the next `show` brings back the same window without a conversation.
///
/// Its frame is kept under "orv.chatViewer" in the window-frames store, half
/// a second after the last move or resize and by `keepFrameNow` (at quit),
/// and restored when the window is built if it is sound and meets a screen;
/// else the window opens at 1200 × 800 (shrunk to the work area) where the
/// window manager puts it. It cannot get smaller than 900 × 600.
///
/// Main thread only.
class ChatViewerController final : public QObject {
    Q_OBJECT

public:
    /// The window's title.
    static constexpr QLatin1String windowTitle{"Chat Viewer"};
    /// How long after the last move or resize the frame is kept.
    static constexpr std::chrono::milliseconds frameKeepDelay{500};

    explicit ChatViewerController(ChatViewerServices services, QObject* parent = nullptr);
    /// Drops the window first (its view binds to the workspace), then the
    /// service, whose runner's tool finishes in the reaper.
    ~ChatViewerController() override;

    /// The window's workspace.
    ChatWorkspace& workspace() const { return *m_workspace; }
    /// The window's service.
    ChatWorkspaceService& service() const { return *m_service; }
    /// The window; null until `prepare` or the first `show`.
    QQuickView* window() const { return m_window.get(); }

    /// Readies the window's view ahead of the first `show`, which then only
    /// puts it up: the window is made hidden, the view's QML compiles on the
    /// engine's loader thread and its items are made in short slices of
    /// later idle turns. A `show` before that ended finishes it at once.
    /// Nothing once the window exists. The launch calls it a second after
    /// it ends.
    void prepare();

    /// Calls `prepare` once `model` is in a mode of the provider
    /// `ownerProviderID` (the agents'), the only place the window opens
    /// from: Orv idles without the window's engine until agents are used.
    /// `model` must outlive the controller or it is dropped first.
    void prepareInModesOf(const SearchModel& model, const QString& ownerProviderID);

    /// Puts the window up (building it the first time), raised and with the
    /// keyboard for the user's last action, then, in a task of its own,
    /// opens the conversation `handoff` names: in the same folder at once,
    /// in another after moving the workspace there. Without a hand-off the
    /// window shows what it holds.
    void show(std::optional<ChatViewerHandoff> handoff = std::nullopt);

    /// Writes the window's last frame to the store now, when one waits to be
    /// kept; the program's end calls it.
    void keepFrameNow();

Q_SIGNALS:
    /// A hand-off `show` started has done what it could (or was overtaken by
    /// a close).
    void handoffApplied();

protected:
    /// Turns the window's close into a hide that closes the conversation.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ViewIncubator;

    void makeWindow();
    QVariantMap viewProperties() const;
    void ensureWindow();
    void startIncubating();
    void takePreparedView();
    void placeWindow();
    QCoro::Task<> applyHandoff(ChatViewerHandoff handoff);
    void handleWindowWillClose();
    void noteFrameChange();
    /// Once the window manager has framed a window opened at the fresh
    /// size: shrinks and moves it so that its decorations fit the work area
    /// too, which the size could not count before they were known.
    void fitDecorationsOnce();

    ChatViewerServices m_services;
    std::unique_ptr<ChatWorkspace> m_workspace;
    std::unique_ptr<ChatWorkspaceService> m_service;
    std::unique_ptr<InputBarKeys> m_keys;
    // Counts the window's closes: a hand-off that sees a close after it
    // started goes no further.
    quint64 m_closes = 0;
    // The frame waiting to be kept, in y-up points, and the clock's timer
    // that keeps it.
    std::optional<QRectF> m_pendingFrame;
    Clock::TimerId m_frameTimer = 0;
    // Whether the window opened at the fresh size waits for its decorations
    // to be counted.
    bool m_decorationsToFit = false;
    // Whether the first show has placed the window.
    bool m_placed = false;
    // The view compiled and being made by `prepare`, until the window holds
    // it or the first show loads it itself. The component is the window's
    // child.
    QQmlComponent* m_preparedComponent = nullptr;
    std::unique_ptr<ViewIncubator> m_incubator;
    // Declared last: its view binds to everything above, so it goes first.
    std::unique_ptr<QQuickView> m_window;
};

} // namespace Orv
