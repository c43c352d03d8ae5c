// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/History/HistoryGrouping.h"
#include "ChatViewerFixture.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentGroup;
using Orv::ChatHistoryEntry;
using Orv::Testing::chatSessionID;

namespace {

// A fixed moment, used as the base of the activity times and as the present for the detail text,
// so no result depends on the real clock.
const QDateTime noon(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// "NAME N M": conversation N of the agent NAME, last active M minutes after
// noon. "NAME#x" is another agent of the same name.
QList<ChatHistoryEntry> historyOf(const QStringList& lines) {
    // As an example, "Claude#b 1 10" becomes conversation 1 of an agent shown as "Claude", last
    // active at 12:10.
    QList<ChatHistoryEntry> history;
    for (const QString& line : lines) {
        const QStringList parts = line.split(u' ');
        const QString name = parts.at(0).section(u'#', 0, 0);
        ChatHistoryEntry entry;
        // The agent's id is made from the whole lowercased word, "#b" included, while the display
        // name stops before the "#". Two agents can therefore look alike and still be different.
        entry.agent = Orv::Testing::chatAgent(parts.at(0).toLower(), name);
        entry.summary.id = chatSessionID(parts.at(1).toInt());
        entry.summary.lastEventAt = noon.addSecs(60 * parts.at(2).toInt());
        history << entry;
    }
    return history;
}

// "NAME: N,N": each group's agent and its conversations, in order.
QStringList describe(const QList<AgentGroup>& groups) {
    QStringList lines;
    for (const AgentGroup& group : groups) {
        QStringList numbers;
        // The UUID's text has an opening brace, then 24 characters of groups and hyphens, so its
        // last twelve digits begin at index 25. Converting them to a number drops the padding
        // zeros and gives back the number the id was made from.
        for (const ChatHistoryEntry& entry : group.entries)
            numbers << QString::number(entry.summary.id.toString().mid(25, 12).toInt());
        lines << group.agent.displayName + u": "_s + numbers.join(u',');
    }
    return lines;
}

QStringList namesOf(const QList<Agent>& agents) {
    QStringList names;
    for (const Agent& agent : agents)
        names << agent.displayName;
    return names;
}

} // namespace

// Histories and expected groups are written as short strings, turned into entries on the way in
// and back into strings on the way out, so a failed comparison shows readable lines. The same
// entries go to the grouping and to the agent list, which ties the order of the two together.
class HistoryGroupingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sidebar's groups and the menu's agents come in one order: display
    // names by code point of their NFC forms, equal names as they first
    // appear; inside a group the last active first, equal times as listed.
    void order_data() {
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("groups");

        QTest::newRow("one agent, two conversations")
            << QStringList{u"Claude 1 10"_s, u"Claude 2 20"_s} << QStringList{u"Claude: 2,1"_s};
        // "B" is U+0042 and "a" is U+0061, so Beta comes first. An order that ignores case would
        // put alpha first.
        QTest::newRow("capitals first")
            << QStringList{u"alpha 1 10"_s, u"Beta 2 5"_s, u"alpha 3 1"_s}
            << QStringList{u"Beta: 2"_s, u"alpha: 1,3"_s};
        // Conversation 4 is the latest and leads. The other three share one time and stay as
        // listed, 3, 1, 2, which a sort that is not stable could upset.
        QTest::newRow("equal times keep the history's order")
            << QStringList{u"Claude 3 10"_s, u"Claude 1 10"_s, u"Claude 2 10"_s, u"Claude 4 11"_s}
            << QStringList{u"Claude: 4,3,1,2"_s};
        // Agent b appears first and stays first. The two groups are not merged, although they show
        // the same name.
        QTest::newRow("equal names keep their first appearance")
            << QStringList{u"Claude#b 1 10"_s, u"Claude#a 2 20"_s, u"Claude#b 3 30"_s}
            << QStringList{u"Claude: 3,1"_s, u"Claude: 2"_s};
        // Composed, the first letter is U+00C9 and sorts after "Z", U+005A. Compared as stored it
        // would begin with "E", U+0045, and come first. The displayed name keeps its decomposed
        // form.
        QTest::newRow("a decomposed accent sorts as composed")
            << QStringList{u"E\u0301mile 1 1"_s, u"Zed 2 1"_s}
            << QStringList{u"Zed: 2"_s, u"E\u0301mile: 1"_s};
        QTest::newRow("empty") << QStringList() << QStringList();
    }

    void order() {
        QFETCH(QStringList, history);
        QFETCH(QStringList, groups);
        const QList<ChatHistoryEntry> entries = historyOf(history);
        QCOMPARE(describe(Orv::groupHistory(entries)), groups);
        // The expected agents are read off the expected groups, by taking the part before the
        // colon. Two agents of one name give that name twice.
        QStringList names;
        for (const QString& group : groups)
            names << group.section(u':', 0, 0);
        QCOMPARE(namesOf(Orv::historyAgents(entries)), names);
    }

    void detailText_data() {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("expected");
        // Zero takes the plural, and only one turn the singular.
        QTest::newRow("none") << 0 << u"0 turns · 2 hr. ago"_s;
        QTest::newRow("one") << 1 << u"1 turn · 2 hr. ago"_s;
        QTest::newRow("two") << 2 << u"2 turns · 2 hr. ago"_s;
    }

    void detailText() {
        QFETCH(int, turns);
        QFETCH(QString, expected);
        ChatHistoryEntry entry;
        entry.summary.turnCount = turns;
        // 7200 seconds before the moment passed as the present, which is the "2 hr. ago" of every
        // row.
        entry.summary.lastEventAt = noon.addSecs(-2 * 3600);
        QCOMPARE(Orv::historyDetailText(entry, noon), expected);
    }
};

ORV_TEST_MAIN(HistoryGroupingTest)
#include "tst_HistoryGrouping.moc"
