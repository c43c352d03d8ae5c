// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/JSONLSessionReader.h"

#include "Agents/ClaudeLineDecoder.h"
#include "Core/Storage/InternetDateTime.h"
#include "Core/Storage/Json.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Finds Claude session transcripts, one `.jsonl` file per session in a folder named after the
// working folder, and lists, summarizes, decodes or deletes them. Reading loads the whole file,
// cuts it into line views and parses each as a JSON object, skipping lines that fail or are marked
// meta. The rest feed either a summary or the shared Claude line decoder. Nothing is cached
// between calls, so each one sees the disk as it is then.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The line as a JSON object; none for a parse failure or another value.
std::optional<QJsonObject> lineObject(QByteArrayView line) {
    QJsonParseError error;
    // `fromRawData` wraps the view's bytes without copying them, so the buffer behind `line` must
    // stay alive and unchanged during the parse.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

bool isMeta(const QJsonObject& line) {
    return Json::toBool(line.value(u"isMeta")) == true;
}

QString projectsFolder() {
    return QDir::homePath() + u"/.claude/projects"_s;
}

QString projectFolder(const WorkspaceCWD& cwd) {
    return projectsFolder() + u'/' + JSONLSessionReader::projectFolderName(cwd);
}

} // namespace

QString JSONLSessionReader::projectFolderName(const WorkspaceCWD& cwd) {
    QString path = cwd.url.toLocalFile();
    // One trailing slash is dropped so that "/home/a/" and "/home/a" both give "-home-a"; the size
    // check keeps the root "/", which becomes "-".
    if (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path.replace(u'/', u'-');
}

QString JSONLSessionReader::transcriptPath(const QUuid& id, const WorkspaceCWD& cwd) {
    return projectFolder(cwd) + u'/' + Json::uuidText(id).toLower() + u".jsonl"_s;
}

QList<QUuid> JSONLSessionReader::listSessionIDs(const WorkspaceCWD& cwd) {
    static constexpr auto suffix = ".jsonl"_L1;
    const QStringList names =
        QDir(projectFolder(cwd))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Unsorted);
    QList<QUuid> ids;
    for (const QString& name : names) {
        if (!name.endsWith(suffix))
            continue;
        // What is left after cutting the suffix must parse as a UUID; other `.jsonl` names are
        // passed over.
        if (const auto id = Json::parseUuid(QStringView(name).chopped(suffix.size())))
            ids << *id;
    }
    return ids;
}

QList<JSONLSessionReader::SessionSummary>
JSONLSessionReader::loadSessionSummaries(const QList<QUuid>& ids, const WorkspaceCWD& cwd) {
    QList<SessionSummary> summaries;
    for (const QUuid& id : ids) {
        // Sessions without a summary drop out, so the result can be shorter than `ids` but keeps
        // its order.
        if (auto summary = readSessionSummary(id, cwd))
            summaries << std::move(*summary);
    }
    return summaries;
}

std::optional<JSONLSessionReader::SessionSummary>
JSONLSessionReader::readSessionSummary(const QUuid& id, const WorkspaceCWD& cwd) {
    const auto bytes = readFile(transcriptPath(id, cwd));
    return bytes ? summarize(id, *bytes) : std::nullopt;
}

// Takes one pass over the lines. For a user line "Hi" at 10:00.0, an assistant line at 10:05.0 and
// a user line without text at 10:06.0, the prompt is "Hi", the span runs from 10:00 to 10:06 and
// the turn count is 1.
std::optional<JSONLSessionReader::SessionSummary>
JSONLSessionReader::summarize(const QUuid& id, const QByteArray& bytes) {
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    std::optional<QString> firstPrompt;
    qint64 turnCount = 0;
    for (const QByteArrayView line : splitJSONLLines(bytes)) {
        const auto object = lineObject(line);
        if (!object || isMeta(*object))
            continue;
        // Times are taken before the type check, so lines of other types also move `last`. It
        // holds the last stamp in file order, not the greatest one.
        if (const auto stamp = Json::toString(object->value(u"timestamp"))) {
            if (const auto date =
                    InternetDateTime::parse(*stamp, InternetDateTime::Fraction::Required)) {
                last = date;
                if (!first)
                    first = date;
            }
        }
        if (Json::toString(object->value(u"type")) != u"user"_s)
            continue;
        const QJsonValue message = object->value(u"message");
        if (!message.isObject())
            continue;
        const auto text = messageText(message.toObject().value(u"content"));
        // User lines that carry no text, such as those with only other block types, are not
        // counted as turns.
        if (!text || text->isEmpty())
            continue;
        if (!firstPrompt)
            firstPrompt = *text;
        ++turnCount;
    }
    // A session needs both a prompt with text and a readable time to be listed at all.
    if (!firstPrompt || !(first || last))
        return std::nullopt;
    const QDateTime startedAt = first ? *first : *last;
    return SessionSummary{id, *firstPrompt, startedAt, last.value_or(startedAt), turnCount};
}

QList<AgentEvent> JSONLSessionReader::loadSessionEvents(const QUuid& id, const WorkspaceCWD& cwd,
                                                        const QDateTime& at) {
    const auto bytes = readFile(transcriptPath(id, cwd));
    // An unreadable file gives the same empty list as a transcript without events.
    return bytes ? parseSessionEvents(*bytes, at) : QList<AgentEvent>();
}

bool JSONLSessionReader::deleteSessionFile(const QUuid& id, const WorkspaceCWD& cwd) {
    return QFile::remove(transcriptPath(id, cwd));
}

QList<QByteArrayView> JSONLSessionReader::splitJSONLLines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        // For "a\n\nb" the views are "a" and "b": the empty line is skipped, and the missing final
        // line feed makes `end` the size. The views point into `bytes`, which must outlive them.
        qsizetype end = bytes.indexOf('\n', begin);
        if (end < 0)
            end = bytes.size();
        if (end > begin)
            lines << QByteArrayView(bytes.constData() + begin, end - begin);
        begin = end + 1;
    }
    return lines;
}

std::optional<QString> JSONLSessionReader::messageText(const QJsonValue& content) {
    if (const auto text = Json::toString(content))
        return text;
    if (!content.isArray())
        return std::nullopt;
    const QJsonArray blocks = content.toArray();
    QStringList texts;
    for (const QJsonValue value : blocks) {
        // One element that is no object voids the whole content, whereas an object of another type
        // is merely skipped.
        if (!value.isObject())
            return std::nullopt;
        const QJsonObject block = value.toObject();
        if (Json::toString(block.value(u"type")) != u"text"_s)
            continue;
        if (const auto text = Json::toString(block.value(u"text")))
            texts << *text;
    }
    if (texts.isEmpty())
        return std::nullopt;
    return texts.join(u' ');
}

QList<AgentEvent> JSONLSessionReader::parseSessionEvents(const QByteArray& bytes,
                                                         const QDateTime& at) {
    QList<AgentEvent> events;
    for (const QByteArrayView line : splitJSONLLines(bytes)) {
        // A line that is no object gives no events either; it needs no
        // second parse.
        const auto object = lineObject(line);
        if (!object || isMeta(*object))
            continue;
        events << parseClaudeObject(*object, true, at);
    }
    return events;
}

size_t qHash(const JSONLSessionReader::SessionSummary& summary, size_t seed) {
    // Equal summaries must hash equally, so a field that equality ignores must not be added here.
    return qHashMulti(seed, summary.id, summary.firstPrompt, summary.startedAt, summary.lastEventAt,
                      summary.turnCount);
}

} // namespace Orv
