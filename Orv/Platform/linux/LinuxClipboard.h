// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QObject>

#include <functional>
#include <memory>

namespace Orv {

class X11SelectionReader;

/// The clipboard: writes through QClipboard's CLIPBOARD mode, served by Qt on
/// the GUI thread; reads and the change count through an
/// `X11SelectionReader` on a connection and thread of its own, so a read
/// never blocks the GUI thread. Needs a QGuiApplication; main thread only.
class LinuxClipboard final : public Clipboard {
public:
    /// Reads through a reader of its own on Qt's X display; off X11 (the
    /// offscreen platform) reads answer none and changes are not watched.
    LinuxClipboard();
    /// Reads through `reader` (none: reads answer none).
    explicit LinuxClipboard(std::unique_ptr<X11SelectionReader> reader);
    ~LinuxClipboard() override;

    /// Clears the CLIPBOARD selection.
    void clear() override;
    /// Offers `text` as text/plain (served on X11 under the usual text
    /// targets too).
    void setText(const QString& text) override;
    void setFileUrl(const QString& path) override;
    /// Through QClipboard's Selection mode.
    void setPrimaryText(const QString& text) override;
    void setImagePng(const QByteArray& bytes) override;
    void setForms(const ClipboardForms& forms) override;
    /// Offered from the reader's own connection, which sees the fetch; off
    /// X11, or for a text too large for that, through Qt as `setText`.
    QCoro::Task<> offerTextForPaste(QString text, PasteTarget target,
                                    std::function<void(PasteOfferEnd)> ended) override;

    bool watchesChanges() const override;
    qint64 changeCount() const override;
    /// Told by the reader's thread, called on the main thread.
    void setChangeHandler(std::function<void()> changed) override;
    QCoro::Task<std::optional<QStringList>> targets(Selection selection) override;
    QCoro::Task<std::optional<QByteArray>> data(Selection selection, QString target) override;

private:
    // Declared before the reader, so it goes after the reader's thread: a
    // change told meanwhile is dropped with it, never called on a gone
    // clipboard.
    QObject m_changeContext;
    std::function<void()> m_changed;
    std::unique_ptr<X11SelectionReader> m_reader;
};

} // namespace Orv
