// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/Header/ChatTitle.h"
#include "ChatViewerFixture.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::AgentEvent;
using Orv::AgentRun;
using Orv::AgentRunStatus;
using Orv::AgentSession;
using Orv::chatTitle;
using Orv::FakeClock;
using Orv::truncatedTitle;

namespace {

// Counts UTF-16 units, which equals characters only for those outside the surrogate range, as the
// letters used here are.
QString repeated(char16_t character, int count) {
    return QString(count, QChar(character));
}

// A thumbs-up with a skin tone: one character of four UTF-16 units.
const QString thumbsUp = u"\U0001F44D\U0001F3FD"_s;

} // namespace

// The tables pin down the edges of two functions: one picks the message that names a conversation,
// the other shortens a text to a limit. The limit counts characters as a reader sees them. A
// longer text is cut at the last space within the limit if that space lies past the half, else at
// the limit, and an ellipsis follows the kept part.
class ChatTitleTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The title of a conversation whose turns opened with `messages`: the
    // first one that is not blank, as stored and cut to 64 characters;
    // none, or only a failed start: "New Chat with" the agent.
    void title_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("failedStart");
        QTest::addColumn<QString>("expected");

        const QString a64 = repeated(u'a', 64);
        QTest::newRow("no conversation") << false << QStringList() << false << u"New Chat"_s;
        QTest::newRow("no turn") << true << QStringList() << false << u"New Chat with Claude"_s;
        QTest::newRow("only a failed start")
            << true << QStringList() << true << u"New Chat with Claude"_s;
        // Exactly at the limit, so nothing is cut and no ellipsis is added. The next row is one
        // character longer and loses it.
        QTest::newRow("64 characters") << true << QStringList{a64} << false << a64;
        QTest::newRow("65 characters") << true << QStringList{a64 + u'b'} << false << a64 + u'…';
        // The text has 71 characters. The last space among the first 64 is at index 40, past the
        // half of 32, so the cut falls there and the space itself is dropped.
        QTest::newRow("40 characters before the last space")
            << true << QStringList{repeated(u'a', 40) + u' ' + repeated(u'b', 30)} << false
            << repeated(u'a', 40) + u'…';
        // Index 32 is exactly the half and not past it, so the space is ignored: 32 + 1 + 31 = 64
        // characters stay.
        QTest::newRow("32 characters before the last space")
            << true << QStringList{repeated(u'a', 32) + u' ' + repeated(u'b', 40)} << false
            << repeated(u'a', 32) + u' ' + repeated(u'b', 31) + u'…';
        // The emoji is character 64 but takes UTF-16 units 64 to 67. Cutting by units would split
        // it.
        QTest::newRow("an emoji at the cut")
            << true << QStringList{repeated(u'a', 63) + thumbsUp + u"bc"_s} << false
            << repeated(u'a', 63) + thumbsUp + u'…';
        // 67 UTF-16 units but 64 characters, so the title stays whole.
        QTest::newRow("64 characters, one an emoji")
            << true << QStringList{repeated(u'a', 63) + thumbsUp} << false
            << repeated(u'a', 63) + thumbsUp;
        // Blankness only decides which message is taken. The chosen one keeps its leading and
        // trailing spaces and its line break.
        QTest::newRow("a blank first message skipped")
            << true << QStringList{u" \n\t "_s, u"  Second\nline "_s} << false
            << u"  Second\nline "_s;
        QTest::newRow("after a failed start")
            << true << QStringList{u"Hello"_s} << true << u"Hello"_s;
    }

    void title() {
        QFETCH(bool, open);
        QFETCH(QStringList, messages);
        QFETCH(bool, failedStart);
        QFETCH(QString, expected);
        FakeClock clock;
        AgentSession session(Orv::Testing::chatAgent(u"orv-claude"_s, u"Claude"_s), clock);
        // Added before the messages, so in the last row the failed run comes first and must be
        // passed over in favour of the real message.
        if (failedStart) {
            auto run = std::make_unique<AgentRun>(QString(), clock.now());
            run->appendEvent(AgentEvent::make(AgentEvent::StreamError{u"no"_s, clock.now()}));
            run->setStatus(AgentRunStatus::failed(u"no"_s));
            session.appendRun(std::move(run));
        }
        for (const QString& message : messages)
            session.beginRun(message);
        // A null session stands for no conversation. The session object is built in any case, so
        // the flag alone makes the difference.
        QCOMPARE(chatTitle(open ? &session : nullptr), expected);
    }

    // The cut itself, at other limits: no space at all, a space first.
    void truncated_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("shorter") << 5 << u"abc"_s << u"abc"_s;
        // The first six characters are "abcd e". The space at index 4 is past the half, 3, so the
        // text ends before it.
        QTest::newRow("space just past the half") << 6 << u"abcd efgh"_s << u"abcd…"_s;
        // The space at index 3 is not past the half, so all six characters "abc de" are kept.
        QTest::newRow("space at the half") << 6 << u"abc defgh"_s << u"abc de…"_s;
        // Cutting at the space at index 0 would leave only the ellipsis. It is not past the half,
        // 2, so four characters remain, the space included.
        QTest::newRow("space first") << 4 << u" abcdef"_s << u" abc…"_s;
        QTest::newRow("empty") << 4 << QString() << QString();
    }

    void truncated() {
        QFETCH(int, limit);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(truncatedTitle(limit, text), expected);
    }
};

ORV_TEST_MAIN(ChatTitleTest)
#include "tst_ChatTitle.moc"
