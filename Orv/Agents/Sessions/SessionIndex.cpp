// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/SessionIndex.h"

#include "Agents/ClaudeFolders.h"
#include "Core/Storage/InternetDateTime.h"
#include "Core/Storage/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

constexpr auto agentIDKey = "agentID"_L1;
constexpr auto claudeAgentNameKey = "claudeAgentName"_L1;
constexpr auto displayNameKey = "displayName"_L1;
constexpr auto startedAtKey = "startedAt"_L1;

// Whether `date` is in a year the index can write back ("0001" to "9999" in
// UTC): an offset can carry a date just past either end.
bool isWritable(const QDateTime& date) {
    const int year = date.toUTC().date().year();
    return year >= 1 && year <= 9999;
}

// An entry needs all four members, strings, and a date in UTC or with an
// offset but without a fraction of a second, as the index writes them.
std::optional<SessionIndexEntry> decodeEntry(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    auto agentID = Json::toString(object.value(agentIDKey));
    auto claudeAgentName = Json::toString(object.value(claudeAgentNameKey));
    auto displayName = Json::toString(object.value(displayNameKey));
    const auto startedAtText = Json::toString(object.value(startedAtKey));
    if (!agentID || !claudeAgentName || !displayName || !startedAtText)
        return std::nullopt;
    auto startedAt =
        InternetDateTime::parse(QStringView(*startedAtText), InternetDateTime::Fraction::Forbidden);
    if (!startedAt)
        return std::nullopt;
    return SessionIndexEntry{std::move(*agentID), std::move(*claudeAgentName),
                             std::move(*displayName), std::move(*startedAt)};
}

// Every entry must decode, or the file counts as unreadable; an entry whose
// date lies in a year that cannot be written back is left out alone, so the
// next save cannot make the whole file unreadable.
std::optional<SessionIndex::Entries> decodeEntries(const QJsonValue& json) {
    std::optional<SessionIndex::Entries> entries =
        Json::toMap<SessionIndex::Entries>(json, decodeEntry);
    if (entries)
        entries->removeIf([](SessionIndex::Entries::iterator entry) {
            return !isWritable(entry.value().startedAt);
        });
    return entries;
}

// "2026-03-01T10:00:00Z": UTC, the fraction of a second cut off (not rounded,
// so a date never moves past the moment it names).
QString wholeSecondsUtc(const QDateTime& date) {
    const qint64 msecs = date.toMSecsSinceEpoch();
    const qint64 seconds = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    const QDate day = utc.date();
    const QTime time = utc.time();
    const auto two = [](int number) { return u"%1"_s.arg(number, 2, 10, QChar(u'0')); };
    return u"%1-%2-%3T%4:%5:%6Z"_s.arg(day.year(), 4, 10, QChar(u'0'))
        .arg(two(day.month()), two(day.day()), two(time.hour()), two(time.minute()),
             two(time.second()));
}

QJsonValue encodeEntries(const SessionIndex::Entries& entries) {
    return Json::fromMap(entries, [](const SessionIndexEntry& entry) {
        return QJsonObject{
            {agentIDKey, entry.agentID},
            {claudeAgentNameKey, entry.claudeAgentName},
            {displayNameKey, entry.displayName},
            {startedAtKey, wholeSecondsUtc(entry.startedAt)},
        };
    });
}

QList<SessionIndex::Session>
sessionsWhere(const SessionIndex::Entries& entries,
              const std::function<bool(const SessionIndexEntry&)>& keep) {
    QList<SessionIndex::Session> sessions;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!keep(it.value()))
            continue;
        if (const auto id = Json::parseUuid(it.key()))
            sessions << SessionIndex::Session{*id, it.value()};
    }
    return sessions;
}

} // namespace

SessionIndex::SessionIndex(QObject* parent)
    : JsonValueStore(u"orv-session-index.json", defaultFilePath(), Json::Format::Pretty,
                     {decodeEntries, encodeEntries}, {}, parent) {}

QString SessionIndex::defaultFilePath() {
    return QDir::homePath() + u"/.claude/orv-session-index.json"_s;
}

QString SessionIndex::sessionKey(const QUuid& sessionID) {
    return Json::uuidText(sessionID).toLower();
}

void SessionIndex::setEntry(const QString& key, const Entry& entry) {
    Entries entries = entriesToChange();
    entries.insert(key, entry);
    setValue(std::move(entries));
}

void SessionIndex::removeEntry(const QString& key) {
    Entries entries = entriesToChange();
    entries.remove(key);
    setValue(std::move(entries));
}

SessionIndex::Entries SessionIndex::entriesToChange() {
    Entries entries = value();
    if (!std::exchange(m_earlierRunsUnchecked, false))
        return entries;
    const QDir projects(ClaudeFolders::projects());
    const QStringList folders = projects.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const auto hasTranscript = [&](const QUuid& id) {
        const QString name = sessionKey(id) + u".jsonl"_s;
        return std::any_of(folders.cbegin(), folders.cend(), [&](const QString& folder) {
            return QFileInfo::exists(projects.filePath(folder + u'/' + name));
        });
    };
    entries.removeIf([&](Entries::iterator entry) {
        const std::optional<QUuid> id = Json::parseUuid(entry.key());
        return id && !hasTranscript(*id);
    });
    return entries;
}

QList<SessionIndex::Session> SessionIndex::sessions(const QString& agentID) const {
    return sessionsWhere(value(), [&](const Entry& entry) { return entry.agentID == agentID; });
}

QList<SessionIndex::Session> SessionIndex::allSessions() const {
    return sessionsWhere(value(), [](const Entry&) { return true; });
}

bool SessionIndex::maySave() const {
    return QFileInfo(filePath()).dir().exists();
}

} // namespace Orv
