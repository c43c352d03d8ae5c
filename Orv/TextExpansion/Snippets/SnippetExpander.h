// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationSource.h"
#include "TextExpansion/Snippets/Snippet.h"
#include "TextExpansion/Snippets/TypedTriggerWatch.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class Clipboard;
class Clock;
class KeyTap;
class PasteKeystroke;
class PlaceholderExpander;
class SnippetStore;
struct ClipboardForms;

/// Types a snippet's body in place of its trigger, in whatever program the
/// user types: while running it follows the session's key presses through a
/// key tap, keeps the last 64 typed characters (on the tap's own thread, in
/// a `TypedTriggerWatch`: plain typing never wakes the main thread), and
/// when they end with a snippet's trigger it waits for the trigger's last
/// key to come up, deletes the typed trigger with BackSpace presses and
/// pastes the expanded body with the keys of the program typed in (a
/// terminal's among them). The user's clipboard goes back afterwards.
///
/// What it sees may come from password fields: the typed characters stay in
/// memory only, are dropped on stop and at every match, and are never
/// logged. Main thread only.
class SnippetExpander final : public QObject {
    Q_OBJECT
    /// Whether the key presses are followed.
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    /// The message of the last failed start or of a stream that ended;
    /// empty when there is none.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    /// What the expander works with; every reference must outlive it.
    struct Services {
        KeyTap& keyTap;
        const SnippetStore& store;
        PlaceholderExpander& placeholders;
        Clipboard& clipboard;
        PasteKeystroke& keystroke;
        Clock& clock;
    };

    /// The most user-perceived characters kept of what was typed.
    static constexpr qsizetype bufferLimit = TypedTriggerWatch::bufferLimit;
    /// The longest wait for the trigger's last key to come up before the
    /// typed trigger is deleted, so the program typed in has handled it.
    static constexpr std::chrono::milliseconds typingSettleDelay{20};
    /// The longest the user's clipboard waits to come back when the program
    /// pasted in is not seen fetching the pasted text (other programs'
    /// fetches, a clipboard manager's, do not end the wait). Long, because putting it back ends
    /// the offer: a program kept busy for seconds before it asks for the
    /// text would paste nothing. A newer copy ends the wait at once.
    static constexpr std::chrono::milliseconds restoreTimeout{10'000};

    /// What the snippets' settings show when the keyboard cannot be
    /// watched: "Couldn't watch the keyboard: " and the tap's `cause`.
    static QString failureMessage(const QString& cause);

    explicit SnippetExpander(Services services, QObject* parent = nullptr);
    ~SnippetExpander() override;

    /// Starts following the key presses. Does nothing while running. A
    /// failure sets `lastError` and logs the tap's cause; success clears it.
    void start();
    /// Stops following them and forgets what was typed; `lastError` stays.
    /// An expansion already started finishes.
    void stop();
    /// The switch of the Snippets settings: starts (true) or stops (false)
    /// this expander; reads and writes no setting, and does nothing once the
    /// expander is gone.
    std::function<void(bool enabled)> runningSwitch();

    bool isRunning() const { return m_running; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }

    /// What was typed since the last match or break (tests, with a key tap
    /// that delivers on this thread).
    const QString& buffer() const { return m_watch->buffer(); }

Q_SIGNALS:
    void isRunningChanged();
    void lastErrorChanged();
    /// An expansion ended: the user's clipboard went back, or was left to a
    /// later expansion or to a newer copy; or it never began, as no window
    /// had the keyboard to paste in.
    void expansionFinished();

private:
    struct PendingRestore;

    void triggerTyped(quint32 keyCode);
    void keyReleased(quint32 keyCode);
    QCoro::Task<> expand(Snippet snippet, CancellationToken triggerKeyUp);
    QCoro::Task<std::optional<ClipboardForms>> keepClipboard();
    void tapEnded(const QString& cause);
    void setRunning(bool running);
    void setLastError(std::optional<QString> error);

    Services m_services;
    bool m_running = false;
    std::optional<QString> m_lastError;
    // Shared with the tap's thread, which feeds it the presses.
    std::shared_ptr<TypedTriggerWatch> m_watch = std::make_shared<TypedTriggerWatch>();
    // The key that typed the last matched trigger, until it comes up.
    std::optional<QPair<quint32, CancellationSource>> m_triggerKeyDown;
    // The user's clipboard kept by the expansion whose text is on offer; a
    // later expansion takes it over rather than keeping its predecessor's text.
    std::unique_ptr<PendingRestore> m_pendingRestore;
    quint64 m_expansions = 0;
    // The waits for the end of the expansions' offers.
    QList<QPair<quint64, CancellationSource>> m_restoreWaits;
};

} // namespace Orv
