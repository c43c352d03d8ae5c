// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;
class PlaceholderExpander;
class SnippetStore;

/// "orv.snippets.copy": puts the snippet whose id (a `QUuid`) it is handed
/// on the clipboard, its placeholders expanded (with no argument). Does not
/// hide the panel itself, wait or paste. A snippet no longer in the store
/// does nothing. Not listed among the commands. Main thread only.
class CopySnippetCommand final : public Command {
public:
    /// Reads `store`, expands with `placeholders` and writes `clipboard`;
    /// all must outlive it.
    CopySnippetCommand(const SnippetStore& store, PlaceholderExpander& placeholders,
                       Clipboard& clipboard);

    /// "Copy Snippet to Clipboard".
    QString title() const override;
    /// False.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    const SnippetStore& m_store;
    PlaceholderExpander& m_placeholders;
    Clipboard& m_clipboard;
};

} // namespace Orv
