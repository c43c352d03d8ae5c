// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetResult.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Storage/Json.h"

using namespace Qt::StringLiterals;

namespace Orv {

SnippetResult::SnippetResult(Snippet snippet)
    : m_snippet(std::move(snippet)) {}

QString SnippetResult::typeName() const {
    return u"SnippetResult"_s;
}

QString SnippetResult::id() const {
    return u"orv.snippets."_s + Json::uuidText(m_snippet.id);
}

QString SnippetResult::title() const {
    return m_snippet.name;
}

std::optional<QString> SnippetResult::subtitle() const {
    QString preview = m_snippet.body;
    preview.replace(u'\n', u' ');
    const GraphemeBoundaries characters(preview);
    if (characters.count() > previewLength)
        preview.truncate(characters.start(previewLength));
    if (m_snippet.trigger.isEmpty())
        return preview;
    return u"Trigger: "_s + m_snippet.trigger + u" · "_s + preview;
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
