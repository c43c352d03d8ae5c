// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/PasteSnippetCommand.h"

#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

PasteSnippetCommand::PasteSnippetCommand(const SnippetStore& store,
                                         PlaceholderExpander& placeholders, PasteServices services)
    : Command("orv.snippets.paste")
    , m_store(store)
    , m_placeholders(placeholders)
    , m_services(std::move(services)) {}

QString PasteSnippetCommand::title() const {
    return u"Paste Snippet"_s;
}

std::optional<QString> PasteSnippetCommand::subtitle() const {
    return u"Substitute placeholders and paste at the cursor"_s;
}

bool PasteSnippetCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> PasteSnippetCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QUuid* id = commandArgument<QUuid>(argument);
    const std::optional<Snippet> snippet = id ? m_store.item(*id) : std::nullopt;
    if (!snippet)
        co_return;
    // The body as it is now: an edit while the paste waits does not reach it.
    PlaceholderExpander& placeholders = m_placeholders;
    auto pasted = pasteAfterHiding(
        m_services,
        [&placeholders, body = snippet->body]() -> QCoro::Task<std::optional<ClipboardContent>> {
            // Read only after the panel is gone: "{selected}" and
            // "{clipboard}" then see what the user left.
            auto expanded = placeholders.expandPlaceholders(body);
            QString text = co_await std::move(expanded);
            co_return ClipboardContent::plainText(std::move(text));
        });
    co_await std::move(pasted);
}

} // namespace Orv
