// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Placeholders/SelectionService.h"

#include "Platform/ClipboardText.h"
#include "TextExpansion/TextExpansionLogging.h"

namespace Orv {

SelectionService::SelectionService(Clipboard& clipboard)
    : m_clipboard(clipboard) {}

QCoro::Task<std::optional<QString>> SelectionService::selectedText() {
    // The clipboard watches the display exactly while there is one to read from.
    if (!m_clipboard.watchesChanges()) {
        if (!m_toldNoDisplay) {
            m_toldNoDisplay = true;
            qCWarning(lcTextExpansion).noquote()
                << "orv: no X display: the selected text cannot be read";
        }
        co_return std::nullopt;
    }
    std::optional<QString> text =
        co_await ClipboardText::read(m_clipboard, Clipboard::Selection::Primary);
    if (!text || text->isEmpty())
        co_return std::nullopt;
    co_return text;
}

} // namespace Orv
