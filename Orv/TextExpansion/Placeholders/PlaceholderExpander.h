// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Platform/Clipboard.h"
#include "TextExpansion/Placeholders/SelectionService.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

/// Turns a template with placeholders ("{date}", "{clipboard}") into the text
/// to insert: the snippets, typed-trigger expansion and quicklinks all go
/// through the one instance `TextExpansionFeature` makes.
///
/// A placeholder is a name of at most 63 characters between braces, matched
/// without regard to case and never trimmed. "argument" is the caller's
/// value; the other names are looked up among the resolvers. A placeholder
/// without a value stays as written; values are inserted as they are and
/// never scanned again, and there is no nesting and no escape. Characters
/// are user-perceived ones: a "{" carrying a combining mark is no brace.
///
/// Built in, in this order: "clipboard" (the CLIPBOARD's plain text; an empty
/// text is a value), "selected" (`SelectionService`), "date" and "time" (the
/// medium date and short time of `DateStyles`, at the clock's now) and "uuid"
/// (a new random UUID in upper case).
///
/// Main thread only; it must outlive every expansion it started.
class PlaceholderExpander {
public:
    /// Answers a placeholder's value when it is reached; none leaves the
    /// placeholder as written. It may wait; expansion waits with it.
    using Resolver = std::function<QCoro::Task<std::optional<QString>>()>;

    /// The most characters from "{" up to its "}", the "{" counted.
    static constexpr qsizetype maxPlaceholderLength = 64;

    /// Registers the built-in resolvers over `clipboard` and `clock`, which
    /// must outlive the expander.
    PlaceholderExpander(Clipboard& clipboard, Clock& clock);

    PlaceholderExpander(const PlaceholderExpander&) = delete;
    PlaceholderExpander& operator=(const PlaceholderExpander&) = delete;

    /// `text` with its placeholders replaced; "{argument}" by `argument`.
    /// Resolvers run one at a time, in text order, once per occurrence:
    /// two "{uuid}" give two identifiers. Never fails.
    QCoro::Task<QString> expandPlaceholders(QString text,
                                            std::optional<QString> argument = std::nullopt);

    /// Stores `resolver` under `name` in lower case, replacing any there.
    /// "argument" is answered before the resolvers, so one of that name
    /// never runs.
    void registerResolver(const QString& name, Resolver resolver);

    /// Registers the five built-in resolvers (again), replacing others of
    /// their names.
    void registerDefaultResolvers();

private:
    Clipboard& m_clipboard;
    Clock& m_clock;
    SelectionService m_selection;
    QHash<QString, Resolver> m_resolvers;
};

} // namespace Orv
