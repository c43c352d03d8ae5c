// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/ToolUsePresenter.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Storage/Json.h"

#include <QHash>
#include <QJsonArray>
#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

const QString ellipsis = u"…"_s;
const QChar quote = u'"';

} // namespace

QString ToolUseTodo::marker() const {
    switch (status) {
    case Status::Completed:
        return u"☑"_s;
    case Status::InProgress:
        return u"◉"_s;
    case Status::Pending:
        break;
    }
    return u"☐"_s;
}

ToolUsePresenter::ToolUsePresenter(QString toolName, const QString& inputJSON,
                                   std::optional<AgentEvent> result)
    : m_toolName(std::move(toolName))
    , m_hasResult(result.has_value()) {
    // Text that does not parse, or that holds an array or a plain value, leaves m_input empty, so
    // later member lookups miss and take their fallbacks.
    if (const std::optional<QJsonValue> parsed = Json::parse(inputJSON.toUtf8());
        parsed && parsed->isObject())
        m_input = parsed->toObject();
    if (result) {
        if (const auto* toolResult = result->as<AgentEvent::ToolResult>()) {
            m_output = toolResult->output;
            m_isError = toolResult->isError;
        }
    }
}

// The table is built once, on the first call, and shared by all presenters. Names are matched
// exactly, case included; an unlisted tool gets the wrench symbol.
QString ToolUsePresenter::icon() const {
    static const QHash<QString, QString> symbols{
        {u"Bash"_s, u"terminal"_s},
        {u"Read"_s, u"doc.text"_s},
        {u"Write"_s, u"square.and.pencil"_s},
        {u"Edit"_s, u"pencil"_s},
        {u"MultiEdit"_s, u"pencil.and.list.clipboard"_s},
        {u"Grep"_s, u"magnifyingglass"_s},
        {u"Glob"_s, u"folder.fill.badge.questionmark"_s},
        {u"WebSearch"_s, u"globe"_s},
        {u"WebFetch"_s, u"arrow.down.circle"_s},
        {u"TodoWrite"_s, u"checklist"_s},
        {u"Task"_s, u"person.crop.circle.badge.checkmark"_s},
        {u"NotebookEdit"_s, u"book"_s},
        {u"BashOutput"_s, u"terminal.fill"_s},
        {u"KillShell"_s, u"stop.circle"_s},
        {u"ExitPlanMode"_s, u"checkmark.circle"_s},
    };
    return symbols.value(m_toolName, u"wrench.and.screwdriver"_s);
}

