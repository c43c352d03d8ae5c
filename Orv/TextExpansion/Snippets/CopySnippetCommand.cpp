// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/CopySnippetCommand.h"

#include "Platform/PasteServices.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Copies a snippet in one pass: the id is looked up in the store, the body expanded, and the text
// written to the clipboard. Unlike the paste command, it starts expanding at once instead of after
// the panel has been hidden.
CopySnippetCommand::CopySnippetCommand(const SnippetStore& store, PlaceholderExpander& placeholders,
                                       Clipboard& clipboard)
    : Command("orv.snippets.copy")
    , m_store(store)
    , m_placeholders(placeholders)
    , m_clipboard(clipboard) {}

QString CopySnippetCommand::title() const {
    return u"Copy Snippet to Clipboard"_s;
}

bool CopySnippetCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> CopySnippetCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QUuid* id = commandArgument<QUuid>(argument);
    // Held by value across the wait below, so an edit or removal in the store does not affect this
    // copy.
    const std::optional<Snippet> snippet = id ? m_store.item(*id) : std::nullopt;
    if (!snippet)
        co_return;
    auto expanded = m_placeholders.expandPlaceholders(snippet->body);
    // Awaited on its own line: g++ 12 mishandles temporaries beside a co_await.
    QString text = co_await std::move(expanded);
    writeClipboard(m_clipboard, ClipboardContent::plainText(std::move(text)));
}

} // namespace Orv
