// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/PlaceholderHintAnimator.h"
#include "OrvTest.h"
#include "SearchFakes.h"

#include <QSignalSpy>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Hints = QList<SearchPlaceholderHint>;

// Drives the animated search placeholder on a fake clock and checks what it shows at which moment.
// A test makes a Fixture with its hints, begins the loop with restart(), moves time with
// advance(), and then compares the shown text, the recorded timeline, the hint index or what is
// still pending on the clock. The expected times follow from four spans: 3200 ms before the first
// hint, 42 ms after each character, 2800 ms of hold and 4500 ms of nothing.
Hints hints(const QStringList& texts) {
    Hints list;
    for (const QString& text : texts)
        list.append({u"hint."_s + QString::number(list.size()), text});
    return list;
}

// An animator over a search on the fake clock that writes down every value
// of the placeholder with the time since the fixture was made, as
// "3200 ab" ("none" for no placeholder).
struct Fixture : AppsSearchHarness {
    LauncherSearch search{model, contributions};
    PlaceholderHintAnimator animator;
    QDateTime start = clock.now();
    QStringList timeline;

    explicit Fixture(const Hints& list) {
        animator.setSearch(&search);
        animator.setHints(list);
        // Connected after the search and the hints are set, so whatever those two calls change is
        // not in the timeline.
        QObject::connect(&animator, &PlaceholderHintAnimator::animatedPlaceholderChanged,
                         [this] { timeline.append(stamp()); });
    }
    ~Fixture() {
        // Stopped here, while timeline still exists: members are destroyed in reverse order,
        // timeline before the animator whose signal appends to it.
        animator.stopPlaceholderAnimation();
        // A typed query searches: its request ends before the harness does.
        apps->answerAll();
        drainEventLoop();
    }

    // An entry that ends after the space, as "3200 ", is an empty placeholder; "3200 none" is no
    // placeholder at all. The timeline tells the two apart.
    QString stamp() const {
        const std::optional<QString>& shown = animator.animatedPlaceholder();
        return QString::number(start.msecsTo(clock.now())) + u' ' + (shown ? *shown : u"none"_s);
    }
    void restart() {
        animator.restartPlaceholderAnimation();
        drainEventLoop();
    }
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        drainEventLoop();
    }
    QString shown() const { return animator.animatedPlaceholder().value_or(u"none"_s); }
};

} // namespace

class PlaceholderHintAnimatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typesHoldsAndClearsOnTheClock() {
        Fixture f(hints({u"ab"_s, u"c"_s}));
        f.restart();
        // The hint "ab" is complete at 3242, its last pause ends at 3284 and its hold at 6084;
        // 4500 later "c" starts at 10584. The third hint would go at 17968 + 42 + 2800 = 20810,
        // after the 18 s are over.
        f.advance(18s);
        // First character 3.2 s after the start, then one every 0.042 s; the
        // hint stays 2.8 s after its last pause, then 4.5 s of nothing.
        QCOMPARE(f.timeline, (QStringList{
                                 u"3200 "_s,
                                 u"3200 a"_s,
                                 u"3242 ab"_s,
                                 u"6084 none"_s,
                                 u"10584 "_s,
                                 u"10584 c"_s,
                                 u"13426 none"_s,
                                 u"17926 "_s,
                                 u"17926 a"_s,
                                 u"17968 ab"_s,
                             }));
        // The index is that of the hint to type next and has moved on once a hint is being typed:
        // hints 0, 1 and 0 again were started, so it stands at 1.
        QCOMPARE(f.animator.placeholderHintIndex(), 1);
    }

    void typesOneUserPerceivedCharacterPerStep_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        // Six UTF-16 units, yet three steps: the thumb and its skin tone are two code points of
        // two units each. Stepping by unit or by code point would show half a character, or the
        // thumb without its tone.
        QTest::newRow("emoji with a skin tone")
            << u"a👍🏽b"_s << QStringList{u"a"_s, u"a👍🏽"_s, u"a👍🏽b"_s};
        QTest::newRow("flag") << u"🇫🇷!"_s << QStringList{u"🇫🇷"_s, u"🇫🇷!"_s};
        QTest::newRow("combining accent")
            << u"e\u0301t"_s << QStringList{u"e\u0301"_s, u"e\u0301t"_s};
    }
    void typesOneUserPerceivedCharacterPerStep() {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        Fixture f(hints({text}));
        f.restart();
        f.advance(PlaceholderHintAnimator::firstHintDelay);
        QStringList seen{f.shown()};
        // The first character shows as the delay ends, so there is one pause fewer than there are
        // steps.
        for (qsizetype step = 1; step < steps.size(); ++step) {
            f.advance(PlaceholderHintAnimator::characterPause);
            seen.append(f.shown());
        }
        QCOMPARE(seen, steps);
        // The whole hint stays until the hold is over.
        f.advance(PlaceholderHintAnimator::holdTime);
        // The last character has its own 42 ms pause before the hold, so the hint goes 2842 ms
        // after that character; 2800 ms after it the text is still whole.
        QCOMPARE(f.shown(), text);
    }

    void typesAtMostSixHintsPerStart() {
        Fixture f(hints({u"x"_s}));
        f.restart();
        // A hint of one character takes 42 + 2800 + 4500 = 7342 ms, so the sixth is typed at 3200
        // + 5 × 7342 = 39910 ms and cleared at 42752. The 120 s would show several more if the
        // loop went on.
        f.advance(120s);
        qsizetype typed = 0;
        for (const QString& entry : f.timeline)
            typed += entry.endsWith(u" x"_s) ? 1 : 0;
        QCOMPARE(typed, 6);
        QCOMPARE(f.shown(), u"none"_s);
        // The loop has ended, and is not just between two hints: nothing waits on the clock.
        QCOMPARE(f.clock.pendingCount(), 0);
        // A new start types again.
        f.restart();
        f.advance(PlaceholderHintAnimator::firstHintDelay);
        QCOMPARE(f.shown(), u"x"_s);
    }

    void startsOnlyAtTheRootWithAnEmptyQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<int>("hintCount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QString() << false << 2 << u"h"_s;
        // White space alone counts as an empty query, line breaks included; in the next row a
        // letter after the space makes it typed text.
        QTest::newRow("spaces and line breaks") << u"  \n\r\t "_s << false << 2 << u"h"_s;
        QTest::newRow("typed text") << u" a"_s << false << 2 << u"none"_s;
        QTest::newRow("in a mode") << QString() << true << 2 << u"none"_s;
        QTest::newRow("no hints") << QString() << false << 0 << u"none"_s;
    }
    void startsOnlyAtTheRootWithAnEmptyQuery() {
        QFETCH(QString, query);
        QFETCH(bool, inMode);
        QFETCH(int, hintCount);
        QFETCH(QString, shown);
        Fixture f(hints(QStringList(hintCount, u"h"_s)));
        // The mode is entered and its request answered first, so the start below happens inside
        // the mode.
        if (inMode) {
            f.model.enterMode(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s, u"Test"_s));
            drainEventLoop();
            f.apps->answerAll();
        }
        f.model.setQuery(query);
        f.restart();
        f.advance(PlaceholderHintAnimator::firstHintDelay);
        QCOMPARE(f.shown(), shown);
        // A start that types nothing must leave nothing pending. A hint that shows still has its
        // pause to come, so those rows are not checked.
        if (shown == u"none")
            QCOMPARE(f.clock.pendingCount(), 0);
    }

    void aQueryChangeStopsAndRestartsTheLoop() {
        Fixture f(hints({u"abc"_s, u"de"_s}));
        f.restart();
        f.advance(3242ms);
        QCOMPARE(f.shown(), u"ab"_s);
        // Typing clears the hint at once and types nothing more.
        f.model.setQuery(u"q"_s);
        // The test restarts the loop itself after each change of the query; with text in the
        // field, the restart clears the hint and begins nothing.
        f.restart();
        QCOMPARE(f.shown(), u"none"_s);
        f.advance(30s);
        QCOMPARE(f.shown(), u"none"_s);
        // Emptying the field starts over, 3.2 s later, with the next hint.
        f.model.setQuery(QString());
        f.restart();
        // One millisecond short of the first delay, then the last one. The "d" belongs to hint 1:
        // "abc" had moved the index on although it was never typed to its end.
        f.advance(3199ms);
        QCOMPARE(f.shown(), u"none"_s);
        f.advance(1ms);
        QCOMPARE(f.shown(), u"d"_s);
    }

    void theIndexSurvivesRestartsModuloTheHints_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("hintCount");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("next");
        QTest::newRow("in range") << 1 << 3 << u"h1"_s << 2;
        QTest::newRow("the last one") << 2 << 3 << u"h2"_s << 0;
        // 7 mod 3 = 1, so "h1" is typed and 2 is kept for the next hint.
        QTest::newRow("past a shrunk list") << 7 << 3 << u"h1"_s << 2;
        QTest::newRow("one hint") << 4 << 1 << u"h0"_s << 0;
    }
    void theIndexSurvivesRestartsModuloTheHints() {
        QFETCH(int, index);
        QFETCH(int, hintCount);
        QFETCH(QString, typed);
        QFETCH(int, next);
        QStringList texts;
        for (int n = 0; n < hintCount; ++n)
            texts.append(u"h"_s + QString::number(n));
        Fixture f(hints(texts));
        f.animator.setPlaceholderHintIndex(index);
        f.restart();
        // Two characters need one pause; the second one leads into the hold, long before another
        // hint could move the index again.
        f.advance(PlaceholderHintAnimator::firstHintDelay +
                  2 * PlaceholderHintAnimator::characterPause);
        QCOMPARE(f.shown(), typed);
        QCOMPARE(f.animator.placeholderHintIndex(), next);
    }

    void aShorterListGoesOnFromTheKeptIndex() {
        Fixture f(hints({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        f.restart();
        // Three hints typed, each 7.342 s after the one before: the index is 3.
        f.advance(3200ms + 2 * 7342ms + 42ms);
        QCOMPARE(f.shown(), u"c"_s);
        QCOMPARE(f.animator.placeholderHintIndex(), 3);
        // Entering a mode used two hints up; the next start takes 3 mod 2.
        f.animator.setHints(hints({u"x"_s, u"y"_s}));
        f.restart();
        f.advance(PlaceholderHintAnimator::firstHintDelay);
        QCOMPARE(f.shown(), u"y"_s);
        // "y" is the last of the two hints, so the index wraps: (1 + 1) mod 2 = 0.
        QCOMPARE(f.animator.placeholderHintIndex(), 0);
    }

    void stoppingKeepsThePartlyTypedHint() {
        Fixture f(hints({u"abc"_s}));
        f.restart();
        f.advance(3242ms);
        QCOMPARE(f.shown(), u"ab"_s);
        f.animator.stopPlaceholderAnimation();
        // Long enough for the "c", the hold and a new round, had any step survived the stop.
        f.advance(60s);
        QCOMPARE(f.shown(), u"ab"_s);
        QCOMPARE(f.clock.pendingCount(), 0);
        // The next appearance starts over and clears it.
        f.restart();
        QCOMPARE(f.shown(), u"none"_s);
    }

    void hintIdsChangedOnlyForOtherIds() {
        Fixture f({{u"a"_s, u"one"_s}, {u"b"_s, u"two"_s}});
        // Made after the fixture set its hints, so that first change of ids is not counted.
        QSignalSpy idsChanged(&f.animator, &PlaceholderHintAnimator::hintIdsChanged);
        // Another text under the same ids is no change of ids. Dropping "a" is one, and setting
        // the same single hint again is none.
        f.animator.setHints({{u"a"_s, u"one!"_s}, {u"b"_s, u"two"_s}});
        QCOMPARE(idsChanged.size(), 0);
        f.animator.setHints({{u"b"_s, u"two"_s}});
        QCOMPARE(idsChanged.size(), 1);
        f.animator.setHints({{u"b"_s, u"two"_s}});
        QCOMPARE(idsChanged.size(), 1);
    }
};

ORV_TEST_MAIN(PlaceholderHintAnimatorTest)
#include "tst_PlaceholderHintAnimator.moc"