// A missing key yields an undefined value, which is not a string, so absent members and members of
// another type both come back as nullopt.
std::optional<QString> ToolUsePresenter::member(const QString& name) const {
    const QJsonValue value = m_input.value(name);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString ToolUsePresenter::lastPathComponent(const QString& path) {
    QStringView trimmed = path;
    // Stops at one character so that "/" or "///" ends as "/" instead of an empty view.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    if (trimmed == u"/")
        return u"/"_s;
    // Without a slash lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name;
    // "/src/a.cpp/" gives "a.cpp".
    return trimmed.sliced(trimmed.lastIndexOf(u'/') + 1).toString();
}

QString ToolUsePresenter::filePart(const QString& name) const {
    const QString path = member(name).value_or(QString());
    return path.isEmpty() ? u"file"_s : lastPathComponent(path);
}

// A non-empty description wins over the command and is returned uncut; the length limit applies to
// the command alone.
QString ToolUsePresenter::commandPart() const {
    if (const std::optional<QString> description = member(u"description"_s);
        description && !description->isEmpty())
        return *description;
    const std::optional<QString> command = member(u"command"_s);
    if (!command)
        return u"command"_s;
    QString joined = *command;
    // Each line feed becomes one space before counting, so the title stays on one line.
    joined.replace(u'\n', u' ');
    const GraphemeBoundaries characters(joined);
    if (characters.count() <= commandCharacterLimit)
        return joined;
    // Counts graphemes but cuts at a UTF-16 offset: start() maps character 60 to its position in
    // the string, so a combined emoji or accented letter is not split.
    return joined.left(characters.start(commandCharacterLimit)) + ellipsis;
}

QString ToolUsePresenter::hostPart() const {
    const std::optional<QString> text = member(u"url"_s);
    if (!text)
        return u"url"_s;
    const QUrl url(*text, QUrl::StrictMode);
    // A relative text such as "docs/page" can be a valid URL and still have no host, hence the
    // second test.
    return url.isValid() && !url.host().isEmpty() ? url.host() : u"url"_s;
}

// Builds both tenses together so that they stay in step. A new tool needs a branch here, and
// entries in icon() and inputDetail() if it has a symbol or a detail of its own.
ToolUsePresenter::Summaries ToolUsePresenter::summaries() const {
    const auto quoted = [this](const QString& name) -> QString {
        // A missing member still gets its quotes, so the title then ends in a pair with nothing
        // between.
        return quote + member(name).value_or(QString()) + quote;
    };
    if (m_toolName == u"Bash") {
        const QString command = commandPart();
        return {u"Running "_s + command, u"Ran "_s + command};
    }
    if (m_toolName == u"Read")
        return {u"Reading "_s + filePart(u"file_path"_s), u"Read "_s + filePart(u"file_path"_s)};
    if (m_toolName == u"Write")
        return {u"Writing "_s + filePart(u"file_path"_s), u"Wrote "_s + filePart(u"file_path"_s)};
    if (m_toolName == u"Edit" || m_toolName == u"MultiEdit")
        return {u"Editing "_s + filePart(u"file_path"_s), u"Edited "_s + filePart(u"file_path"_s)};
    if (m_toolName == u"Grep")
        return {u"Searching for "_s + quoted(u"pattern"_s),
                u"Searched for "_s + quoted(u"pattern"_s)};
    if (m_toolName == u"Glob") {
        const QString pattern = member(u"pattern"_s).value_or(QString());
        return {u"Finding "_s + pattern, u"Found files matching "_s + pattern};
    }
    if (m_toolName == u"WebSearch")
        return {u"Searching the web for "_s + quoted(u"query"_s),
                u"Searched the web for "_s + quoted(u"query"_s)};
    if (m_toolName == u"WebFetch")
        return {u"Fetching "_s + hostPart(), u"Fetched "_s + hostPart()};
    if (m_toolName == u"TodoWrite")
        return {u"Updating todos"_s, u"Updated todos"_s};
    if (m_toolName == u"Task") {
        const QString agent = member(u"subagent_type"_s).value_or(u"subagent"_s);
        return {u"Running "_s + agent, u"Ran "_s + agent};
    }
    if (m_toolName == u"NotebookEdit")
        return {u"Editing notebook "_s + filePart(u"notebook_path"_s),
                u"Edited notebook "_s + filePart(u"notebook_path"_s)};
    if (m_toolName == u"BashOutput")
        return {u"Reading shell output"_s, u"Read shell output"_s};
    if (m_toolName == u"KillShell")
        return {u"Stopping shell"_s, u"Stopped shell"_s};
    if (m_toolName == u"ExitPlanMode")
        return {u"Submitting plan"_s, u"Submitted plan"_s};
    // Tools without a branch show their bare name in both tenses.
    return {m_toolName, m_toolName};
}

QString ToolUsePresenter::runningSummary() const {
    return summaries().running + ellipsis;
}

QString ToolUsePresenter::pastSummary() const {
    return summaries().past;
}

std::optional<QString> ToolUsePresenter::inputDetail() const {
    static const QHash<QString, QString> members{
        {u"Bash"_s, u"command"_s}, {u"Write"_s, u"content"_s}, {u"Edit"_s, u"new_string"_s},
        {u"WebFetch"_s, u"url"_s}, {u"Task"_s, u"prompt"_s},
    };
    // A tool outside the table has no input detail; a listed one still gives nullopt when its
    // member is missing or not a string.
    const auto name = members.constFind(m_toolName);
    return name == members.cend() ? std::nullopt : member(*name);
}

bool ToolUsePresenter::hasDetail() const {
    if (m_toolName == u"TodoWrite")
        return m_input.contains(u"todos"_s);
    return !m_output.isEmpty() || inputDetail().has_value();
}

std::optional<QList<ToolUseTodo>> ToolUsePresenter::todos() const {
    if (m_toolName != u"TodoWrite")
        return std::nullopt;
    const QJsonValue value = m_input.value(u"todos"_s);
    if (!value.isArray())
        return std::nullopt;
    QList<ToolUseTodo> todos;
    for (const QJsonValue& element : value.toArray()) {
        // One element that is not an object rejects the whole list, so a partial list is not
        // returned.
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject item = element.toObject();
        ToolUseTodo todo;
        const QJsonValue content = item.value(u"content"_s);
        todo.content = content.isString() ? content.toString() : QString();
        const QJsonValue activeForm = item.value(u"activeForm"_s);
        // Falls back to the content read just above, so content has to be set first.
        todo.activeForm = activeForm.isString() ? activeForm.toString() : todo.content;
        const QJsonValue status = item.value(u"status"_s);
        // There is no final else: a missing or unknown status keeps the Pending default.
        if (status == u"completed"_s)
            todo.status = ToolUseTodo::Status::Completed;
        else if (status == u"in_progress"_s)
            todo.status = ToolUseTodo::Status::InProgress;
        todos.append(std::move(todo));
    }
    return todos;
}

// Scans up to the first of three stops: the end of the text, the line limit or the character
// limit. With a limit of 2, "a\nb\nc" stops at index 3 and gives "a\nb" plus the marker.
QString ToolUsePresenter::cutOutput(const QString& output, int lineLimit, QStringView cutMarker) {
    qsizetype end = 0;
    int lines = 0;
    // Only the part that can show is looked at, however long the output.
    while (end < output.size() && end < outputCharacterLimit) {
        // Leaves `end` on the line feed itself, so left(end) excludes it.
        if (output.at(end) == u'\n' && ++lines == lineLimit)
            break;
        ++end;
    }
    // Nothing was lost if the scan reached the end or only a final line feed remains, so no marker
    // is added: "a\nb\n" with a limit of 2 gives "a\nb".
    if (end >= output.size() || (end == output.size() - 1 && output.at(end) == u'\n'))
        return output.left(end == output.size() - 1 ? end : output.size());
    // Only a stop at the character limit can fall between the two halves of a surrogate pair;
    // stepping back one unit drops the pair whole.
    if (end == outputCharacterLimit && end > 0 && output.at(end - 1).isHighSurrogate())
        --end;
    return output.left(end) + cutMarker;
}

} // namespace Orv
