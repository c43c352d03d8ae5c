// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteTarget.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Orv {

/// Several forms of one copy, put back on the clipboard together: a text
/// and other targets with their bytes ("text/uri-list", "image/png", a
/// password manager's hint). Plain value; any thread.
struct ClipboardForms {
    /// The plain text, offered under the usual text targets; none for a copy
    /// without text.
    std::optional<QString> text;
    /// Every other target with its data, in the order offered.
    QList<QPair<QString, QByteArray>> data;

    bool isEmpty() const { return !text && data.isEmpty(); }
    friend bool operator==(const ClipboardForms&, const ClipboardForms&) = default;
};

/// The desktop's clipboard: what the commands that copy write, and what the
/// clipboard history reads after another program copies.
///
/// What Orv writes stays on offer while Orv runs; Orv serves it from its
/// event loop. Reads run elsewhere and never block that loop, so a program
/// that does not answer cannot freeze Orv. Main thread only.
class Clipboard {
public:
    /// On X11 the CLIPBOARD selection (what a copy writes) and the PRIMARY
    /// selection (the text selected last).
    enum class Selection { Clipboard, Primary };

    virtual ~Clipboard() = default;

    /// Empties the clipboard.
    virtual void clear() = 0;

    /// Puts `text` on the clipboard as plain text and nothing else,
    /// replacing what it held.
    virtual void setText(const QString& text) = 0;

    /// Puts the file at the absolute `path` on the clipboard as a copied file
    /// ("text/uri-list" with its one file URL, and the file managers'
    /// "x-special/gnome-copied-files") and, as file managers do, as its path
    /// in plain text for programs that paste text only, replacing what it
    /// held.
    virtual void setFileUrl(const QString& path) = 0;

    /// Puts `text` on the PRIMARY selection as plain text, replacing what it
    /// held, for programs that paste the selection (xterm on Shift+Insert).
    virtual void setPrimaryText(const QString& text) = 0;

    /// Puts the PNG `bytes` on the clipboard under "image/png", unchanged,
    /// replacing what it held.
    virtual void setImagePng(const QByteArray& bytes) = 0;

    /// Puts every form of `forms` on the clipboard at once, replacing what it
    /// held; an empty `forms` empties it.
    virtual void setForms(const ClipboardForms& forms) = 0;

    /// How a paste offer ended.
    enum class PasteOfferEnd {
        /// The program of the paste's target window fetched the text. Other
        /// programs' fetches (a clipboard manager's, Orv's own reads) do not
        /// count.
        Fetched,
        /// Another copy took the clipboard before any program fetched it.
        Replaced,
    };

    /// Offers `text` as plain text for a paste into `target` (on PRIMARY
    /// too when its keys read that), and calls `ended` on the main thread
    /// once, when the program owning `target.window` fetches it or another
    /// copy replaces it. Finishes once the text is on offer, so a paste
    /// keystroke sent then finds it. Where neither can be seen, the text is
    /// offered as `setText` (and `setPrimaryText`) do and `ended` never runs;
    /// the caller bounds its wait.
    virtual QCoro::Task<> offerTextForPaste(QString text, PasteTarget target,
                                            std::function<void(PasteOfferEnd)> ended) = 0;

    /// Whether changes of the CLIPBOARD selection are seen at all; false
    /// without an X display, and then `changeCount` never moves.
    virtual bool watchesChanges() const = 0;

    /// A number that moves whenever the CLIPBOARD selection changes hands,
    /// Orv's own writes included. Cheap: no round trip to the server.
    virtual qint64 changeCount() const = 0;

    /// Calls `changed` on the main thread soon after each move of
    /// `changeCount`, so a watcher sleeps until a copy comes instead of
    /// polling; replaces the earlier handler, and an empty one stops the
    /// calls. Several moves may come to one call.
    virtual void setChangeHandler(std::function<void()> changed) = 0;

    /// The targets (formats) the owner of `selection` offers, in its order;
    /// an empty list when nothing owns it, none when the owner does not
    /// answer in time.
    virtual QCoro::Task<std::optional<QStringList>> targets(Selection selection) = 0;

    /// The owner's data for `target`; none when it is refused, too large,
    /// malformed or too slow.
    virtual QCoro::Task<std::optional<QByteArray>> data(Selection selection, QString target) = 0;
};

} // namespace Orv
