// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Placeholders/PlaceholderExpander.h"

#include "Core/Formatting/DateStyles.h"
#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Storage/Json.h"
#include "Platform/ClipboardText.h"

#include <QList>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

QCoro::Task<std::optional<QString>> ready(QString value) {
    co_return value;
}

} // namespace

PlaceholderExpander::PlaceholderExpander(Clipboard& clipboard, Clock& clock)
    : m_clipboard(clipboard)
    , m_clock(clock)
    , m_selection(clipboard) {
    registerDefaultResolvers();
}

void PlaceholderExpander::registerResolver(const QString& name, Resolver resolver) {
    m_resolvers.insert(name.toLower(), std::move(resolver));
}

void PlaceholderExpander::registerDefaultResolvers() {
    // Each reads its source when its placeholder is reached, never before.
    registerResolver(u"clipboard"_s, [&clipboard = m_clipboard] {
        return ClipboardText::read(clipboard, Clipboard::Selection::Clipboard);
    });
    registerResolver(u"selected"_s,
                     [&selection = m_selection] { return selection.selectedText(); });
    registerResolver(u"date"_s,
                     [&clock = m_clock] { return ready(DateStyles::mediumDate(clock.now())); });
    registerResolver(u"time"_s,
                     [&clock = m_clock] { return ready(DateStyles::shortTime(clock.now())); });
    registerResolver(u"uuid"_s, [] { return ready(Json::uuidText(QUuid::createUuid())); });
}

QCoro::Task<QString> PlaceholderExpander::expandPlaceholders(QString text,
                                                             std::optional<QString> argument) {
    QString result;
    const GraphemeBoundaries characters(text);
    const qsizetype count = characters.count();
    const auto character = [&](qsizetype index) {
        return QStringView(text).sliced(characters.start(index),
                                        characters.start(index + 1) - characters.start(index));
    };
    const auto span = [&](qsizetype from, qsizetype to) {
        return QStringView(text).sliced(characters.start(from),
                                        characters.start(to) - characters.start(from));
    };

    // The first "}" at or after each character (`count` when none), so a
    // text of many unclosed braces is walked once.
    QList<qsizetype> nextClose(count + 1, count);
    for (qsizetype index = count - 1; index >= 0; --index)
        nextClose[index] = character(index) == u"}" ? index : nextClose[index + 1];

    // Characters from `copied` on are still to be copied as they stand.
    qsizetype copied = 0;
    for (qsizetype open = 0; open < count; ++open) {
        if (character(open) != u"{")
            continue;
        const qsizetype close = nextClose[open + 1];
        if (close == count || close - open > maxPlaceholderLength)
            continue;

        const QString name = span(open + 1, close).toString().toLower();
        std::optional<QString> value;
        if (name == "argument"_L1) {
            value = argument;
        } else if (const auto found = m_resolvers.constFind(name); found != m_resolvers.cend()) {
            // A copy, so a resolver replaced while this one waits stays alive.
            const Resolver resolver = found.value();
            value = co_await resolver();
        }
        // Without a value the placeholder stays as written; either way the
        // walk goes on behind its "}".
        if (value) {
            result += span(copied, open);
            result += *value;
            copied = close + 1;
        }
        open = close;
    }
    result += span(copied, count);
    co_return result;
}

} // namespace Orv
