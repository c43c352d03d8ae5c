// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/ConversationServices.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ShownText.h"
#include "TranscriptScript.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

// Loads the transcript view in a window on a scripted session and checks where it stands, when it
// follows new content and what its pill says. Script steps change the session, the view reacts,
// and the tests read the outcome from properties of the root item and from items found by name. A
// fixture must be loaded before its list is used. Scrolling takes time, so tests wait for it to
// end before they check the position. The plugin imports make the two QML modules available to the
// engine when they are linked in statically.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using namespace Orv::Testing;

namespace {

// The view is the root object itself, so its properties can be read straight from `view.root()`.
// Its session is handed over as an initial property at load.
const QByteArray viewSource = "import QtQuick\nimport Orv.Conversation\nChatTranscriptView {}";

// Twelve exchanges: far more than the view shows at once.
QStringList longConversation() {
    QStringList steps;
    for (int turn = 1; turn <= 12; ++turn) {
        const QString n = QString::number(turn);
        // Each turn gives two rows, a prompt and a reply, so twelve turns make the 24 rows the
        // tests count on. The list in the reply makes it several lines tall.
        steps << u"begin question "_qs + n
              << u"text Answer "_qs + n + u" with a **list**:\n\n- one\n- two\n- three"_qs
              << u"done"_qs;
    }
    return steps;
}

// One transcript view on one session, 600 × 400.
class TranscriptFixture {
public:
    TranscriptFixture(FakeClock& clock, const std::shared_ptr<FreedesktopIcons>& icons,
                      const QStringList& steps)
        : m_clock(clock)
        , session(transcriptAgent(), clock) {
        // The steps run before anything is loaded, so the view meets a finished conversation
        // instead of following it as it grows.
        for (const QString& step : steps)
            runTranscriptStep(session, clock, step);
        // The services go into the engine before `load` creates the QML objects that use them.
        ViewKitServices::install(view.engine(), icons);
        ConversationServices::install(view.engine(), m_clipboard, clock);
    }

    bool load() {
        if (!view.load(viewSource, {{u"session"_qs, QVariant::fromValue<QObject*>(&session)}},
                       {600, 400}))
            return false;
        // `list` stays null until this point, and `contentY` and `scrollToGap` use it unchecked,
        // so a test has to stop when `load` returns false.
        list = view.find(u"orv.viewer.transcript.list"_qs);
        return list != nullptr;
    }

    void step(const QString& step) { runTranscriptStep(session, m_clock, step); }

    // The distance is negative when the content is shorter than the view, as in a session with no
    // runs.
    qreal distance() const { return view.root()->property("distanceFromBottom").toReal(); }
    // Positions are floating point, so a hundredth of a point counts as being there.
    bool atBottom() const { return qAbs(distance()) < 0.01; }
    int newCount() const { return view.root()->property("newCount").toInt(); }
    bool scrolledAway() const { return view.root()->property("scrolledAway").toBool(); }
    bool pillShown() const { return view.root()->property("pillShown").toBool(); }
    // True while the view is on its own way to the bottom. Tests wait for it to turn false before
    // they judge the final position.
    bool scrolling() const { return view.root()->property("following").toBool(); }
    qreal contentY() const { return list->property("contentY").toReal(); }

    // Scrolls as a reader would, to `gap` points above the bottom.
    void scrollToGap(qreal gap) {
        // The bottom is asked from the view's own function, since it moves with every row that is
        // added or grows. A QML function called this way returns its result as a QVariant.
        QVariant bottom;
        QMetaObject::invokeMethod(view.root(), "bottomContentY", Q_RETURN_ARG(QVariant, bottom));
        // Setting `contentY` moves the list at once, without an animation. With the bottom at
        // 1000, a gap of 80 puts it at 920.
        list->setProperty("contentY", bottom.toReal() - gap);
    }

    QmlViewFixture view;
    QQuickItem* list = nullptr;

private:
    FakeClock& m_clock;
    FakeClipboard m_clipboard;

public:
    // Declared last, the session is destroyed first, while the view is still there.
    AgentSession session;
};

} // namespace

class ChatTranscriptViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One icon object serves every fixture; the clock, the session and the engine are new for
    // each.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // A new view starts at the bottom, with no pill, whatever its session.
    void startsAtTheBottom_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("lastKind");
        QTest::newRow("no runs: only the bottom anchor") << QStringList{} << 0 << QString();
        QTest::newRow("a long conversation") << longConversation() << 24 << u"assistantText"_qs;
        // The prompt adds its own row and the row that waits for the reply, so 24 becomes 26. The
        // waiting row has the kind of an assistant text.
        QTest::newRow("a prompt waiting for its reply")
            << (longConversation() << u"begin and now?"_qs) << 26 << u"assistantText"_qs;
    }
    void startsAtTheBottom() {
        QFETCH(QStringList, steps);
        QFETCH(int, rows);
        QFETCH(QString, lastKind);
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, steps);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QCOMPARE(f.list->property("count").toInt(), rows);

        QVERIFY(f.view.find(u"orv.viewer.transcript.bottom"_qs));
        // With no rows there is nothing to scroll, so the check is for a negative distance instead
        // of zero.
        if (rows == 0)
            QVERIFY(f.distance() < 0);
        else
            QVERIFY2(f.atBottom(), qPrintable(QString::number(f.distance())));
        QVERIFY(!f.scrolledAway());
        QVERIFY(!f.pillShown());
        const QList<QQuickItem*> shown = f.view.findAll(u"orv.chat.timelineRow"_qs);
        if (!lastKind.isEmpty())
            QCOMPARE(shown.last()->property("kind").toString(), lastKind);
    }

    // Within 80 points of the bottom an update scrolls down to it; one
    // point further up it is counted and the position stays.
    void followsWithinEightyPoints_data() {
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<QString>("update");
        QTest::addColumn<bool>("follows");
        QTest::newRow("at the bottom, a new event") << 0.0 << u"begin more"_qs << true;
        QTest::newRow("80 points up, a new event") << 80.0 << u"begin more"_qs << true;
        QTest::newRow("81 points up, a new event") << 81.0 << u"begin more"_qs << false;
        // Twenty paragraphs push the bottom far beyond 80 points, so whether to follow must be
        // decided from the distance before the text was added.
        QTest::newRow("80 points up, a tall event")
            << 80.0 << u"text "_qs + QString(u"line\n\n"_qs).repeated(20) << true;
        QTest::newRow("81 points up, a streamed fragment") << 81.0 << u"delta 0 more"_qs << false;
        QTest::newRow("300 points up, a streamed fragment") << 300.0 << u"delta 0 more"_qs << false;
    }
    void followsWithinEightyPoints() {
        QFETCH(qreal, gap);
        QFETCH(QString, update);
        QFETCH(bool, follows);
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, longConversation());
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.scrollToGap(gap);
        QCOMPARE(f.distance(), gap);
        // The limit itself still counts as near: 80 is not scrolled away, 81 is.
        QCOMPARE(f.scrolledAway(), gap > 80);
        const qreal before = f.contentY();

        f.step(update);
        if (follows) {
            QTRY_VERIFY(!f.scrolling());
            QVERIFY2(f.atBottom(), qPrintable(QString::number(f.distance())));
            QCOMPARE(f.newCount(), 0);
            QVERIFY(!f.scrolledAway());
        } else {
            // The count goes by updates, not rows: "begin more" adds a prompt and a waiting row
            // but counts once.
            QCOMPARE(f.newCount(), 1);
            QVERIFY(f.pillShown());
            QVERIFY(!f.scrolling());
            // New content goes in below, so the reader's position must be exactly what it was.
            QCOMPARE(f.contentY(), before);
        }
    }

    // Streamed fragments arriving while the view follows keep it at the
    // bottom: the reply growing under a scroll is not the reader scrolling
    // away.
    void followsAStreamingReply() {
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, longConversation() << u"begin stream please"_qs);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        for (int fragment = 0; fragment < 12; ++fragment) {
            // All fragments belong to block 0, so they lengthen one row instead of adding twelve.
            f.step(u"delta 0 "_qs + QString(u"a growing paragraph line "_qs).repeated(8) +
                   u"\n\n"_qs);
            // Handling events between fragments lets layout and scrolling proceed, so later
            // fragments arrive while a scroll may be under way.
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(!f.scrolling());
        QVERIFY2(f.atBottom(), qPrintable(QString::number(f.distance())));
        QCOMPARE(f.newCount(), 0);
        QVERIFY(!f.pillShown());
    }

    // The pill shows the count from the first update on, in the singular
    // for one.
    void pillCountsUpdates_data() {
        QTest::addColumn<QStringList>("updates");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{u"delta 0 a"_qs} << u"1 new message"_qs;
        // A prompt, a fragment and the final text are three updates, though the fragment and the
        // text belong to one reply.
        QTest::newRow("three") << QStringList{u"begin q"_qs, u"delta 0 a"_qs, u"text ab"_qs}
                               << u"3 new messages"_qs;
        QStringList twelve;
        // Twelve fragments grow a single row and still count as twelve.
        for (int i = 0; i < 12; ++i)
            twelve << u"delta 0 x"_qs;
        QTest::newRow("twelve") << twelve << u"12 new messages"_qs;
    }
    void pillCountsUpdates() {
        QFETCH(QStringList, updates);
        QFETCH(QString, text);
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, longConversation());
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        // 400 points is well past the limit of 80, so each update below is counted and none
        // scrolls the view.
        f.scrollToGap(400);
        QVERIFY(f.scrolledAway());
        for (const QString& update : updates)
            f.step(update);
        QCOMPARE(f.newCount(), updates.size());
        QCOMPARE(f.pillShown(), !text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(shownText(f.view.find(u"orv.viewer.transcript.pill.label"_qs)), text);
            // `pillShown` is true at once, but the pill reaches full opacity only after a while,
            // so this check waits.
            QTRY_COMPARE(f.view.find(u"orv.viewer.transcript.pill"_qs)->opacity(), 1.0);
        } else {
            QCOMPARE(f.view.find(u"orv.viewer.transcript.pill"_qs)->isVisible(), false);
        }
    }

    // A click on the pill scrolls to the bottom and clears the count; the
    // pill goes.
    void pillScrollsDown() {
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, longConversation());
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.scrollToGap(600);
        f.step(u"begin q"_qs);
        f.step(u"delta 0 a"_qs);
        QQuickItem* pill = f.view.find(u"orv.viewer.transcript.pill"_qs);
        // The click waits until the pill has fully appeared.
        QTRY_COMPARE(pill->opacity(), 1.0);
        // The click needs window coordinates, so the centre is mapped out of the pill's own ones.
        const QPointF centre = pill->mapToScene({pill->width() / 2, pill->height() / 2});
        QTest::mouseClick(f.view.window(), Qt::LeftButton, {}, centre.toPoint());
        // Checked straight after the click, which shows that the view travels to the bottom
        // instead of jumping there.
        QVERIFY(f.scrolling());
        QTRY_VERIFY(!f.scrolling());
        QVERIFY2(f.atBottom(), qPrintable(QString::number(f.distance())));
        QCOMPARE(f.newCount(), 0);
        QVERIFY(!f.scrolledAway());
        QVERIFY(!f.pillShown());
        // The pill item stays visible for a while after `pillShown` turns false, so its end is
        // awaited.
        QTRY_VERIFY(!pill->isVisible());
    }

    // Scrolling back within 80 points by hand clears the count and the
    // pill; the next update follows to the bottom again.
    void scrollingBackClearsTheCount() {
        FakeClock clock;
        TranscriptFixture f(clock, m_icons, longConversation());
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.scrollToGap(500);
        f.step(u"begin q"_qs);
        f.step(u"delta 0 a"_qs);
        QCOMPARE(f.newCount(), 2);
        // Moving closer is not enough: at 81 both updates stay counted, and the single point to 80
        // clears them.
        f.scrollToGap(81);
        QCOMPARE(f.newCount(), 2);
        f.scrollToGap(80);
        QCOMPARE(f.newCount(), 0);
        QVERIFY(!f.scrolledAway());
        QVERIFY(!f.pillShown());
        f.step(u"delta 0 b"_qs);
        QTRY_VERIFY(!f.scrolling());
        QVERIFY(f.atBottom());
        QCOMPARE(f.newCount(), 0);
    }

    // A view made for another session starts at the bottom with no pill,
    // however far the reader had scrolled in the one before.
    void aNewSessionStartsAtTheBottom() {
        FakeClock clock;
        // The first fixture stays alive beside the second, sharing its clock and icons, so
        // anything carried over from the scrolled view would show in the new one.
        TranscriptFixture first(clock, m_icons, longConversation());
        QVERIFY2(first.load(), qPrintable(first.view.errors()));
        first.scrollToGap(700);
        first.step(u"begin q"_qs);
        QVERIFY(first.pillShown());

        TranscriptFixture second(clock, m_icons, longConversation() << u"begin other"_qs);
        QVERIFY2(second.load(), qPrintable(second.view.errors()));
        // No waiting here: the view must be at the bottom as soon as it is loaded, without
        // scrolling there first.
        QVERIFY(second.atBottom());
        QCOMPARE(second.newCount(), 0);
        QVERIFY(!second.pillShown());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ChatTranscriptViewTest)
#include "tst_ChatTranscriptView.moc"
