// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/JSONLSessionReader.h"

#include "Agents/ClaudeFolders.h"
#include "Agents/Runners/ClaudeLineDecoder.h"
#include "Core/Storage/InternetDateTime.h"
#include "Core/Storage/Json.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <vector>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The line as a JSON object; none for a parse failure or another value.
std::optional<QJsonObject> lineObject(QByteArrayView line) {
    QJsonParseError error;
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
    return ClaudeFolders::projects();
}

QString projectFolder(const WorkspaceCWD& cwd) {
    return projectsFolder() + u'/' + JSONLSessionReader::projectFolderName(cwd);
}

// Hands `take(data, size)` each non-empty line of the file at `path`, in
// order, with SIMDJSON_PADDING readable bytes after it. The file is read
// with plain reads in large blocks, never mapped: the tool that owns it may
// cut it short meanwhile, and a read that comes up short just ends the scan
// (the unfinished last line counts as a line). False when it cannot be
// opened.
template <typename Take>
bool forEachTranscriptLine(const QString& path, Take&& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    static constexpr std::size_t blockSize = std::size_t(1) << 20;
    constexpr std::size_t padding = simdjson::SIMDJSON_PADDING;
    std::vector<char> buffer(blockSize + padding);
    // buffer[0, held) holds the bytes read and not yet handed out.
    std::size_t held = 0;
    bool atEnd = false;
    while (!atEnd) {
        // A line longer than the buffer makes it grow, by doubling.
        if (buffer.size() - padding == held)
            buffer.resize(2 * (buffer.size() - padding) + padding);
        const qint64 got = file.read(buffer.data() + held, qint64(buffer.size() - padding - held));
        atEnd = got <= 0;
        const std::size_t searched = held;
        held += atEnd ? 0 : std::size_t(got);
        const std::string_view bytes(buffer.data(), held);
        std::size_t begin = 0;
        for (std::size_t feed = bytes.find('\n', searched); feed != std::string_view::npos;
             feed = bytes.find('\n', begin)) {
            if (feed > begin)
                take(buffer.data() + begin, feed - begin);
            begin = feed + 1;
        }
        if (atEnd && begin < held)
            take(buffer.data() + begin, held - begin);
        std::memmove(buffer.data(), buffer.data() + begin, held - begin);
        held -= begin;
    }
    return true;
}

// The few keys a summary reads, through Qt's JSON reader. A value that is
// missing reads as undefined, and every accessor answers as for a value of
// another type.
struct QtReader {
    using Value = QJsonValue;
    using Text = QString;

    static Value field(const Value& object, const char* key) {
        return object.toObject().value(QLatin1StringView(key));
    }
    static bool isObject(const Value& value) { return value.isObject(); }
    static bool isTrue(const Value& value) { return value.isBool() && value.toBool(); }
    static std::optional<Text> string(const Value& value) { return Json::toString(value); }
    static std::optional<QJsonArray> array(const Value& value) {
        return value.isArray() ? std::optional(value.toArray()) : std::nullopt;
    }
    static std::optional<QDateTime> date(const Text& text) {
        return InternetDateTime::parse(QStringView(text), InternetDateTime::Fraction::Required);
    }
    static bool is(const std::optional<Text>& text, const char* expected) {
        return text && *text == QLatin1StringView(expected);
    }
    static void join(Text& joined, const Text& text) { joined += u' ' + text; }
    static QString toQString(const Text& text) { return text; }
};

// The same keys through simdjson, which reads transcripts several times
// faster; errors (a missing key, another type) travel in the result.
struct SimdReader {
    using Value = simdjson::simdjson_result<simdjson::dom::element>;
    using Text = std::string;

