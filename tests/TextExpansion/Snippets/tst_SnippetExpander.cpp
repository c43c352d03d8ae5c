// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a trigger anywhere: which key streams expand which snippet (and
// that only the key ending a trigger passes on from the tap's thread), the
// steps of an expansion on the clock (the trigger key's release or the
// settle bound, BackSpaces, offer, paste, restore), which clipboards go back
// and how, and starting and stopping.

#include "Core/Matching/GraphemeBoundaries.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "PasteSteps.h"
#include "Platform/PasteKeystroke.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeKeyTap.h"
#include "StoreFiles.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace std::chrono_literals;

namespace {

using Call = FakeClipboard::Call;
using Presses = QList<KeyTapPress>;

// Drives a SnippetExpander with scripted key presses and a clock that moves only when a test
// advances it. A press goes through the fake tap into the expander's buffer; once a trigger is
// complete, advancing the clock lets the expansion go on, and its effects are read from the
// keystroke log and the clipboard's list of calls. Some steps need turns of the event loop as well
// as clock time, which is why many checks retry. Fetching the offer stands for the program that
// receives the paste and lets the expansion finish.
constexpr quint32 letterKey = 0;
// Differs from `letterKey`, so it also serves as the wrong key in the release test. The key stream
// rows use bare codes: 51 for Delete, 36 for Return, 48 for Tab and 53 for Escape.
constexpr quint32 keypadEnterKey = 76;

Presses typed(const QString& text) {
    Presses presses;
    for (const QChar character : text)
        presses.append({letterKey, false, QString(character)});
    return presses;
}

// With no characters given, the press carries a key code but types nothing, as for Delete, Escape
// or a dead key.
Presses key(quint32 code, const QString& characters = {}) {
    return {{code, false, characters}};
}

// A press with Ctrl, Alt or Super held.
Presses shortcut(const QString& characters) {
    return {{letterKey, true, characters}};
}

// What the keystroke was asked, with the clock's time since the start.
class KeystrokeLog final : public PasteKeystroke {
public:
    // Takes the clock's present time as zero, so it has to be built before a test advances the
    // clock.
    explicit KeystrokeLog(FakeClock& clock)
        : m_clock(clock)
        , m_start(clock.now()) {}

    QStringList steps;
    /// What `pasteTarget` answers.
    std::optional<PasteTarget> target = PasteTarget{1, PasteTarget::Keys::ControlV};

    // Asking for the target leaves no step in the log; only backspaces and pastes do.
    std::optional<PasteTarget> pasteTarget() override { return target; }
    void postPasteKeystroke(PasteTarget::Keys keys) override {
        // The shared helper names the step after its keys; only the word is changed, giving
        // "paste" for Ctrl+V and "paste Ctrl+Shift+V" for a VTE terminal.
        note(Testing::keystrokeStep(keys).replace(u"keystroke"_s, u"paste"_s));
    }
    void postBackspaces(int count) override { note(u"backspace×"_s + QString::number(count)); }

private:
    void note(const QString& step) {
        // A paste 20 ms after the start is logged as "paste @20", so one string comparison checks
        // the order and the time together.
        steps.append(step + u" @"_s + QString::number(m_start.msecsTo(m_clock.now())));
    }

    FakeClock& m_clock;
    QDateTime m_start;
};

// Members are built in this order and destroyed in reverse: the environment has to be there before
// the store, and the clock, clipboard, tap and store have to outlive the expander that is handed
// them. The expander is not started here, so a test can first set triggers, clipboard content or
// failures.
struct ExpanderFixture {
    Testing::StoreTestEnvironment environment;
    FakeClock clock;
    FakeClipboard clipboard;
    FakeKeyTap tap;
    KeystrokeLog keystroke{clock};
    PlaceholderExpander placeholders{clipboard, clock};
    SnippetStore store;
    SnippetExpander expander{
        SnippetExpander::Services{tap, store, placeholders, clipboard, keystroke, clock}};

    // Replaces the default snippets with `triggers`, each body "<trigger>!".
    void useTriggers(const QStringList& triggers) {
        // A copy of the list, so that removing snippets from the store does not disturb the loop
        // over it.
        const QList<Snippet> defaults = store.snippets();
        for (const Snippet& snippet : defaults)
            store.remove(snippet.id);
        for (const QString& trigger : triggers)
            store.add({QUuid::createUuid(), trigger, trigger, trigger + u"!"_s});
    }

