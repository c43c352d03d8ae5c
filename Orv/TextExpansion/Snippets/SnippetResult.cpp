// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetResult.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Search/DefaultRowData.h"
#include "Core/Storage/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// The body with each line feed as a space, cut at `length` characters.
QString preview(const QString& body, qsizetype length) {
    // A body may be long; its first characters lie in its first units. The
    // boundaries inside a piece are those of the whole text, so a piece
    // holding more than `length` characters tells where to cut.
    constexpr qsizetype pieceLength = 1024;
    QString text = body.first(std::min(body.size(), pieceLength));
    // One unit for one: where characters begin does not move.
    text.replace(u'\n', u' ');
    GraphemeBoundaries characters(text);
    if (characters.count() > length) {
        text.truncate(characters.start(length));
        return text;
    }
    if (text.size() == body.size())
        return text;
    // Fewer than `length` characters in the piece: marks piled on letters.
    text = body;
    text.replace(u'\n', u' ');
    characters = GraphemeBoundaries(text);
    if (characters.count() > length)
        text.truncate(characters.start(length));
    return text;
}

} // namespace

SnippetResult::SnippetResult(Snippet snippet)
    : m_snippet(std::move(snippet))
    , m_subtitle(m_snippet.trigger.isEmpty() ? preview(m_snippet.body, previewLength)
                                             : u"Trigger: "_s + m_snippet.trigger + u" · "_s +
                                                   preview(m_snippet.body, previewLength)) {}

QVariant SnippetResult::rowData() const {
    return DefaultRowData::withBadge(u"Snippet"_s);
}

QString SnippetResult::id() const {
    return u"orv.snippets."_s + Json::uuidText(m_snippet.id);
}

QString SnippetResult::title() const {
    return m_snippet.name;
}

std::optional<QString> SnippetResult::subtitle() const {
    return m_subtitle;
}

ResultIcon SnippetResult::icon() const {
    return ResultIcon::tile(u"text.cursor"_s, TileTint::Green);
}

CommandInvocation SnippetResult::primaryInvocation() const {
    return {"orv.snippets.paste", AnyCommandArgument(m_snippet.id)};
}

QString SnippetResult::primaryActionTitle() const {
    return u"Paste"_s;
}

QList<ResultAction> SnippetResult::actions() const {
    const AnyCommandArgument argument(m_snippet.id);
    return {
        {u"orv.snippets.action.paste"_s,
         u"Paste"_s,
         u"arrow.down.doc"_s,
         Qt::Key_Return,
         {},
         {"orv.snippets.paste", argument},
         false,
         std::nullopt},
        {u"orv.snippets.action.copy"_s,
         u"Copy"_s,
         u"doc.on.doc"_s,
         Qt::Key_C,
         Qt::ControlModifier | Qt::ShiftModifier,
         {"orv.snippets.copy", argument},
         false,
         std::nullopt},
    };
}

double SnippetResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
