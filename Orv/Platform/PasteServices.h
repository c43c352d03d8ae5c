// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace Orv {

class Clipboard;
class Clock;
class PanelHandle;
class PasteKeystroke;

/// One thing a command puts on the clipboard: a text, one file, or a PNG
/// image. Plain value; any thread.
struct ClipboardContent {
    enum class Kind { Text, File, ImagePng };

    Kind kind = Kind::Text;
    /// The text of `Text`, the absolute path of `File`.
    QString text;
    /// The bytes of `ImagePng`.
    QByteArray png;

    static ClipboardContent plainText(QString text) { return {Kind::Text, std::move(text), {}}; }
    static ClipboardContent file(QString path) { return {Kind::File, std::move(path), {}}; }
    static ClipboardContent imagePng(QByteArray bytes) {
        return {Kind::ImagePng, {}, std::move(bytes)};
    }

    friend bool operator==(const ClipboardContent&, const ClipboardContent&) = default;
};

/// Empties `clipboard`, then puts `content` on it (`setText`, `setFileUrl`
/// or `setImagePng`). Main thread only.
void writeClipboard(Clipboard& clipboard, const ClipboardContent& content);

/// What a command that pastes into the focused application needs. Every
/// reference must outlive the commands given it. Main thread only.
struct PasteServices {
    /// The clipboard the pasted content goes through.
    Clipboard& clipboard;
    /// Presses the paste keys of whatever application has the keyboard.
    PasteKeystroke& keystroke;
    /// Times the pause between hiding the panel and pasting.
    Clock& clock;
    /// Hides the launcher panel and resets its search; does nothing once the
    /// panel is gone.
    std::function<void()> hidePanel;
    /// Whether the window the hidden panel gave the keyboard back to has it
    /// now; true when it gave it to none. Unset: taken as back.
    std::function<bool()> keyboardIsBack;
};

/// The services of a paste through `clipboard`, `keystroke` and `clock` that
/// hides the panel `panel` reaches and asks it whether the keyboard is back:
/// made before the panel exists, they reach the one the launch makes later.
PasteServices pasteServicesThrough(const PanelHandle& panel, Clipboard& clipboard,
                                   PasteKeystroke& keystroke, Clock& clock);

/// How long a paste waits at least after hiding the panel, so that the
/// application under it has the keyboard back before Ctrl+V arrives.
inline constexpr std::chrono::milliseconds pasteDelayAfterHiding{80};
/// How long after that it waits at most for the window manager to hand the
/// keyboard back (a busy machine can take longer than the first wait; a
/// window manager starved of the processor was seen taking over a second),
/// and how often it looks.
inline constexpr std::chrono::milliseconds pasteKeyboardWait{3000};
inline constexpr std::chrono::milliseconds pasteKeyboardPoll{10};

/// Makes the content a paste writes; none when there is nothing to write.
using PasteContentSource = std::function<QCoro::Task<std::optional<ClipboardContent>>()>;

/// The paste into the application under the panel, in this order: hides the
/// panel, waits `pasteDelayAfterHiding` on the clock and then until
/// `keyboardIsBack` (at most `pasteKeyboardWait` more), asks `content`; only
/// when it gives something, clears the clipboard, writes it and posts the
/// paste keys of the window with the keyboard (`PasteKeystroke::pasteTarget`;
/// Ctrl+V when it names none). For keys that paste PRIMARY the text (a
/// file's path) goes there too; an image is not pasted there at all. With
/// nothing to write the clipboard keeps what it held and no key is sent.
/// When the keyboard never came back, no key is posted either: it would
/// reach whichever window the pointer is over, or none; the content waits
/// on the clipboard. Starts and ends on the main thread.
QCoro::Task<> pasteAfterHiding(PasteServices services, PasteContentSource content);

} // namespace Orv