    void press(const Presses& presses) {
        for (const KeyTapPress& press : presses)
            tap.press(press);
    }

    // Runs the clock through the settle delay and a fetch of the offer.
    void finishExpansion() {
        // Listens before the clock moves, so that no finish can slip by uncounted.
        QSignalSpy finished(&expander, &SnippetExpander::expansionFinished);
        clock.advance(20ms);
        // The offer is made on a later turn of the loop, so this waits for it. An earlier offer
        // would satisfy the check at once, so the helper suits only the first expansion of a
        // fixture.
        QTRY_VERIFY(offered().has_value());
        clipboard.fetchPasteOffer();
        QTRY_COMPARE(finished.size(), 1);
    }

    // The texts offered for a paste, in order.
    QStringList offers() const {
        // Read from the list of calls rather than the clipboard's present text, so an offer still
        // shows after the user's copy has been put back.
        QStringList texts;
        for (const Call& call : clipboard.calls()) {
            if (call.kind == Call::Kind::OfferTextForPaste)
                texts.append(call.text);
        }
        return texts;
    }
    std::optional<QString> offered() const {
        const QStringList texts = offers();
        return texts.isEmpty() ? std::nullopt : std::optional(texts.constLast());
    }

    // The forms put back, in order.
    QList<ClipboardForms> restores() const {
        // Counts only the calls that set forms. The setText() by which tests place the user's copy
        // is not among them, so a list with one entry means one put-back.
        QList<ClipboardForms> forms;
        for (const Call& call : clipboard.calls()) {
            if (call.kind == Call::Kind::SetForms)
                forms.append(call.forms);
        }
        return forms;
    }
};

} // namespace

// Qt Test keeps data columns as meta types, so the column types that are not built in are declared
// here.
Q_DECLARE_METATYPE(Presses)
Q_DECLARE_METATYPE(QList<FakeClipboard::Offer>)
Q_DECLARE_METATYPE(std::optional<ClipboardForms>)
Q_DECLARE_METATYPE(std::optional<PasteTarget>)

class SnippetExpanderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row is checked twice: at once for the buffer left after the last press, then over the
    // clock for the expansion. A completed trigger empties the buffer, so a successful row ends
    // with an empty one unless more was typed after the match.
    void keyStreams_data() {
        QTest::addColumn<QStringList>("triggers");
        QTest::addColumn<Presses>("presses");
        // The trigger that expands; empty when none does.
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("bufferAfter");

        const QStringList sig{u";sig"_s};
        QTest::newRow("the trigger typed") << sig << typed(u";sig"_s) << u";sig"_s << QString();
        QTest::newRow("text before the trigger")
            << sig << typed(u"Regards ;sig"_s) << u";sig"_s << QString();
        // ";si" loses its "i" to Delete and becomes ";s", and "ig" then completes ";sig".
        QTest::newRow("Delete takes back a typo")
            << sig << typed(u";si"_s) + key(51) + typed(u"ig"_s) << u";sig"_s << QString();
        QTest::newRow("Delete on an empty buffer")
            << sig << key(51) + typed(u";sig"_s) << u";sig"_s << QString();
        // Return, Tab and Escape empty the buffer and add nothing themselves: ";s" is dropped and
        // only the "ig" typed afterwards remains.
        QTest::newRow("Return inside the trigger")
            << sig << typed(u";s"_s) + key(36, u"\r"_s) + typed(u"ig"_s) << QString() << u"ig"_s;
        QTest::newRow("Tab inside the trigger")
            << sig << typed(u";s"_s) + key(48, u"\t"_s) + typed(u"ig"_s) << QString() << u"ig"_s;
        QTest::newRow("Escape inside the trigger")
            << sig << typed(u";s"_s) + key(53) + typed(u"ig"_s) << QString() << u"ig"_s;
        // Carries no characters, so unlike Return it leaves ";si" standing for the "g" to
        // complete.
        QTest::newRow("keypad Enter is a key like any other")
            << sig << typed(u";si"_s) + key(keypadEnterKey) + typed(u"g"_s) << u";sig"_s
            << QString();
        QTest::newRow("a shortcut neither adds nor breaks")
            << sig << typed(u";s"_s) + shortcut(u"c"_s) + typed(u"ig"_s) << u";sig"_s << QString();
        // The "g" is not added because a modifier is held, so the buffer stops at ";si".
        QTest::newRow("a trigger typed with a modifier held never matches")
            << sig << typed(u";si"_s) + shortcut(u"g"_s) << QString() << u";si"_s;
        QTest::newRow("an AltGr character is typing")
            << QStringList{u"@@m"_s} << typed(u"@@m"_s) << u"@@m"_s << QString();
        QTest::newRow("a dead key types nothing")
            << sig << typed(u";s"_s) + key(letterKey) + typed(u"ig"_s) << u";sig"_s << QString();
        QTest::newRow("case counts") << sig << typed(u";SIG"_s) << QString() << u";SIG"_s;
        // ";d" is complete at the second press and empties the buffer, so "ate" starts afresh and
        // ";date" can never be reached while ";d" exists.
        QTest::newRow("the shorter trigger wins as soon as it is typed")
            << QStringList{u";d"_s, u";date"_s} << typed(u";date"_s) << u";d"_s << u"ate"_s;
        // Both triggers end with the same last "e", and there the longer one wins, so no ";" is
        // left in front of the expansion.
        QTest::newRow("the longer of two ending at once")
            << QStringList{u"date"_s, u";date"_s} << typed(u";date"_s) << u";date"_s << QString();
        // The typed form has six code units and the stored one five. There is no match at ";cafe";
        // it comes when the accent arrives, and five BackSpaces follow, one for each visible
        // character.
        QTest::newRow("a composed trigger typed decomposed")
            << QStringList{u";caf\u00e9"_s} << typed(u";cafe\u0301"_s) << u";caf\u00e9"_s
            << QString();
        // One press delivers "q" and its accent as a single visible character. The trigger is only
        // the accent, and a match would have to start inside that character, so nothing expands.
        QTest::newRow("half a character is no end")
            << QStringList{u"\u0301"_s} << Presses{{letterKey, false, u"q\u0301"_s}} << QString()
            << u"q\u0301"_s;
        const QString longest(SnippetExpander::bufferLimit, u'x');
        QTest::newRow("a trigger as long as the buffer")
            << QStringList{longest} << typed(longest) << longest << QString();
        // One character too many pushes the oldest out: the buffer keeps its limit with one "x"
        // fewer and the "y" at the end, and a trigger of that length can never fit.
        QTest::newRow("a trigger longer than the buffer")
            << QStringList{longest + u"y"_s} << typed(longest + u"y"_s) << QString()
            << QString(longest.size() - 1, u'x') + u"y"_s;
    }
    void keyStreams() {
        QFETCH(QStringList, triggers);
        QFETCH(Presses, presses);
        QFETCH(QString, expanded);
        QFETCH(QString, bufferAfter);
        ExpanderFixture fixture;
        fixture.useTriggers(triggers);
        fixture.expander.start();
        fixture.press(presses);
        // Read without a turn of the event loop, since the buffer is already up to date when
        // press() returns.
        QCOMPARE(fixture.expander.buffer(), bufferAfter);
        // Plain typing stays on the tap's thread: only the press that ends a
        // trigger goes on.
        QCOMPARE(fixture.tap.passedPresses(), expanded.isEmpty() ? 0 : 1);
        if (expanded.isEmpty()) {
            // Goes well past the settle delay and the wait for a fetch, so that an unwanted
            // expansion would have had time to show.
            fixture.clock.advance(SnippetExpander::restoreTimeout * 2);
            QCOMPARE(fixture.keystroke.steps, QStringList());
            QCOMPARE(fixture.offers(), QStringList());
            return;
        }
        fixture.finishExpansion();
        QCOMPARE(fixture.offers(), QStringList{expanded + u"!"_s});
        // BackSpaces are counted in visible characters, not code units. No key release is sent
        // here, so they come at the settle bound of 20 ms.
        QCOMPARE(fixture.keystroke.steps.constFirst(),
                 u"backspace×%1 @20"_s.arg(GraphemeBoundaries(expanded).count()));
    }

    void signature_theWholeExpansionInOrder() {
        ExpanderFixture fixture;
        fixture.clipboard.setText(u"before"_s);
        fixture.expander.start();
        fixture.press(typed(u";sig"_s));
        QVERIFY(fixture.keystroke.steps.isEmpty());
        // Stops one millisecond short of the settle bound to show that nothing is deleted early;
        // the next millisecond sets it off.
        fixture.clock.advance(19ms);
        QVERIFY(fixture.keystroke.steps.isEmpty());
        fixture.clock.advance(1ms);
        // ";sig" is four characters, hence four BackSpaces. The paste carries the same time
        // because no clock time passes between the two, only turns of the loop, which the retry
        // allows for.
        QTRY_COMPARE(fixture.keystroke.steps, (QStringList{u"backspace×4 @20"_s, u"paste @20"_s}));
        QCOMPARE(fixture.offers(), QStringList{u"Best,\nVek"_s});
        // While nobody has fetched the offer, the user's copy must not go back, or the paste would
        // deliver "before" instead of the snippet.
        QCOMPARE(fixture.restores(), QList<ClipboardForms>());
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        QVERIFY(fixture.clipboard.fetchPasteOffer());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(fixture.restores(), (QList<ClipboardForms>{ClipboardForms{u"before"_s, {}}}));
        QCOMPARE(fixture.clipboard.text(), u"before"_s);
    }

    // The typed trigger goes as soon as its last key comes up, and at the
    // settle bound when that release is not seen.
    void theTriggerGoesWhenItsKeyComesUp_data() {
        QTest::addColumn<int>("releasedKey"); // -1: none
        QTest::addColumn<QString>("firstStep");
        QTest::newRow("its key comes up") << int(letterKey) << u"backspace×4 @5"_s;
        // Only the release of the key that ended the trigger counts, so after this one the
        // expander still waits for the full 20 ms.
        QTest::newRow("another key comes up") << int(keypadEnterKey) << u"backspace×4 @20"_s;
        QTest::newRow("no key comes up") << -1 << u"backspace×4 @20"_s;
    }
    void theTriggerGoesWhenItsKeyComesUp() {
        QFETCH(int, releasedKey);
        QFETCH(QString, firstStep);
        ExpanderFixture fixture;
        fixture.expander.start();
        fixture.press(typed(u";sig"_s));
        fixture.clock.advance(5ms);
        if (releasedKey >= 0)
            fixture.tap.release(quint32(releasedKey));
        // The expansion goes on, if at all, on a later turn of the loop.
        QCoreApplication::sendPostedEvents();
        // The posted events have to be handled before this advance: a step set off by the release
        // is logged at 5 ms only if it runs while the clock still stands there.
        fixture.clock.advance(15ms);
        // value(0) gives an empty string while the log is empty, so the retry can poll before the
        // first step exists.
        QTRY_COMPARE(fixture.keystroke.steps.value(0), firstStep);
    }

    // The paste goes by the window typed in: its keys, and the offer made
    // for it (a terminal that pastes the selection gets it there too). With
    // no window to paste in, the typed trigger stays and the clipboard is
    // left alone.
    void theWindowTypedInDecidesThePaste_data() {
        QTest::addColumn<std::optional<PasteTarget>>("target");
        QTest::addColumn<QStringList>("steps");
        using Keys = PasteTarget::Keys;
        // Window 5 differs from the log's default target of 1, so the later check on the offer
        // shows that the queried target is the one passed on.
        QTest::newRow("a text field") << std::optional(PasteTarget{5, Keys::ControlV})
                                      << QStringList{u"backspace×4 @20"_s, u"paste @20"_s};
        QTest::newRow("a VTE terminal")
            << std::optional(PasteTarget{5, Keys::ControlShiftV})
            << QStringList{u"backspace×4 @20"_s, u"paste Ctrl+Shift+V @20"_s};
        QTest::newRow("xterm") << std::optional(PasteTarget{5, Keys::ShiftInsert})
                               << QStringList{u"backspace×4 @20"_s, u"paste Shift+Insert @20"_s};
        QTest::newRow("no window has the keyboard")
            << std::optional<PasteTarget>() << QStringList();
    }
    void theWindowTypedInDecidesThePaste() {
        QFETCH(std::optional<PasteTarget>, target);
        QFETCH(QStringList, steps);
        ExpanderFixture fixture;
        fixture.keystroke.target = target;
        fixture.clipboard.setText(u"before"_s);
        // Taken after the user's copy is placed, so that in the row without a window any call made
        // by the expander shows as a difference.
        const qsizetype callsBefore = fixture.clipboard.calls().size();
        fixture.expander.start();
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        // Has to be announced before the message appears; Qt Test also fails the test if the
        // message never comes.
        if (!target)
            QTest::ignoreMessage(QtWarningMsg, "orv: a snippet was not expanded: no window has "
                                               "the keyboard to paste in");
        fixture.press(typed(u";sig"_s));
        fixture.clock.advance(20ms);
        if (!target) {
            // The expansion still reports that it finished, although it pressed no key and made no
            // clipboard call.
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(fixture.keystroke.steps, steps);
            QCOMPARE(fixture.clipboard.calls().size(), callsBefore);
            QCOMPARE(fixture.clipboard.text(), u"before"_s);
            return;
        }
        QTRY_COMPARE(fixture.keystroke.steps, steps);
        // The offer is the last call only until it is fetched, because putting the user's copy
        // back adds another. These checks therefore come before the fetch.
        const Call offer = fixture.clipboard.calls().constLast();
        QCOMPARE(offer.kind, Call::Kind::OfferTextForPaste);
        QCOMPARE(offer.target, *target);
        // The primary selection gets the text, under both text types, only when the target reads
        // it. For other targets it has to stay empty.
        const QList<FakeClipboard::Offer> selection =
            target->readsPrimary()
                ? QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, "Best,\nVek"},
                                              {u"text/plain;charset=utf-8"_s, "Best,\nVek"}}
                : QList<FakeClipboard::Offer>();
        QCOMPARE(fixture.clipboard.primaryOffers(), selection);
        QVERIFY(fixture.clipboard.fetchPasteOffer());
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(fixture.clipboard.text(), u"before"_s);
    }

    // The user's copy comes back when a program fetched the text or at the
    // end of the wait, however late; a copy made meanwhile is newer and stays.
    void theOfferEnds_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("restored");
        const int wait = int(SnippetExpander::restoreTimeout.count());
        QTest::newRow("fetched at once") << u"fetch"_s << 0 << true;
        // One millisecond before the wait runs out, the latest moment at which a fetch can still
        // end the offer.
        QTest::newRow("fetched by a program busy for seconds") << u"fetch"_s << wait - 1 << true;
        QTest::newRow("never fetched") << u"none"_s << wait << true;
        QTest::newRow("another copy first") << u"copy"_s << 1000 << false;
    }
    void theOfferEnds() {
        QFETCH(QString, end);
        QFETCH(int, afterMs);
        QFETCH(bool, restored);
        ExpanderFixture fixture;
        fixture.clipboard.setText(u"before"_s);
        fixture.expander.start();
        fixture.press(typed(u";sig"_s));
        fixture.clock.advance(20ms);
        QTRY_COMPARE(fixture.offers().size(), 1);
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        // Stops a millisecond before the chosen moment, 999 ms for the row with another copy, to
        // check that the offer still stands. When nothing fetches it, the last millisecond below
        // is what ends the wait.
        if (afterMs > 0)
            fixture.clock.advance(std::chrono::milliseconds(afterMs - 1));
        // Gives a finish that came too early the chance to be delivered, so that the zero below
        // means something.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 0);
        QCOMPARE(fixture.clipboard.text(), u"Best,\nVek"_s);

        if (end == u"fetch"_s)
            QVERIFY(fixture.clipboard.fetchPasteOffer());
        else if (end == u"copy"_s)
            fixture.clipboard.offer({{u"UTF8_STRING"_s, "newer"}});
        else
            fixture.clock.advance(1ms);
        QTRY_COMPARE(finished.size(), 1);
        const QList<ClipboardForms> expected =
            restored ? QList<ClipboardForms>{ClipboardForms{u"before"_s, {}}}
                     : QList<ClipboardForms>();
        QCOMPARE(fixture.restores(), expected);
        // The totals differ by exactly one call, the put-back that is left out when a newer copy
        // stands.
        QCOMPARE(fixture.clipboard.calls().size(), restored ? 3 : 2);
        // Nothing is put back later either.
        fixture.clock.advance(SnippetExpander::restoreTimeout);
        QCoreApplication::processEvents();
        QCOMPARE(fixture.clipboard.calls().size(), restored ? 3 : 2);
    }

    void theExpansionWorksOnACopy() {
        ExpanderFixture fixture;
        fixture.useTriggers({u";fx"_s});
        fixture.expander.start();
        fixture.press(typed(u";fx"_s));
        Snippet edited = fixture.store.snippets().constFirst();
        edited.body = u"edited"_s;
        // Reaches the store after the trigger was matched but before the settle delay is over, so
        // the old body is offered only if the snippet was copied at the match.
        fixture.store.update(edited);
        fixture.finishExpansion();
        QCOMPARE(fixture.offers(), QStringList{u";fx!"_s});
    }

    void placeholdersExpandWithoutArgument() {
        ExpanderFixture fixture;
        // The default ";quote" snippet uses the clipboard's text, which therefore has to be read
        // before the offer takes its place.
        fixture.clipboard.setText(u"quoted"_s);
        fixture.expander.start();
        fixture.press(typed(u";quote"_s));
        fixture.finishExpansion();
        QCOMPARE(fixture.offers(), QStringList{u"> quoted"_s});
    }

    void restores_data() {
        QTest::addColumn<QList<FakeClipboard::Offer>>("before");
        // None: nothing goes back.
        QTest::addColumn<std::optional<ClipboardForms>>("restored");
        QTest::addColumn<int>("logLines");

        QTest::newRow("a text") << QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, "before"}}
                                << std::optional(ClipboardForms{u"before"_s, {}}) << 0;
        // An empty text is put back as a text that is present but empty, which is not the same as
        // having no text form at all.
        QTest::newRow("an empty text") << QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, ""}}
                                       << std::optional(ClipboardForms{QString(u""_s), {}}) << 0;
        // The marker has to return with the text, or clipboard managers that honour it would treat
        // the password as an ordinary copy.
        QTest::newRow("a concealed copy keeps its marker")
            << QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, "hunter2"},
                                           {u"x-kde-passwordManagerHint"_s, "secret"}}
            << std::optional(
                   ClipboardForms{u"hunter2"_s, {{u"x-kde-passwordManagerHint"_s, "secret"}}})
            << 0;
        // Only the URI list goes back; the file manager's own format is dropped, and no text form
        // is made up for the file.
        QTest::newRow("a copied file")
            << QList<FakeClipboard::Offer>{{u"text/uri-list"_s, "file:///tmp/a\r\n"},
                                           {u"x-special/gnome-copied-files"_s, "copy\nfile"}}
            << std::optional(
                   ClipboardForms{std::nullopt, {{u"text/uri-list"_s, "file:///tmp/a\r\n"}}})
            << 0;
        QTest::newRow("an image") << QList<FakeClipboard::Offer>{{u"image/png"_s, "\x89PNG"}}
                                  << std::optional(ClipboardForms{std::nullopt,
                                                                  {{u"image/png"_s, "\x89PNG"}}})
                                  << 0;
        // A set of forms with nothing in it still means one put-back, which clears the snippet
        // away. The rows below hold no set at all, meaning no put-back.
        QTest::newRow("an empty clipboard is cleared")
            << QList<FakeClipboard::Offer>{} << std::optional(ClipboardForms{}) << 0;
        QTest::newRow("a text whose read fails is left alone")
            << QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, std::nullopt}}
            << std::optional<ClipboardForms>() << 1;
        // The text could be read but the image could not. Neither goes back, since the text alone
        // would pass for the whole copy.
        QTest::newRow("an image whose read fails is left alone")
            << QList<FakeClipboard::Offer>{{u"UTF8_STRING"_s, "a"}, {u"image/png"_s, std::nullopt}}
            << std::optional<ClipboardForms>() << 1;
    }
    void restores() {
        QFETCH(QList<FakeClipboard::Offer>, before);
        QFETCH(std::optional<ClipboardForms>, restored);
        QFETCH(int, logLines);
        ExpanderFixture fixture;
        fixture.clipboard.offer(before);
        fixture.expander.start();
        // Created before the trigger is typed, so that it catches every line logged during the
        // expansion.
        Testing::LogCapture log;
        fixture.press(typed(u";sig"_s));
        fixture.finishExpansion();
        QCOMPARE(fixture.restores(),
                 restored ? QList<ClipboardForms>{*restored} : QList<ClipboardForms>());
        QCOMPARE(log.lines().size(), logLines);
        // Nothing the user copied or typed reaches the log.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(u"sig"_s) && !line.contains(u"Vek"_s), qPrintable(line));
    }

    void anUnansweredClipboard_isLeftAlone() {
        ExpanderFixture fixture;
        fixture.clipboard.setText(u"before"_s);
        // The clipboard does not even say which formats it holds. That must not be taken for an
        // empty clipboard, which would be cleared; the snippet is still offered, and one line is
        // logged.
        fixture.clipboard.failTargets(true);
        fixture.expander.start();
        Testing::LogCapture log;
        fixture.press(typed(u";sig"_s));
        fixture.finishExpansion();
        QCOMPARE(fixture.restores().size(), 0);
        QCOMPARE(log.lines().size(), 1);
    }

    void twoExpansionsInARow_putTheUsersCopyBackOnce() {
        ExpanderFixture fixture;
        fixture.clipboard.setText(u"before"_s);
        fixture.expander.start();
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        fixture.press(typed(u";sig"_s));
        fixture.clock.advance(20ms);
        QTRY_COMPARE(fixture.offers().size(), 1);
        // The second trigger comes before anything fetched the first.
        fixture.press(typed(u";sig"_s));
        fixture.clock.advance(20ms);
        QTRY_COMPARE(fixture.offers().size(), 2);
        fixture.clock.advance(SnippetExpander::restoreTimeout);
        // Both expansions report their end, though only one of them puts anything back.
        QTRY_COMPARE(finished.size(), 2);
        QCOMPARE(fixture.restores(), (QList<ClipboardForms>{ClipboardForms{u"before"_s, {}}}));
    }

    void startAndStop() {
        ExpanderFixture fixture;
        QSignalSpy running(&fixture.expander, &SnippetExpander::isRunningChanged);
        // Stopping an expander that never ran changes nothing; the single signal counted further
        // down shows that neither this call nor the second start reported a change.
        fixture.expander.stop();
        QVERIFY(!fixture.expander.isRunning());
        QCOMPARE(fixture.expander.lastError(), std::nullopt);

        fixture.expander.start();
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QCOMPARE(fixture.tap.successfulStarts(), 1);
        QCOMPARE(running.size(), 1);

        fixture.press(typed(u";si"_s));
        // Has to drop the half-typed ";si" too, or a "g" typed after a later start could complete
        // a trigger begun before the stop.
        fixture.expander.stop();
        QVERIFY(!fixture.tap.isRunning());
        QCOMPARE(fixture.expander.buffer(), QString());
        // Keys after the stop reach nothing.
        fixture.press(typed(u"g"_s));
        fixture.clock.advance(SnippetExpander::restoreTimeout);
        QCOMPARE(fixture.offers(), QStringList());
    }

    void aFailedStart_setsTheErrorUntilARetryWorks() {
        ExpanderFixture fixture;
        fixture.tap.failStarts(u"the X server has no RECORD extension"_s);
        Testing::LogCapture log;
        fixture.expander.start();
        QVERIFY(!fixture.expander.isRunning());
        // The reason from the tap is wrapped into a full sentence for the user, while the log line
        // gives it in other words and without the full stop.
        QCOMPARE(fixture.expander.lastError(),
                 u"Couldn't watch the keyboard: the X server has no RECORD extension."_s);
        QCOMPARE(log.lines(),
                 QStringList{u"orv: snippet expansion could not start: the X server has no RECORD "
                             u"extension"_s});
        // Stopping does not clear the error; only a start that works does, as the retry below
        // shows.
        fixture.expander.stop();
        QVERIFY(fixture.expander.lastError().has_value());

        fixture.tap.failStarts(std::nullopt);
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QCOMPARE(fixture.expander.lastError(), std::nullopt);
    }

    void aStreamThatEnds_stopsWithTheError() {
        ExpanderFixture fixture;
        fixture.expander.start();
        fixture.press(typed(u";si"_s));
        // Made after the successful start, so it counts only the change that the broken stream
        // causes.
        QSignalSpy error(&fixture.expander, &SnippetExpander::lastErrorChanged);
        Testing::LogCapture log;
        // The tap ends by itself while the expander runs. The outcome resembles a stop, with an
        // empty buffer and nothing running, but the reason is kept as the last error.
        fixture.tap.end(u"the X connection broke"_s);
        QVERIFY(!fixture.expander.isRunning());
        QCOMPARE(fixture.expander.lastError(),
                 u"Couldn't watch the keyboard: the X connection broke."_s);
        QCOMPARE(error.size(), 1);
        QCOMPARE(fixture.expander.buffer(), QString());
        QCOMPARE(log.lines(),
                 QStringList{u"orv: snippet expansion stopped: the X connection broke"_s});
        // It can start again.
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QCOMPARE(fixture.expander.lastError(), std::nullopt);
    }
};

ORV_TEST_MAIN(SnippetExpanderTest)
#include "tst_SnippetExpander.moc"