    // The last member named `key`, as Qt's reader keeps the last of
    // repeated names (simdjson's own lookup finds the first).
    static Value field(const Value& object, const char* key) {
        simdjson::dom::object members;
        if (object.get_object().get(members))
            return Value(simdjson::INCORRECT_TYPE);
        Value found(simdjson::NO_SUCH_FIELD);
        for (const simdjson::dom::key_value_pair member : members) {
            if (member.key == key) {
                simdjson::dom::element value = member.value;
                found = Value(std::move(value));
            }
        }
        return found;
    }
    static bool isObject(const Value& value) { return value.is_object(); }
    static bool isTrue(const Value& value) {
        bool flag = false;
        return !value.get_bool().get(flag) && flag;
    }
    static std::optional<Text> string(const Value& value) {
        std::string_view text;
        if (value.get_string().get(text))
            return std::nullopt;
        return Text(text);
    }
    static std::optional<simdjson::dom::array> array(const Value& value) {
        simdjson::dom::array elements;
        if (value.get_array().get(elements))
            return std::nullopt;
        return elements;
    }
    static std::optional<QDateTime> date(const Text& text) {
        return InternetDateTime::parse(QByteArrayView(text.data(), qsizetype(text.size())),
                                       InternetDateTime::Fraction::Required);
    }
    static bool is(const std::optional<Text>& text, const char* expected) {
        return text && *text == expected;
    }
    static void join(Text& joined, const Text& text) {
        joined += ' ';
        joined += text;
    }
    static QString toQString(const Text& text) {
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
};

// A message's text: a string as it is; the "text" of each "text" block of an
// array of objects, joined with " " (none without such a block); none for
// anything else.
template <typename Reader>
std::optional<typename Reader::Text> messageTextOf(const typename Reader::Value& content) {
    using Text = typename Reader::Text;
    if (std::optional<Text> text = Reader::string(content))
        return text;
    const auto blocks = Reader::array(content);
    if (!blocks)
        return std::nullopt;
    std::optional<Text> joined;
    for (auto element : *blocks) {
        const typename Reader::Value block(std::move(element));
        if (!Reader::isObject(block))
            return std::nullopt;
        if (!Reader::is(Reader::string(Reader::field(block, "type")), "text"))
            continue;
        if (const auto text = Reader::string(Reader::field(block, "text"))) {
            if (joined)
                Reader::join(*joined, *text);
            else
                joined = *text;
        }
    }
    return joined;
}

// What the summary has gathered so far, in file order.
struct SummaryState {
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    std::optional<QString> firstPrompt;
    qint64 turnCount = 0;

    // Takes one parsed line that is an object.
    template <typename Reader>
    void take(const typename Reader::Value& line) {
        if (Reader::isTrue(Reader::field(line, "isMeta")))
            return;
        if (const auto stamp = Reader::string(Reader::field(line, "timestamp"))) {
            if (const auto date = Reader::date(*stamp)) {
                last = date;
                if (!first)
                    first = date;
            }
        }
        if (!Reader::is(Reader::string(Reader::field(line, "type")), "user"))
            return;
        const typename Reader::Value message = Reader::field(line, "message");
        if (!Reader::isObject(message))
            return;
        const auto text = messageTextOf<Reader>(Reader::field(message, "content"));
        if (!text || text->size() == 0)
            return;
        if (!firstPrompt)
            firstPrompt = Reader::toQString(*text);
        ++turnCount;
    }
};

} // namespace

QString JSONLSessionReader::projectFolderName(const WorkspaceCWD& cwd) {
    QString path = cwd.url.toLocalFile();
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
        if (const auto id = Json::parseUuid(QStringView(name).chopped(suffix.size())))
            ids << *id;
    }
    return ids;
}

QList<JSONLSessionReader::SessionSummary>
JSONLSessionReader::loadSessionSummaries(const QList<QUuid>& ids, const WorkspaceCWD& cwd) {
    QList<SessionSummary> summaries;
    for (const QUuid& id : ids) {
        if (auto summary = readSessionSummary(id, cwd))
            summaries << std::move(*summary);
    }
    return summaries;
}

std::optional<JSONLSessionReader::SessionSummary>
JSONLSessionReader::readSessionSummary(const QUuid& id, const WorkspaceCWD& cwd) {
    SummaryState state;
    simdjson::dom::parser parser;
    const bool opened =
        forEachTranscriptLine(transcriptPath(id, cwd), [&](const char* data, std::size_t size) {
            const SimdReader::Value parsed = parser.parse(data, size, false);
            if (!parsed.error()) {
                if (parsed.is_object())
                    state.take<SimdReader>(parsed);
                return;
            }
            // What simdjson refuses, Qt's reader may still take (an integer
            // beyond 64 bits, an escaped lone surrogate): it has the last word.
            if (const auto object = lineObject(QByteArrayView(data, qsizetype(size))))
                state.take<QtReader>(QJsonValue(*object));
        });
    if (!opened || !state.firstPrompt || !(state.first || state.last))
        return std::nullopt;
    const QDateTime startedAt = state.first ? *state.first : *state.last;
    return SessionSummary{id, *state.firstPrompt, startedAt, state.last.value_or(startedAt),
                          state.turnCount};
}

QList<AgentEvent> JSONLSessionReader::loadSessionEvents(const QUuid& id, const WorkspaceCWD& cwd,
                                                        const QDateTime& at) {
    const auto bytes = readFile(transcriptPath(id, cwd));
    return bytes ? parseSessionEvents(*bytes, at) : QList<AgentEvent>();
}

bool JSONLSessionReader::deleteSessionFile(const QUuid& id, const WorkspaceCWD& cwd) {
    return QFile::remove(transcriptPath(id, cwd));
}

QList<QByteArrayView> JSONLSessionReader::splitJSONLLines(const QByteArray& bytes) {
    QList<QByteArrayView> lines;
    qsizetype begin = 0;
    while (begin < bytes.size()) {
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
    return messageTextOf<QtReader>(content);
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
    return qHashMulti(seed, summary.id, summary.firstPrompt, summary.startedAt, summary.lastEventAt,
                      summary.turnCount);
}

} // namespace Orv
