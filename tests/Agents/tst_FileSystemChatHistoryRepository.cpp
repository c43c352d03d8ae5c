// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentEventText.h"
#include "Agents/Sessions/FileSystemChatHistoryRepository.h"
#include "Agents/Sessions/SessionIndex.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::ChatHistoryEntry;
using Orv::FileSystemChatHistoryRepository;
using Orv::JSONLSessionReader;
using Orv::SessionIndex;
using Orv::WorkspaceCWD;
using Orv::Testing::StoreTestEnvironment;
// Short session name → the agent name of its index entry.
using IndexRows = QMap<QString, QString>;

namespace {

// Sessions by short name, so tables stay readable.
const QMap<QString, QUuid> sessionIDs{
    {u"s1"_s, QUuid(u"6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0"_s)},
    {u"s2"_s, QUuid(u"0a1b2c3d-4e5f-4a6b-8c7d-8e9fa0b1c2d3"_s)},
    {u"s3"_s, QUuid(u"c0ffee00-1234-4abc-9def-0123456789ab"_s)},
    {u"s4"_s, QUuid(u"aa11bb22-cc33-4d44-8e55-ff6600112233"_s)},
};

QString shortName(const QUuid& id) {
    const QString name = sessionIDs.key(id);
    return name.isEmpty() ? Orv::Json::uuidText(id).toLower() : name;
}

WorkspaceCWD cwdNamed(const QString& name) {
    return WorkspaceCWD{QUrl::fromLocalFile(QDir::homePath() + u'/' + name)};
}

QString transcriptPath(const QUuid& id, const WorkspaceCWD& cwd) {
    QDir().mkpath(QDir::homePath() + u"/.claude/projects/"_s +
                  JSONLSessionReader::projectFolderName(cwd));
    return JSONLSessionReader::transcriptPath(id, cwd);
}

// A prompt at `startedAt` and a reply at `lastEventAt` (times of 2026-03-01).
QByteArray transcript(const QString& prompt, const char* startedAt, const char* lastEventAt) {
    QByteArray text = "{'type':'user','timestamp':'2026-03-01T" + QByteArray(startedAt) +
                      ".000Z','message':{'content':'" + prompt.toUtf8() + "'}}\n" +
                      "{'type':'assistant','timestamp':'2026-03-01T" + QByteArray(lastEventAt) +
                      ".000Z','message':{'content':[{'type':'text','text':'done'}]}}\n";
    return text.replace('\'', '"');
}

bool writeTranscript(const QUuid& id, const WorkspaceCWD& cwd, const QByteArray& bytes) {
    return Orv::Testing::writeFileBytes(transcriptPath(id, cwd), bytes);
}

// An index entry naming the agent `claudeAgentName`; its agent id is always
// the reviewer's, which the lookup must not go by.
SessionIndex::Entry indexEntry(const QString& claudeAgentName) {
    return {u"orv.agent.reviewer"_s, claudeAgentName, u"Shown"_s,
            QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)};
}

Agent agentNamed(const QString& name) {
    Agent agent;
    agent.id = u"orv.agent."_s + name;
    agent.claudeAgentName = name;
    agent.displayName = name.toUpper();
    return agent;
}

// The agents the lookup knows; it notes whether it was ever asked off the
// main thread.
struct Agents {
    QStringList names{u"reviewer"_s, u"writer"_s};
    bool askedOffMainThread = false;

    FileSystemChatHistoryRepository::AgentLookup lookup() {
        return [this](const QString& name) -> std::optional<Agent> {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                askedOffMainThread = true;
            if (!names.contains(name))
                return std::nullopt;
            return agentNamed(name);
        };
    }
};

QStringList describe(const QList<ChatHistoryEntry>& history) {
    QStringList lines;
    for (const ChatHistoryEntry& entry : history)
        lines << shortName(entry.id()) + u' ' + entry.agent.claudeAgentName + u' ' +
                     entry.summary.firstPrompt;
    return lines;
}

// A transcript that is a named pipe: whoever opens it to read waits until
// the test writes it. Read on the main thread, it would stop the test there,
// so a watchdog lets such a reader go on (with an empty file) after a while.
class PipeTranscript {
public:
    explicit PipeTranscript(const QString& path)
        : m_path(QFile::encodeName(path)) {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; }))
                release();
        });
    }

    ~PipeTranscript() {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_watchdog.join();
        release();
    }

    bool made() const { return m_made; }

    // Waits for the reader, hands it `bytes` and the end of the file.
    bool feed(const QByteArray& bytes) {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written =
            bytes.isEmpty() || ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        ::close(fd);
        return written;
    }

private:
    // Lets a reader that is still waiting go on with an empty file.
    void release() {
        const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    QByteArray m_path;
    bool m_made = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::thread m_watchdog;
};

} // namespace

class FileSystemChatHistoryRepositoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Transcripts s1 (last active 10:00), s2 (12:00) and s3 (11:00) in the
    // folder "work", s4 (13:00) in "other"; the index entries of each row
    // name the agent by `claudeAgentName`, and an upper-case short name
    // stands for an upper-case key. The lookup knows "reviewer" and "writer".
    void loadHistory_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<IndexRows>("index");
        QTest::addColumn<QStringList>("history");

        using Index = IndexRows;
        QTest::newRow("two of three indexed, newest first")
            << u"work"_s << Index{{u"s1"_s, u"reviewer"_s}, {u"s2"_s, u"writer"_s}}
            << QStringList{u"s2 writer two"_s, u"s1 reviewer one"_s};
        QTest::newRow("all three")
            << u"work"_s
            << Index{{u"s1"_s, u"reviewer"_s}, {u"s2"_s, u"writer"_s}, {u"s3"_s, u"writer"_s}}
            << QStringList{u"s2 writer two"_s, u"s3 writer three"_s, u"s1 reviewer one"_s};
        QTest::newRow("an unknown agent name, though its id is known")
            << u"work"_s << Index{{u"s1"_s, u"reviewer"_s}, {u"s2"_s, u"retired"_s}}
            << QStringList{u"s1 reviewer one"_s};
        QTest::newRow("no entries") << u"work"_s << Index{} << QStringList();
        QTest::newRow("an upper-case key")
            << u"work"_s << Index{{u"s1"_s, u"reviewer"_s}, {u"S2"_s, u"writer"_s}}
            << QStringList{u"s1 reviewer one"_s};
        QTest::newRow("another folder's session")
            << u"work"_s << Index{{u"s4"_s, u"reviewer"_s}} << QStringList();
        QTest::newRow("the other folder")
            << u"other"_s << Index{{u"s1"_s, u"reviewer"_s}, {u"s4"_s, u"writer"_s}}
            << QStringList{u"s4 writer four"_s};
        QTest::newRow("a folder without transcripts")
            << u"empty"_s << Index{{u"s1"_s, u"reviewer"_s}} << QStringList();
    }
    void loadHistory() {
        QFETCH(QString, folder);
        QFETCH(IndexRows, index);
        QFETCH(QStringList, history);
        StoreTestEnvironment environment;
        const WorkspaceCWD work = cwdNamed(u"work"_s);
        QVERIFY(writeTranscript(sessionIDs[u"s1"_s], work,
                                transcript(u"one"_s, "09:00:00", "10:00:00")));
        QVERIFY(writeTranscript(sessionIDs[u"s2"_s], work,
                                transcript(u"two"_s, "08:00:00", "12:00:00")));
        QVERIFY(writeTranscript(sessionIDs[u"s3"_s], work,
                                transcript(u"three"_s, "11:00:00", "11:00:00")));
        QVERIFY(writeTranscript(sessionIDs[u"s4"_s], cwdNamed(u"other"_s),
                                transcript(u"four"_s, "13:00:00", "13:00:00")));

        SessionIndex sessionIndex;
        for (auto it = index.begin(); it != index.end(); ++it) {
            const QString key = SessionIndex::sessionKey(sessionIDs[it.key().toLower()]);
            sessionIndex.setEntry(it.key() == it.key().toLower() ? key : key.toUpper(),
                                  indexEntry(it.value()));
        }
        Agents agents;
        Orv::FakeClock clock;
        FileSystemChatHistoryRepository repository(sessionIndex, agents.lookup(), clock);

        const QList<ChatHistoryEntry> entries =
            QCoro::waitFor(repository.loadHistory(cwdNamed(folder)));
        QCOMPARE(describe(entries), history);
        QVERIFY(!agents.askedOffMainThread);
        for (const ChatHistoryEntry& entry : entries)
            QVERIFY(entry.summary ==
                    JSONLSessionReader::readSessionSummary(entry.id(), cwdNamed(folder)));
    }

    // Sessions last active at the same moment keep the folder's listing
    // order, also when there are enough of them for an unstable sort to
    // reorder them.
    void equalTimesKeepListingOrder() {
        StoreTestEnvironment environment;
        const WorkspaceCWD work = cwdNamed(u"work"_s);
        SessionIndex sessionIndex;
        for (int i = 0; i < 40; ++i) {
            const QUuid id = QUuid::createUuid();
            const char* last = i % 2 ? "11:00:00" : "10:00:00";
            QVERIFY(writeTranscript(id, work, transcript(QString::number(i), "09:00:00", last)));
            sessionIndex.setEntry(SessionIndex::sessionKey(id), indexEntry(u"writer"_s));
        }
        QList<QUuid> later;
        QList<QUuid> earlier;
        for (const QUuid& id : JSONLSessionReader::listSessionIDs(work)) {
            const auto summary = JSONLSessionReader::readSessionSummary(id, work);
            (summary->lastEventAt.time().hour() == 11 ? later : earlier) << id;
        }
        Agents agents;
        Orv::FakeClock clock;
        FileSystemChatHistoryRepository repository(sessionIndex, agents.lookup(), clock);

        QList<QUuid> ids;
        for (const ChatHistoryEntry& entry : QCoro::waitFor(repository.loadHistory(work)))
            ids << entry.id();
        QCOMPARE(ids, later + earlier);
    }

    // Events come in file order, stamped with the clock's reading at the call.
    void loadEvents_data() {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("events");

        QTest::newRow("a stored session")
            << u"s1"_s << QStringList{u"user(one)"_s, u"assistant(done)"_s};
        QTest::newRow("no transcript") << u"s2"_s << QStringList();
    }
    void loadEvents() {
        QFETCH(QString, session);
        QFETCH(QStringList, events);
        StoreTestEnvironment environment;
        const WorkspaceCWD work = cwdNamed(u"work"_s);
        QVERIFY(writeTranscript(sessionIDs[u"s1"_s], work,
                                transcript(u"one"_s, "09:00:00", "10:00:00")));
        SessionIndex sessionIndex;
        Agents agents;
        Orv::FakeClock clock(QDateTime(QDate(2026, 4, 2), QTime(15, 30), Qt::UTC));
        FileSystemChatHistoryRepository repository(sessionIndex, agents.lookup(), clock);

        const QList<Orv::AgentEvent> loaded =
            QCoro::waitFor(repository.loadEvents(sessionIDs[session], work));
        QCOMPARE(Orv::Testing::describeEvents(loaded), events);
        for (const Orv::AgentEvent& event : loaded)
            QCOMPARE(event.at(), clock.now());
    }

    // Transcripts are read on a worker: while one waits on a pipe that only
    // the test feeds, the call has returned to the main thread. A repository
    // destroyed meanwhile makes the load end empty.
    void readsOffTheMainThread_data() {
        QTest::addColumn<bool>("history");
        QTest::addColumn<bool>("destroyed");
        QTest::addColumn<QByteArray>("piped");
        QTest::addColumn<QStringList>("result");

        // A pipe has no size, so the summary reader opens it and gives none
        // without reading: it gets nothing but the end of the file, as
        // writing to a pipe already closed would raise SIGPIPE.
        const QByteArray piped = transcript(u"piped"_s, "09:00:00", "10:00:00");
        QTest::newRow("history") << true << false << QByteArray()
                                 << QStringList{u"s2 writer two"_s};
        QTest::newRow("events") << false << false << piped
                                << QStringList{u"user(piped)"_s, u"assistant(done)"_s};
        QTest::newRow("history, repository destroyed")
            << true << true << QByteArray() << QStringList();
        QTest::newRow("events, repository destroyed") << false << true << piped << QStringList();
    }
    void readsOffTheMainThread() {
        QFETCH(bool, history);
        QFETCH(bool, destroyed);
        QFETCH(QByteArray, piped);
        QFETCH(QStringList, result);
        StoreTestEnvironment environment;
        const WorkspaceCWD work = cwdNamed(u"work"_s);
        QVERIFY(writeTranscript(sessionIDs[u"s2"_s], work,
                                transcript(u"two"_s, "08:00:00", "12:00:00")));
        PipeTranscript pipe(transcriptPath(sessionIDs[u"s1"_s], work));
        QVERIFY(pipe.made());
        SessionIndex sessionIndex;
        for (const QString& name : {u"s1"_s, u"s2"_s})
            sessionIndex.setEntry(SessionIndex::sessionKey(sessionIDs[name]),
                                  indexEntry(u"writer"_s));
        Agents agents;
        Orv::FakeClock clock;
        auto repository =
            std::make_unique<FileSystemChatHistoryRepository>(sessionIndex, agents.lookup(), clock);

        std::optional<QCoro::Task<QList<ChatHistoryEntry>>> historyTask;
        std::optional<QCoro::Task<QList<Orv::AgentEvent>>> eventsTask;
        if (history)
            historyTask.emplace(repository->loadHistory(work));
        else
            eventsTask.emplace(repository->loadEvents(sessionIDs[u"s1"_s], work));
        // Read on the main thread, the call would only have come back once the
        // watchdog let the reader go, finished.
        QVERIFY(!(history ? historyTask->isReady() : eventsTask->isReady()));
        if (destroyed)
            repository.reset();
        const bool fed = pipe.feed(piped);
        const QStringList loaded = history
                                       ? describe(QCoro::waitFor(*historyTask))
                                       : Orv::Testing::describeEvents(QCoro::waitFor(*eventsTask));

        QVERIFY(fed);
        QCOMPARE(loaded, result);
    }
};

ORV_TEST_MAIN(FileSystemChatHistoryRepositoryTest)
#include "tst_FileSystemChatHistoryRepository.moc"
