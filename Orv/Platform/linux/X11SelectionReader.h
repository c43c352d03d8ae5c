// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QByteArray>
#include <QFuture>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Orv {

/// Reads X selections for Orv on a connection and thread of its own, and
/// counts the changes of the CLIPBOARD selection's owner (XFixes). It can
/// also offer a text itself, so that Orv sees when a paste fetched it.
///
/// A read asks for TARGETS or one target, follows INCR transfers, and is
/// bounded: past `Limits::timeout` of silence, `Limits::wholeTransfer` or
/// `Limits::maxBytes` it answers none and
/// logs one "orv.clipboard" line naming the target and the size, never the
/// content. Reads run one at a time in the order asked. As the reads never
/// touch Qt's connection, a hung owner cannot block the GUI thread, and the
/// GUI thread keeps serving Orv's own offers while a read waits.
///
/// Construction, `changeCount` and the reads may be called on any one thread
/// (the GUI thread in Orv); the futures finish on the reader's thread.
class X11SelectionReader {
public:
    struct Limits {
        /// The longest the owner may keep silent: before it answers, and
        /// between two pieces of an INCR transfer.
        std::chrono::milliseconds timeout{2000};
        /// The longest an INCR transfer may take in all while its pieces
        /// keep coming.
        std::chrono::milliseconds wholeTransfer{30000};
        /// The most bytes a read accepts.
        qsizetype maxBytes = qsizetype(64) * 1024 * 1024;
    };

    /// Connects to the X display `displayName` (the DISPLAY variable's when
    /// empty) and starts watching. Without a display every read answers none
    /// and the count stays.
    explicit X11SelectionReader(const QByteArray& displayName = {});
    /// The same with other limits (tests and benchmarks).
    X11SelectionReader(const QByteArray& displayName, Limits limits);
    /// Answers every read still waiting with none and joins the thread.
    ~X11SelectionReader();

    X11SelectionReader(const X11SelectionReader&) = delete;
    X11SelectionReader& operator=(const X11SelectionReader&) = delete;

    /// Whether the connection and the XFixes watch stand.
    bool isConnected() const;

    /// Moves each time the CLIPBOARD selection changes owner; an atomic read.
    qint64 changeCount() const;

    /// Calls `changed` on the reader's thread after each move of the count;
    /// replaces the earlier handler, which is not called once this returns.
    void setChangeHandler(std::function<void()> changed);

    /// The targets `selection`'s owner offers, by name and in its order.
    QFuture<std::optional<QStringList>> readTargets(Clipboard::Selection selection);

    /// The owner's data for `target`.
    QFuture<std::optional<QByteArray>> read(Clipboard::Selection selection, const QString& target);

    /// Takes the CLIPBOARD selection (and PRIMARY when `target` pastes
    /// that) on the reader's connection and serves `utf8` as plain text
    /// ("UTF8_STRING", "text/plain;charset=utf-8") until another client
    /// takes it. `ended` runs once on the reader's thread: the first time
    /// the client owning `target.window` fetches the text (found by the
    /// client part of the window ids, which the server hands out alike to
    /// every client), or when another client takes CLIPBOARD before that.
    /// A fetch by any other client, a clipboard manager's say, is served
    /// and goes unheard; so does every fetch when the target window is 0.
    /// A newer offer drops the older one's `ended` unheard. Served before
    /// any read still queued. Answers true once the selections are held;
    /// false without a display, when the server refuses them, or for a text
    /// too large for one request (the caller offers it otherwise).
    QFuture<bool> offerText(const QByteArray& utf8, const PasteTarget& target,
                            std::function<void(Clipboard::PasteOfferEnd)> ended);

private:
    struct Worker;
    std::unique_ptr<Worker> m_worker;
};

} // namespace Orv
