// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/PasteServices.h"

#include "Core/Async/Async.h"
#include "Core/Launcher/PanelHandle.h"
#include "Core/Logging/Logging.h"
#include "Platform/Clipboard.h"
#include "Platform/PasteKeystroke.h"

namespace Orv {

// Carries a command's content into the application under the launcher panel. pasteServicesThrough
// bundles the borrowed clipboard, keystroke and clock with two callbacks onto the panel, and
// pasteAfterHiding takes such a bundle through the whole paste. It calls writeClipboard before any
// key goes out, because the receiving program fetches the content only once the key reaches it.
void writeClipboard(Clipboard& clipboard, const ClipboardContent& content) {
    clipboard.clear();
    switch (content.kind) {
    case ClipboardContent::Kind::Text:
        clipboard.setText(content.text);
        break;
    case ClipboardContent::Kind::File:
        clipboard.setFileUrl(content.text);
        break;
    case ClipboardContent::Kind::ImagePng:
        clipboard.setImagePng(content.png);
        break;
    }
}

PasteServices pasteServicesThrough(const PanelHandle& panel, Clipboard& clipboard,
                                   PasteKeystroke& keystroke, Clock& clock) {
    // Both lambdas hold their own copy of the handle, so they stay callable after the caller's
    // `panel` is gone.
    return PasteServices{clipboard, keystroke, clock, [panel] { panel.hide(); },
                         [panel] { return panel.keyboardIsBack(); }};
}

// Both parameters are taken by value because the coroutine outlives the caller's statement: the
// copies live in its frame across each co_await.
QCoro::Task<> pasteAfterHiding(PasteServices services, PasteContentSource content) {
    if (services.hidePanel)
        services.hidePanel();
    // Cancelled or not, the paste goes on once the wait ends.
    co_await sleep(services.clock, pasteDelayAfterHiding);
    // An unset callback makes this true, so the loop below never reaches its unguarded call of an
    // empty std::function.
    bool keyboardBack = !services.keyboardIsBack || services.keyboardIsBack();
    // Adds up the requested sleeps rather than measuring time: 3000 ms in steps of 10 ms gives at
    // most 300 polls, and late wake-ups stretch the real wait.
    for (auto waited = std::chrono::milliseconds(0); !keyboardBack && waited < pasteKeyboardWait;
         waited += pasteKeyboardPoll) {
        co_await sleep(services.clock, pasteKeyboardPoll);
        keyboardBack = services.keyboardIsBack();
    }
    const std::optional<ClipboardContent> made = co_await content();
    if (!made)
        co_return;
    // Written ahead of the checks below, so their early returns still leave the content there for
    // pasting by hand.
    writeClipboard(services.clipboard, *made);
    if (!keyboardBack) {
        qCWarning(lcCommands, "orv: the keyboard did not come back to the window under the "
                              "panel; the paste waits on the clipboard");
        co_return;
    }
    // A window that cannot be named pastes on Ctrl+V, as most programs do.
    const PasteTarget target = services.keystroke.pasteTarget().value_or(PasteTarget{});
    if (target.readsPrimary()) {
        // Its keys paste the selection: an image there would paste the older
        // selected text instead.
        if (made->kind == ClipboardContent::Kind::ImagePng) {
            qCWarning(lcCommands, "orv: the focused terminal pastes text only; the image "
                                  "waits on the clipboard");
            co_return;
        }
        services.clipboard.setPrimaryText(made->text);
    }
    services.keystroke.postPasteKeystroke(target.keys);
}

} // namespace Orv
