// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/PasteServices.h"

namespace Orv {

class PlaceholderExpander;
class SnippetStore;

/// "orv.snippets.paste": pastes the snippet whose id (a `QUuid`) it is
/// handed into the application under the panel: hides the panel, waits
/// 80 ms, expands the body's placeholders (with no argument, so
/// "{argument}" stays), puts the text on the clipboard and presses Ctrl+V.
/// The clipboard keeps the text. A snippet no longer in the store does
/// nothing. Not listed among the commands. Main thread only.
class PasteSnippetCommand final : public Command {
public:
    /// Reads `store`, expands with `placeholders` and pastes through
    /// `services`; all must outlive it.
    PasteSnippetCommand(const SnippetStore& store, PlaceholderExpander& placeholders,
                        PasteServices services);

    /// "Paste Snippet".
    QString title() const override;
    /// "Substitute placeholders and paste at the cursor".
    std::optional<QString> subtitle() const override;
    /// False.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    const SnippetStore& m_store;
    PlaceholderExpander& m_placeholders;
    PasteServices m_services;
};

} // namespace Orv
