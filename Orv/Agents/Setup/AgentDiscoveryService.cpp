// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/AgentDiscoveryService.h"

#include "Agents/ClaudeFolders.h"
#include "Core/Matching/CodePointOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

QStringView trimSpacesAndTabs(QStringView text) {
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// The text of a file that is strict UTF-8 (a byte order mark is kept as a
// character, so it spoils a first line "---" as it would for the tool).
std::optional<QString> readUtf8(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Each space-separated word gets its first letter in title case and every
// later letter in lower case. Marks before the word's first letter or digit
// (a quote) stay; a word that begins with a digit ("2nd") keeps its letters
// lower case; only a space starts a new word.
QString capitalizeWords(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool beforeFirstLetter = true;
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        const qsizetype width = pair ? 2 : 1;
        if (codePoint == u' ') {
            beforeFirstLetter = true;
            result += u' ';
        } else if (QChar::isLetter(codePoint)) {
            const char32_t mapped =
                beforeFirstLetter ? QChar::toTitleCase(codePoint) : QChar::toLower(codePoint);
            result += QStringView(QChar::fromUcs4(mapped));
            beforeFirstLetter = false;
        } else if (QChar::isNumber(codePoint)) {
            result += text.sliced(i, width);
            beforeFirstLetter = false;
        } else {
            result += text.sliced(i, width);
        }
        i += width;
    }
    return result;
}

QString displayNameOf(const QString& name) {
    QString words = name.startsWith(u"orv-") ? name.sliced(4) : name;
    words.replace(u'-', u' ').replace(u'_', u' ');
    return capitalizeWords(words);
}

QString modeKeywordOf(const QString& displayName) {
    const QStringList words = displayName.split(u' ', Qt::SkipEmptyParts);
    return (words.isEmpty() ? displayName : words.first()).toLower();
}

} // namespace

QList<Agent> AgentDiscoveryService::discoverAgents() {
    const QDir folder(ClaudeFolders::agents());
    if (!folder.exists())
        return {};
    // Regular files only (links followed): no folders, and nothing such as a
    // pipe that would block start-up. Without QDir::Hidden, names beginning
    // with "." are left out.
    QStringList names = folder.entryList(QDir::Files | QDir::Readable, QDir::Unsorted);
    // The order agents of equal display name keep.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return precedesByCodePoint(a, b); });

    QList<Agent> agents;
    for (const QString& name : std::as_const(names)) {
        if (QFileInfo(name).suffix() != u"md")
            continue;
        std::optional<Agent> agent =
            parseAgentDefinition(QUrl::fromLocalFile(folder.filePath(name)));
        if (agent && !hiddenAgentNames().contains(agent->claudeAgentName))
            agents.append(std::move(*agent));
    }
    std::stable_sort(agents.begin(), agents.end(), [](const Agent& a, const Agent& b) {
        return precedesByCodePoint(a.displayName, b.displayName);
    });
    return agents;
}

std::optional<Agent> AgentDiscoveryService::parseAgentDefinition(const QUrl& url) {
    const std::optional<QString> text = readUtf8(url.toLocalFile());
    if (!text)
        return std::nullopt;
    std::optional<FrontMatter> frontMatter = parseFrontMatter(*text);
    if (!frontMatter)
        return std::nullopt;
    const QString& name = frontMatter->name;
    const QString displayName = displayNameOf(name);
    return Agent{
        .id = u"orv.agent."_s + name,
        .claudeAgentName = name,
        .displayName = displayName,
        .icon = name == u"orv-claude" ? ResultIcon::asset(u"AgentClaude"_s)
                                      : ResultIcon::systemSymbol(u"sparkles"_s),
        .runtime = Agent::Runtime::Claude,
        .modeKeyword = modeKeywordOf(displayName),
        .description = std::move(frontMatter->description),
        .definitionURL = url,
    };
}

std::optional<AgentDiscoveryService::FrontMatter>
AgentDiscoveryService::parseFrontMatter(QStringView text) {
    const auto lines = text.tokenize(u'\n');
    auto line = lines.begin();
    if (line == lines.end() || *line != u"---")
        return std::nullopt;
    QHash<QString, QString> keys;
    for (++line; line != lines.end() && *line != u"---"; ++line) {
        const QStringView current = *line;
        const qsizetype colon = current.indexOf(u':');
        if (colon < 0)
            continue;
        keys.insert(trimSpacesAndTabs(current.first(colon)).toString().toLower(),
                    trimSpacesAndTabs(current.sliced(colon + 1)).toString());
    }
    const QString name = keys.value(u"name"_s);
    if (name.isEmpty())
        return std::nullopt;
    const auto description = keys.constFind(u"description"_s);
    return FrontMatter{
        name,
        description == keys.cend() ? std::nullopt : std::optional(*description),
    };
}

const QSet<QString>& AgentDiscoveryService::hiddenAgentNames() {
    static const QSet<QString> names{u"orv-teacher"_s};
    return names;
}

} // namespace Orv
