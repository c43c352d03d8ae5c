// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ConversationServices.h"
#include "Conversation/Transcript/StreamingDotsTicker.h"
#include "EventRowSupport.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ShownText.h"
#include "ViewKit/ViewKitServices.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QtQml/qqmlextensionplugin.h>

// Pulls the plugins of statically linked QML modules into the test program. Without a reference to
// them the linker could leave them out, and the imports in `rowSource` would not be found.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using namespace std::chrono_literals;
using Orv::Testing::eventMap;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::resultMap;
using Orv::Testing::shownText;

namespace {

// One fixed time for the events built here, independent of the fake clock.
const QDateTime at = Orv::Testing::eventTime();

// The QML under test. The tests pass the event and its companions as properties when they load it.
const QByteArray rowSource = "import QtQuick\nimport Orv.Conversation\nChatTimelineRow {}";

// The parts of a row's content a reader sees, in order; see `parts`.
const QStringList contentNames{u"orv.chat.user.label"_qs,      u"orv.chat.user.text"_qs,
                               u"orv.chat.assistant.label"_qs, u"orv.chat.paragraph"_qs,
                               u"orv.chat.streamingDots"_qs,   u"orv.chat.toolUse.summary"_qs,
                               u"orv.chat.toolResult"_qs,      u"orv.chat.streamError"_qs};

} // namespace

// Each test loads one row in a view of its own, finds its parts by name and reads text, colour,
// opacity or size from the live items. `install` has to run before the load, since the row relies
// on services of the engine. Time for the streaming dots comes from a fake clock that the tests
// advance by hand.
class ChatTimelineRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }
    // Runs before each test and each data row, so that steps scheduled in one cannot reach the
    // next. The icons hold no such state and are made once.
    void init() { m_clock = std::make_unique<FakeClock>(); }

    // The marker and the content of each kind of event: "NAME=TEXT [COLOUR]"
    // for each visible part, NAME without "orv.chat.".
    void contentByEvent_data() {
        QTest::addColumn<QVariant>("event");
        QTest::addColumn<QVariant>("matchingToolResult");
        QTest::addColumn<bool>("isStreaming");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("parts");

        QTest::newRow("user message") << eventMap(AgentEvent::UserMessage{u"Fix the build"_qs, at})
                                      << QVariant() << false << u"dot [accent]"_qs
                                      << QStringList{u"user.label=You [secondary]"_qs,
                                                     u"user.text=Fix the build [primary]"_qs};
        // Unlike a user message, assistant text is read as markup: the asterisks are gone from the
        // expected paragraph.
        QTest::newRow("assistant text") << eventMap(AgentEvent::AssistantText{u"Done *now*"_qs, at})
                                        << QVariant() << false << u"dot [accent]"_qs
                                        << QStringList{u"assistant.label=Helper [secondary]"_qs,
                                                       u"paragraph=Done now [primary]"_qs};
        // The dots are added after the text already there. They have no colour property, so their
        // entry ends at the equals sign.
        QTest::newRow("assistant text streaming")
            << eventMap(AgentEvent::AssistantText{u"Done *now*"_qs, at}) << QVariant() << true
            << u"dot [accent]"_qs
            << QStringList{u"assistant.label=Helper [secondary]"_qs,
                           u"paragraph=Done now [primary]"_qs, u"streamingDots="_qs};
        // Without text there is no paragraph, only the label and the dots.
        QTest::newRow("thinking: empty text streaming")
            << eventMap(AgentEvent::AssistantText{QString(), at}) << QVariant() << true
            << u"dot [accent]"_qs
            << QStringList{u"assistant.label=Helper [secondary]"_qs, u"streamingDots="_qs};
        // The invalid variant means that no result has arrived, which gives the progress wording.
        // With a result, as in the next case, the summary reads "Read file", and the output "ok"
        // is not shown in the row.
        QTest::newRow("tool use in progress")
            << eventMap(AgentEvent::ToolUse{u"t1"_qs, u"Read"_qs, u"{}"_qs, at}) << QVariant()
            << false << u"wrench [tertiary]"_qs
            << QStringList{u"toolUse.summary=Reading file… [primary]"_qs};
        QTest::newRow("tool use answered")
            << eventMap(AgentEvent::ToolUse{u"t1"_qs, u"Read"_qs, u"{}"_qs, at})
            << resultMap(u"ok"_qs) << false << u"wrench [tertiary]"_qs
            << QStringList{u"toolUse.summary=Read file [primary]"_qs};
        QTest::newRow("tool result")
            << resultMap(u"3 files"_qs) << QVariant() << false << u"dot [accent]"_qs
            << QStringList{u"toolResult=3 files [secondary]"_qs};
        // The error flag changes only the colour of the output here; the marker stays as it is. In
        // a stream error the marker turns red as well.
        QTest::newRow("tool result error")
            << resultMap(u"denied"_qs, true) << QVariant() << false << u"dot [accent]"_qs
            << QStringList{u"toolResult=denied [red]"_qs};
        QTest::newRow("stream error")
            << eventMap(AgentEvent::StreamError{u"<b>gone</b>"_qs, at}) << QVariant() << false
            << u"dot [red]"_qs << QStringList{u"streamError=<b>gone</b> [red]"_qs};
        // Such an event has a marker but none of the parts in `contentNames`; the same holds for a
        // completion.
        QTest::newRow("session start")
            << eventMap(AgentEvent::SessionInit{QUuid::createUuid(), u"haiku"_qs, {}}) << QVariant()
            << false << u"dot [accent]"_qs << QStringList{};
        QTest::newRow("completion")
            << eventMap(AgentEvent::Completion{u"end_turn"_qs, {}, {}, {}, {}}) << QVariant()
            << false << u"dot [accent]"_qs << QStringList{};
    }
    void contentByEvent() {
        QFETCH(QVariant, event);
        QFETCH(QVariant, matchingToolResult);
        QFETCH(bool, isStreaming);
        QFETCH(QString, marker);
        QFETCH(QStringList, parts);

        // The view is local, so it is gone before `init` replaces the clock that its services
        // refer to.
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(rowSource,
                           {{u"event"_qs, event},
                            {u"matchingToolResult"_qs, matchingToolResult},
                            {u"agentName"_qs, u"Helper"_qs},
                            {u"isStreaming"_qs, isStreaming}},
                           {420, 200}),
                 qPrintable(view.errors()));
        QStringList markers;
        // Both names are searched and the result must be a single entry, so a row with two markers
        // fails as does one with none. Unlike the parts below, markers are not filtered by
        // visibility.
        for (const QString& name : {u"dot"_qs, u"wrench"_qs}) {
            for (QQuickItem* item : view.findAll(u"orv.chat.timelineRow."_qs + name))
                markers << name + u" ["_qs + colourName(view, item) + u']';
        }
        QCOMPARE(markers, QStringList{marker});

        QStringList shown;
        // The entries follow the order of `contentNames`, not the positions on screen; the
        // expected lists have to be written in that order.
        for (const QString& name : contentNames) {
            for (QQuickItem* item : view.findAll(name)) {
                // `isVisible()` is also false when a parent is hidden, so parts inside a hidden
                // group are left out.
                if (!item->isVisible())
                    continue;
                // "orv.chat." has nine characters: "orv.chat.user.text" becomes "user.text".
                QString line = name.mid(9) + u'=' + shownText(item);
                if (item->property("color").isValid())
                    line += u" ["_qs + colourName(view, item) + u']';
                shown << line;
            }
        }
        QCOMPARE(shown, parts);
    }

    // A user message is never read as markup: it shows as typed, in one
    // plain format.
    void userMessageShowsAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("emphasis") << u"make **x** bold"_qs;
        QTest::newRow("html") << u"<b>bold</b> &amp; <img src=\"file:///etc/passwd\">"_qs;
        QTest::newRow("heading and link") << u"# not a heading\n[a](https://example.org)"_qs;
    }
    void userMessageShowsAsTyped() {
        QFETCH(QString, text);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(rowSource,
                           {{u"event"_qs, eventMap(AgentEvent::UserMessage{text, at})},
                            {u"agentName"_qs, u"Helper"_qs}},
                           {420, 200}),
                 qPrintable(view.errors()));
        QQuickItem* message = view.find(u"orv.chat.user.text"_qs);
        QVERIFY(message);
        QCOMPARE(shownText(message), text);
        // Equal characters do not prove plain formatting, since a link or a bold word could have
        // the same text. The formats are therefore read from the document behind the item.
        const QTextDocument* document =
            message->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                QVERIFY(!format.isAnchor());
                QVERIFY(format.fontWeight() <= QFont::Normal);
                QVERIFY(!format.fontItalic());
            }
        }
    }

    // A tool's output shows at most eight lines, whether the text breaks
    // them or the width wraps them.
    void toolOutputShowsEightLines_data() {
        // `laidOut` is the text handed to the layout, and `shownLines` the number of lines it then
        // takes up.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("laidOut");
        QTest::addColumn<int>("shownLines");
        QStringList twelve;
        for (int line = 1; line <= 12; ++line)
            twelve << u"line "_qs + QString::number(line);
        QTest::newRow("three lines")
            << twelve.mid(0, 3).join(u'\n') << twelve.mid(0, 3).join(u'\n') << 3;
        // The text is cut at the eighth line before it is laid out, so the last four lines never
        // reach the layout.
        QTest::newRow("twelve lines") << twelve.join(u'\n') << twelve.mid(0, 8).join(u'\n') << 8;
        // The long line and seven short ones make eight lines of text, so nothing is cut
        // beforehand. At this width the 300 letters wrap, and the layout itself has to stop at
        // eight.
        const QString wrapping = QString(300, u'w') + u'\n' + twelve.mid(0, 7).join(u'\n');
        QTest::newRow("a long line wraps") << wrapping << wrapping << 8;
    }
    void toolOutputShowsEightLines() {
        QFETCH(QString, output);
        QFETCH(QString, laidOut);
        QFETCH(int, shownLines);
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(rowSource, {{u"event"_qs, resultMap(output)}}, {420, 400}),
                 qPrintable(view.errors()));
        QQuickItem* text = view.find(u"orv.chat.toolResult"_qs);
        QVERIFY(text);
        const QQuickItem* clip = view.find(u"orv.chat.toolResult.clip"_qs);
        QVERIFY(clip && clip->clip());
        // What reaches the layout; what shows is its start, in the lines
        // shown, with no mark in the chat transcript.
        QCOMPARE(clip->property("text").toString(), laidOut);
        // Only a start is asked for, because wrapping can push the last lines out of view. An
        // ellipsis at the end would break the match.
        QVERIFY(laidOut.startsWith(shownText(text)));
        QCOMPARE(text->property("lineCount").toInt(), shownLines);
        // Equal heights mean that the clip neither cuts into a shown line nor leaves empty space
        // below.
        QCOMPARE(clip->height(), text->height());
    }

    // The tool-use row pulses until its result arrives, then stays at full
    // opacity.
    void toolUseCardPulsesUntilAnswered() {
        QmlViewFixture view;
        install(view);
        // The id is the one that `resultMap` gives its results.
        const QVariant use = eventMap(AgentEvent::ToolUse{u"t1"_qs, u"Bash"_qs, u"{}"_qs, at});
        QVERIFY2(view.load(rowSource, {{u"event"_qs, use}}, {420, 200}), qPrintable(view.errors()));
        QQuickItem* card = view.find(u"orv.chat.toolUse"_qs);
        QVERIFY(card);
        QVERIFY(!card->property("done").toBool());
        // The fake clock is not advanced here, so the pulse has to run on real time. The check is
        // repeated until the opacity has dropped or the wait runs out.
        QTRY_VERIFY(card->opacity() < 0.9);

        view.root()->setProperty("matchingToolResult", resultMap(u"ok"_qs));
        // Checked right after the property is set, with no event loop in between: the row must
        // react at once and return to exactly full opacity, wherever the pulse stood.
        QVERIFY(card->property("done").toBool());
        QCOMPARE(card->opacity(), 1.0);
    }

    // The highlighted dot walks 0, 1, 2, 0 one step every 0.38 s on the
    // clock while the dots are shown; hidden, they schedule nothing and keep
    // their phase; gone, they leave nothing scheduled.
    void dotsStepOnTheClock() {
        QmlViewFixture view;
        install(view);
        QVERIFY2(view.load(rowSource,
                           {{u"event"_qs, eventMap(AgentEvent::AssistantText{QString(), at})},
                            {u"isStreaming"_qs, true}},
                           {420, 200}),
                 qPrintable(view.errors()));
        QQuickItem* dots = view.find(u"orv.chat.streamingDots"_qs);
        QVERIFY(dots);
        const auto phase = [&] { return dots->property("phase").toInt(); };
        // Lists the dots at full opacity. A dot that is neither full nor at 0.25 adds -1, so a
        // half-faded dot or a second lit one fails the comparison.
        const auto highlighted = [&] {
            QList<int> lit;
            const QList<QQuickItem*> all = view.findAll(u"orv.chat.streamingDots.dot"_qs);
            for (int i = 0; i < all.size(); ++i) {
                if (all.at(i)->opacity() == 1.0)
                    lit << i;
                else if (all.at(i)->opacity() != 0.25)
                    lit << -1;
            }
            return lit;
        };
        QCOMPARE(highlighted(), QList<int>{0});
        // The first two steps pin down the interval: at 379 ms nothing has moved, at 380 ms the
        // first step is taken. The others land on 760, 1140 and 1520 ms, past the wrap from 2 to
        // 0.
        const struct {
            std::chrono::milliseconds advance;
            int phase;
        } steps[] = {{379ms, 0}, {1ms, 1}, {380ms, 2}, {380ms, 0}, {380ms, 1}};
        for (const auto& step : steps) {
            m_clock->advance(step.advance);
            QCOMPARE(phase(), step.phase);
            QCOMPARE(highlighted(), QList<int>{step.phase});
        }

        // Hidden at phase 1. Had the dots gone on, 2000 ms would hold five steps and leave them at
        // phase 0, so the unchanged 1 shows that they stood still.
        dots->setVisible(false);
        QCOMPARE(m_clock->pendingCount(), 0);
        m_clock->advance(2000ms);
        QCOMPARE(phase(), 1);
        dots->setVisible(true);
        // Shown again, they take one full interval to the next phase and do not catch up on the
        // time spent hidden.
        m_clock->advance(380ms);
        QCOMPARE(phase(), 2);

        // Leaving the view stops the dots just as hiding them does. Coming back must schedule one
        // step, not a second beside an old one.
        view.root()->setProperty("inView", false);
        QCOMPARE(m_clock->pendingCount(), 0);
        view.root()->setProperty("inView", true);
        QCOMPARE(m_clock->pendingCount(), 1);
        view.root()->setProperty("isStreaming", false);
        // Items that QML removes are deleted later, through a posted event. No event loop runs
        // here, so those events are delivered by hand; `dots` must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view.find(u"orv.chat.streamingDots"_qs));
        QCOMPARE(m_clock->pendingCount(), 0);
    }

private:
    // Gives the view's engine the services that the row uses. The clock is passed by dereferencing
    // `m_clock`, so this has to come after `init`.
    void install(QmlViewFixture& view) {
        ViewKitServices::install(view.engine(), m_icons);
        ConversationServices::install(view.engine(), m_clipboard, *m_clock);
    }

    static QString colourName(QmlViewFixture& view, const QQuickItem* item) {
        return Orv::Testing::paletteColourName(view, item);
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    FakeClipboard m_clipboard;
    // Held by pointer so that `init` can put a new clock in place for each test.
    std::unique_ptr<FakeClock> m_clock;
};

ORV_GUI_TEST_MAIN(ChatTimelineRowTest)
#include "tst_ChatTimelineRow.moc"
