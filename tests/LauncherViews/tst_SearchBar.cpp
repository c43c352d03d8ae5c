// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Async/Async.h"
#include "FakeModeChrome.h"
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/PlaceholderHintAnimator.h"
#include "LauncherViews/PromptPaste.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"
#include "SearchFakes.h"
#include "ServiceFixture.h"
#include "Shell/Updates/UpdateManager.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>

// Drives the launcher's search bar through real key presses, clicks and pastes and checks what
// comes out: the model's query, the harness's list of callbacks, the caret, the focus and the
// placeholder. Fixture joins a fake search, a fake clock and the QML harness, and its helpers
// drain the event loop after each step because the bar puts off some work by a turn. The usual
// order is to load the harness, enter a mode if one is needed, act, and then compare. Tests of the
// one-line field use field(), those of a multiline mode use editor().
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using Keys = QList<QKeyCombination>;

// The owner of the modes made here. Fixture registers its chrome under this ID, so a mode with
// another owner gets no chrome.
const QString appsID = u"orv.apps.search"_s;

// A search with a recording command for key bindings and the search bar in
// the harness that writes down its callbacks. The modes of the apps'
// provider have a chrome that names their prompt.
struct Fixture : AppsSearchHarness {
    // Keeps a list of its runs, which the tests count. Its ID must stay the one binding() uses, or
    // the bindings would lead to no command.
    std::shared_ptr<RecordingCommand> bound =
        std::make_shared<RecordingCommand>(CommandID(u"orv.test.bound"_s));
    // The name given here becomes the prompt's object name, by which editor() finds it.
    std::shared_ptr<FakeModeChrome> chrome =
        std::make_shared<FakeModeChrome>(u"orv.test.promptInput"_s);
    LauncherSearch search{model, contributions};
    // Declared last, since the view is handed a pointer to `search`. Its icons are fakes;
    // screenshots() puts another view in its place before loading.
    std::unique_ptr<QmlViewFixture> view = viewWithFakeIcons();

    Fixture() {
        commands.registerCommand(bound);
        contributions.registerModeChrome(appsID, chrome);
    }
    // The order matters. The view goes while the search and model it is bound to still exist, then
    // the waiting searches are answered, and the last drain lets their tasks end before the
    // members they use are destroyed.
    ~Fixture() {
        view.reset();
        apps->answerAll();
        drainEventLoop();
    }

    // The drain lets the bar take the focus, so a test can type right after loading. The result is
    // kept from before it, and on false the reasons are in the view's errors().
    bool load() {
        const bool loaded = view->loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                               u"/tests/LauncherViews/SearchBarHarness.qml"_s,
                                           {{u"search"_s, QVariant::fromValue(&search)}});
        drainEventLoop();
        return loaded;
    }
    QQuickItem* bar() const { return view->find(u"orv.searchBar"_s); }
    QQuickItem* field() const { return view->find(u"orv.searchField"_s); }
    // Null while no prompt with the chrome's name is there, as with a mode that has another owner.
    QQuickItem* editor() const { return view->find(u"orv.test.promptInput"_s); }
    // The harness appends each callback with a semicolon and nothing here clears the text, so a
    // second Tab reads "tab;tab;".
    QString calls() const { return view->root()->property("calls").toString(); }
    // The one-line field's placeholder, not the prompt's.
    QString placeholder() const { return field()->property("placeholderText").toString(); }
    // Sends the key to the window, so it goes to whatever has the focus, and waits until its
    // effects have settled.
    void press(QKeyCombination key) {
        view->keyClick(key.key(), key.keyboardModifiers());
        drainEventLoop();
    }
    // Moves the harness's clock, so minutes pass without waiting. The drain then runs what the
    // passed time made due.
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        drainEventLoop();
    }
    // Enters `mode` and lets the bar settle (the focus comes one turn later).
    void enter(const LauncherMode& mode) {
        // The first drain lets the change of mode reach the bar and start its search. The answers
        // given after it need a second drain to arrive.
        model.enterMode(mode);
        drainEventLoop();
        apps->answerAll();
        drainEventLoop();
    }
    // Joins text and symbol, as in "Deleted|checkmark.circle.fill", so one comparison covers both.
    // No toast gives nullopt.
    std::optional<QString> toast() const {
        const std::optional<LauncherToast>& shown = model.toasts().current();
        return shown ? std::optional(shown->text + u'|' + shown->systemImage) : std::nullopt;
    }
};

// Being owned by appsID it gets Fixture's chrome, and with it the prompt's name and the switch for
// list navigation.
LauncherMode multilineMode() {
    LauncherMode mode = modeOwnedBy(appsID, u"orv.test.prompt"_s, u"Claude"_s, true);
    mode.placeholder = u"Ask Claude…"_s;
    return mode;
}

// All bindings run the same recording command, so a test tells them apart by the number of runs,
// not by which command ran. Without a toast the binding is silent.
LauncherKeyBinding binding(Qt::Key key, Qt::KeyboardModifiers modifiers,
                           std::optional<QString> toast = std::nullopt) {
    return {key, modifiers, CommandID(u"orv.test.bound"_s), std::move(toast)};
}

} // namespace

// Each test builds a Fixture of its own, so queries, modes and the clock start afresh. The
// clipboard belongs to the whole program and keeps its content between tests, so a test that
// pastes must set it first.
class SearchBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The desktop's icons, read before any test installs fake ones.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // An empty `calls` marks the row whose keys are typed into the field; the other rows expect a
    // callback and an empty query.
    void fieldRoutesItsKeys_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("calls");
        QTest::newRow("return") << Keys{Qt::Key_Return} << u"submit;"_s;
        QTest::newRow("keypad enter") << Keys{Qt::KeypadModifier | Qt::Key_Enter} << u"submit;"_s;
        QTest::newRow("escape") << Keys{Qt::Key_Escape} << u"cancel;"_s;
        QTest::newRow("up") << Keys{Qt::Key_Up} << u"up;"_s;
        QTest::newRow("down") << Keys{Qt::Key_Down} << u"down;"_s;
        // The key still counts as Up with Ctrl held, so the callback is the same as without it.
        QTest::newRow("ctrl+up, modifiers do not matter")
            << Keys{Qt::ControlModifier | Qt::Key_Up} << u"up;"_s;
        QTest::newRow("tab") << Keys{Qt::Key_Tab} << u"tab;"_s;
        QTest::newRow("shift+tab") << Keys{Qt::ShiftModifier | Qt::Key_Backtab} << u"tab;"_s;
        QTest::newRow("typing") << Keys{Qt::Key_A, Qt::Key_B} << QString();
    }
    void fieldRoutesItsKeys() {
        QFETCH(Keys, keys);
        QFETCH(QString, calls);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QVERIFY(f.field()->hasActiveFocus());
        for (const QKeyCombination key : keys)
            f.press(key);
        // Compares the whole text, so a key that called back twice, or called something else as
        // well, fails too.
        QCOMPARE(f.calls(), calls);
        // The field never sees the routed keys, and Tab moves no focus.
        QCOMPARE(f.model.query(), calls.isEmpty() ? u"ab"_s : QString());
        QVERIFY(f.field()->hasActiveFocus());
    }

    void tabWithAndWithoutAModeToEnter() {
        Fixture f;
        // The result alone decides where Tab leads: it carries a mode, which is entered when Tab
        // is pressed on it.
        auto result = std::make_shared<FixedResult>(u"clip"_s, 900, u"Clipboard"_s);
        LauncherMode mode = modeOwnedBy(appsID, u"orv.test.clipboard"_s, u"Clipboard"_s);
        mode.placeholder = u"Search clipboard…"_s;
        result->carriedMode = mode;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // Nothing to enter: Tab only calls back.
        f.show(u"zz"_s, {});
        f.press(Qt::Key_Tab);
        QCOMPARE(f.calls(), u"tab;"_s);
        QVERIFY(!f.model.currentMode());
        QVERIFY(f.field()->hasActiveFocus());
        QVERIFY(!f.view->find(u"orv.searchBar.modePill"_s)->isVisible());
        // A result that carries a mode: Tab enters it, the pill shows and the
        // field has the keyboard again.
        f.show(u"clip"_s, {result});
        // Entering the mode starts a search that waits for an answer. Without the answer and the
        // drain, the checks below would run before the bar has settled.
        f.press(Qt::Key_Tab);
        f.apps->answerAll();
        drainEventLoop();
        // Tab calls back both times; entering the mode comes on top of the callback and does not
        // replace it.
        QCOMPARE(f.calls(), u"tab;tab;"_s);
        QCOMPARE(f.model.currentMode()->id, u"orv.test.clipboard"_s);
        QVERIFY(f.view->find(u"orv.searchBar.modePill"_s)->isVisible());
        QCOMPARE(f.view->find(u"orv.modePill.name"_s)->property("text").toString(), u"Clipboard"_s);
        QCOMPARE(f.placeholder(), u"Search clipboard…"_s);
        QVERIFY(f.field()->hasActiveFocus());
    }

    void aBindingsToastFollowsItsCommand() {
        Fixture f;
        // The command takes a second on the clock.
        f.bound->onPerform = [&f]() -> QCoro::Task<> {
            // The wait is on the fixture's clock, so the command stays unfinished until the test
            // advances it by the same second.
            SleepAwaiter wait = sleep(f.clock, 1s);
            co_await wait;
        };
        LauncherMode mode = modeOwnedBy(appsID, u"orv.test.mode"_s, u"Test"_s);
        mode.keyBindings = {binding(Qt::Key_D, Qt::ControlModifier, u"Deleted"_s),
                            binding(Qt::Key_E, Qt::ControlModifier)};
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(mode);
        f.press(Qt::ControlModifier | Qt::Key_D);
        // Pressed again while the first run is still waiting, to show that a running command does
        // not block its binding.
        f.press(Qt::ControlModifier | Qt::Key_D);
        // Two presses, two tasks; no toast while they run.
        QCOMPARE(f.bound->runs.size(), 2);
        QCOMPARE(f.toast(), std::nullopt);
        // Both runs are due at the same moment, and a toast appears only now that they have
        // finished.
        f.advance(1s);
        QCOMPARE(f.toast(), u"Deleted|checkmark.circle.fill"_s);
        // Lets the toast run out, so that one seen later could only come from the next binding.
        f.advance(LauncherToasts::duration);
        // A binding without a toast shows none.
        f.press(Qt::ControlModifier | Qt::Key_E);
        f.advance(1s);
        QCOMPARE(f.bound->runs.size(), 3);
        QCOMPARE(f.toast(), std::nullopt);
        // The bound keys neither typed into the field nor reached the harness's callbacks.
        QCOMPARE(f.model.query(), QString());
        QCOMPARE(f.calls(), QString());
    }

    // Both rows have an action on Ctrl+Shift+C: the key runs the selected
    // row's, also after the selection moved to a row whose keys are the same.
    void selectedActionShortcuts_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("calls");
        QTest::newRow("selected") << 0 << u"action:orv.test.copy;"_s;
        QTest::newRow("the next row, same keys") << 1 << u"action:orv.test.copyNext;"_s;
        // Only rows 0 and 1 exist, so with 3 selected there is no action to run and the key does
        // nothing.
        QTest::newRow("out of range") << 3 << QString();
    }
    void selectedActionShortcuts() {
        QFETCH(int, selected);
        QFETCH(QString, calls);
        Fixture f;
        auto result = std::make_shared<FixedResult>(u"r"_s);
        // An action without keys comes first, so the shortcut has to be found by its keys and not
        // by being the first of the list.
        result->resultActions = {action(u"orv.test.plain"_s, u"Plain"_s),
                                 action(u"orv.test.copy"_s, u"Copy"_s, Qt::Key_C,
                                        Qt::ControlModifier | Qt::ShiftModifier)};
        auto next = std::make_shared<FixedResult>(u"r2"_s);
        next->resultActions = {action(u"orv.test.plainNext"_s, u"Plain"_s),
                               action(u"orv.test.copyNext"_s, u"Copy"_s, Qt::Key_C,
                                      Qt::ControlModifier | Qt::ShiftModifier)};
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.show(u"r"_s, {result, next});
        // The first row is selected and settled before the selection moves. This way its shortcut
        // is in place first, and the second row's has to take over the same keys.
        f.model.setSelected(0);
        drainEventLoop();
        f.model.setSelected(selected);
        drainEventLoop();
        f.press(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_C);
        QCOMPARE(f.calls(), calls);
    }

    void aBindingWinsOverTheFieldsEditingKey_data() {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("undone");
        // Bound, Ctrl+A selects nothing: "x" is added, and undo takes the
        // whole typing back.
        QTest::newRow("ctrl+a bound by the mode") << true << u"abcx"_s << QString();
        // Left to the field, Ctrl+A selects "abc", so "x" replaces it and undo brings "abc" back.
        QTest::newRow("ctrl+a left to the field") << false << u"x"_s << u"abc"_s;
    }
    void aBindingWinsOverTheFieldsEditingKey() {
        QFETCH(bool, bound);
        QFETCH(QString, typed);
        QFETCH(QString, undone);
        Fixture f;
        LauncherMode mode = modeOwnedBy(appsID, u"orv.test.mode"_s, u"Test"_s);
        if (bound)
            mode.keyBindings = {binding(Qt::Key_A, Qt::ControlModifier)};
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(mode);
        f.view->keyClicks(u"abc"_s);
        f.press(Qt::ControlModifier | Qt::Key_A);
        // One run when the mode binds the key, none when the field keeps it. The query checked
        // next shows what the field did with it.
        QCOMPARE(f.bound->runs.size(), bound ? 1 : 0);
        f.view->keyClicks(u"x"_s);
        QCOMPARE(f.model.query(), typed);
        // Undo stays the field's either way.
        f.press(Qt::ControlModifier | Qt::Key_Z);
        QCOMPARE(f.model.query(), undone);
    }

    void ctrlKReachesTheActionPanelFromTheField_data() {
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("toggles");
        QTest::addColumn<QString>("query");
        // The query is "abc" in both rows: whether or not the panel opens, the key must not edit
        // the text.
        QTest::newRow("the parent's shortcut applies") << true << 1 << u"abc"_s;
        QTest::newRow("it does not") << false << 0 << u"abc"_s;
    }
    void ctrlKReachesTheActionPanelFromTheField() {
        QFETCH(bool, available);
        QFETCH(int, toggles);
        QFETCH(QString, query);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.view->root()->setProperty("actionsAvailable", available);
        f.view->keyClicks(u"abc"_s);
        // Home and Right put the caret after the "a". A field that took Ctrl+K as deleting to the
        // end of the line would then leave just "a", which could not be seen with the caret at the
        // end.
        f.press(Qt::Key_Home);
        f.press(Qt::Key_Right);
        f.press(Qt::ControlModifier | Qt::Key_K);
        QVERIFY(f.field()->hasActiveFocus());
        QCOMPARE(f.view->root()->property("actionPanelToggles").toInt(), toggles);
        QCOMPARE(f.model.query(), query);
    }

    // The ghost text is display only. The keys that often accept a completion either move the
    // caret or call back, and the query stays what was typed.
    void ghostTextIsNeverTaken() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.show(u"calc"_s, {std::make_shared<FixedResult>(u"calc"_s, 900, u"Calculator"_s)});
        drainEventLoop();
        // The typed "calc" starts "Calculator" whatever the case, so the rest shown is "ulator",
        // followed by the action's name.
        QQuickItem* ghost = f.view->find(u"orv.searchBar.ghost"_s);
        QVERIFY(ghost->isVisible());
        QCOMPARE(f.view->find(u"orv.searchBar.completion"_s)->property("text").toString(),
                 u"ulator - Open"_s);
        // Taking no buttons, the ghost lets clicks through to what lies under it.
        QCOMPARE(ghost->acceptedMouseButtons(), Qt::NoButton);
        for (const QKeyCombination key :
             {QKeyCombination(Qt::Key_Right), QKeyCombination(Qt::Key_End),
              QKeyCombination(Qt::Key_Tab), QKeyCombination(Qt::Key_Return)})
            f.press(key);
        QCOMPARE(f.model.query(), u"calc"_s);
        QCOMPARE(f.calls(), u"tab;submit;"_s);
        // A text that no longer leads to a completion hides it.
        f.view->keyClicks(u"x"_s);
        QVERIFY(!ghost->isVisible());
    }

    // The completion follows the typed text as it changes, before any frame:
    // placed in a frame's polish instead, it would ask for a frame more
    // after each key's.
    void ghostCompletionIsPlacedAsTheTextChanges() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // With "ca" typed, the completion starts right after two letters. Its position is kept to
        // compare with the one after five.
        f.show(u"ca"_s, {std::make_shared<FixedResult>(u"calc"_s, 900, u"Calculator"_s)});
        drainEventLoop();
        QQuickItem* ghost = f.view->find(u"orv.searchBar.ghost"_s);
        QQuickItem* completion = f.view->find(u"orv.searchBar.completion"_s);
        QVERIFY(ghost->isVisible());
        const qreal shortText = completion->x();
        QVERIFY(shortText > 0);
        // No event is handled in between, so no polish runs.
        f.model.setQuery(u"calcu"_s);
        QCOMPARE(completion->property("text").toString(), u"lator - Open"_s);
        QVERIFY(completion->x() > shortText);
        // The completion's right edge is also the ghost's, so the ghost's width has to follow the
        // new text in the same step.
        QCOMPARE(completion->x() + completion->implicitWidth(), ghost->width());
    }

    // Every mouse button places the caret in the field (the middle one then
    // pastes the X11 selection where the desktop has one), and the field
    // tells assistive tools what its placeholder says.
    void theFieldTakesEveryButtonAndDescribesItself_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left") << Qt::LeftButton;
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }
    void theFieldTakesEveryButtonAndDescribesItself() {
        QFETCH(Qt::MouseButton, button);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // Accessibility is turned on by hand, as no assistive tool is running here to ask for it,
        // and is turned off again at the end.
        QAccessible::setActive(true);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(f.field());
        QVERIFY(face);
        QCOMPARE(face->role(), QAccessible::EditableText);
        QCOMPARE(face->text(QAccessible::Description), f.placeholder());
        QVERIFY(!f.placeholder().isEmpty());

        // After typing, the caret stands at 5, so a move to 0 can only come from the click.
        f.view->keyClicks(u"hello"_s);
        QCOMPARE(f.field()->property("cursorPosition").toInt(), 5);
        // Four pixels from the left edge falls before the middle of the first letter, so the caret
        // goes to 0.
        QTest::mouseClick(f.view->window(), button, Qt::NoModifier,
                          f.field()->mapToScene(QPointF(4, f.field()->height() / 2)).toPoint());
        drainEventLoop();
        QCOMPARE(f.field()->property("cursorPosition").toInt(), 0);
        QCOMPARE(f.model.query(), u"hello"_s);
        QAccessible::setActive(false);
    }

    void placeholderChoice() {
        Fixture f;
        // Every hint already used: the default placeholder.
        f.settings.updateRecord([&](SettingsRecord& record) {
            for (const SearchPlaceholderHint& hint : f.contributions.placeholderHints())
                record.completedPlaceholderHintIDs.insert(hint.id);
        });
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QCOMPARE(f.placeholder(), u"Search apps…"_s);
        // Well past the moment the first hint would start, so a hint that was still running would
        // show.
        f.advance(10s);
        QCOMPARE(f.placeholder(), u"Search apps…"_s);
    }

    void hintsRestartWithTheFieldAndStopWithTheBar() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // Hints are typed one letter at a time: the first letter after 3200 ms, one more for each
        // further 42 ms.
        const QString first = f.contributions.placeholderHints().first().text;
        // Typed from 3.2 s after the bar appeared, also an empty value shows.
        f.advance(3199ms);
        QCOMPARE(f.placeholder(), u"Search apps…"_s);
        f.advance(1ms);
        QCOMPARE(f.placeholder(), first.left(1));
        f.advance(42ms);
        QCOMPARE(f.placeholder(), first.left(2));
        // Typing stops the hints; emptying the field starts them over.
        f.view->keyClicks(u"a"_s);
        QCOMPARE(f.placeholder(), u"Search apps…"_s);
        // Emptying the field starts the full wait again, and the loop goes on with the second hint
        // instead of repeating the first.
        f.press(Qt::Key_Backspace);
        f.advance(3200ms);
        QCOMPARE(f.placeholder(), f.contributions.placeholderHints().at(1).text.left(1));
        // In a mode its own placeholder shows, whatever the hint left.
        LauncherMode mode = modeOwnedBy(appsID, u"orv.test.mode"_s, u"Test"_s);
        mode.placeholder = u"Search test…"_s;
        f.enter(mode);
        QCOMPARE(f.placeholder(), u"Search test…"_s);
        QVERIFY(f.field()->hasActiveFocus());
        f.model.exitMode();
        drainEventLoop();
        QCOMPARE(f.placeholder(), u"Search apps…"_s);
        // 3200 ms for the first letter and 42 ms for the second, now of the third hint, since
        // leaving the mode moves on as well.
        f.advance(3242ms);
        QCOMPARE(f.placeholder(), f.contributions.placeholderHints().at(2).text.left(2));
        // Hidden, the bar stops the loop and keeps what was typed.
        f.view->window()->hide();
        drainEventLoop();
        f.advance(60s);
        QCOMPARE(f.view->find(u"orv.searchBar"_s)->property("animatedPlaceholder").toString(),
                 f.contributions.placeholderHints().at(2).text.left(2));
    }

    // A query the bar finds when it takes the keyboard (a mode's draft
    // coming back, a panel shown again in the mode it kept) is selected:
    // what the user types next replaces it instead of adding to it.
    void aKeptQueryIsSelectedSoTypingReplacesIt_data() {
        QTest::addColumn<bool>("shownAgain");
        QTest::newRow("the mode's draft on entering it again") << false;
        QTest::newRow("the panel shown again in its mode") << true;
    }
    void aKeptQueryIsSelectedSoTypingReplacesIt() {
        QFETCH(bool, shownAgain);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const LauncherMode mode = modeOwnedBy(appsID, u"orv.test.mode"_s, u"Test"_s);
        f.enter(mode);
        f.view->keyClicks(u"meeting"_s);
        QCOMPARE(f.model.query(), u"meeting"_s);
        // Both ways end with the bar taking the keyboard while "meeting" is in the model: the
        // window hides and shows, or the mode is left and entered again.
        if (shownAgain) {
            f.view->window()->hide();
            drainEventLoop();
            f.view->window()->show();
        } else {
            f.model.exitMode();
            drainEventLoop();
            f.enter(mode);
        }
        drainEventLoop();
        QCOMPARE(f.model.query(), u"meeting"_s);
        QVERIFY(f.field()->hasActiveFocus());
        // The selection is what makes the next typing replace the text. Without it the query would
        // end as "meetingcaf".
        QCOMPARE(f.field()->property("selectedText").toString(), u"meeting"_s);
        f.view->keyClicks(u"caf"_s);
        QCOMPARE(f.model.query(), u"caf"_s);
    }

    // The keys come after "ab" has been typed, so a row expecting "ab" says that its keys left the
    // text alone.
    void multilineEditorKeys_data() {
        QTest::addColumn<bool>("listNavigation");
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("calls");
        QTest::addColumn<QString>("query");
        QTest::newRow("return submits") << false << Keys{Qt::Key_Return} << u"submit;"_s << u"ab"_s;
        QTest::newRow("shift+return breaks the line")
            << false << Keys{Qt::ShiftModifier | Qt::Key_Return} << QString() << u"ab\n"_s;
        QTest::newRow("ctrl+shift+return breaks the line too")
            << false << Keys{Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Return} << QString()
            << u"ab\n"_s;
        QTest::newRow("escape") << false << Keys{Qt::Key_Escape} << u"cancel;"_s << u"ab"_s;
        QTest::newRow("tab") << false << Keys{Qt::Key_Tab} << u"tab;"_s << u"ab"_s;
        QTest::newRow("shift+tab")
            << false << Keys{Qt::ShiftModifier | Qt::Key_Backtab} << u"tab;"_s << u"ab"_s;
        // Left to the mode's bindings; without one they do nothing.
        QTest::newRow("ctrl+tab is not tab")
            << false
            << Keys{Qt::ControlModifier | Qt::Key_Tab,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Backtab}
            << QString() << u"ab"_s;
        // Shift+Return, C and D make "ab" and "cd" on two lines with the caret at the end. Up
        // takes it to the end of "ab", where X makes "abx".
        QTest::newRow("up moves the caret")
            << false
            << Keys{Qt::ShiftModifier | Qt::Key_Return, Qt::Key_C, Qt::Key_D, Qt::Key_Up, Qt::Key_X}
            << QString() << u"abx\ncd"_s;
        // With list navigation on, the same arrows go to the callbacks and no longer move the
        // caret.
        QTest::newRow("up in the list")
            << true << Keys{Qt::Key_Up, Qt::Key_Down} << u"up;down;"_s << u"ab"_s;
    }
    void multilineEditorKeys() {
        QFETCH(bool, listNavigation);
        QFETCH(Keys, keys);
        QFETCH(QString, calls);
        QFETCH(QString, query);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        // A multiline mode shows the prompt in place of the one-line field and its magnifier, and
        // the prompt must have the focus or the typing below would be lost.
        QVERIFY(!f.field()->isVisible());
        QVERIFY(!f.view->find(u"orv.searchBar.magnifier"_s)->isVisible());
        QVERIFY(f.editor()->hasActiveFocus());
        // Set after the mode was entered, so the prompt has to follow a change in the chrome and
        // not just read it once.
        f.chrome->setListNavigation(listNavigation);
        f.view->keyClicks(u"ab"_s);
        for (const QKeyCombination key : keys)
            f.press(key);
        QCOMPARE(f.calls(), calls);
        QCOMPARE(f.model.query(), query);
    }

    // Tabs of a prompt mode move with Ctrl+Tab and Ctrl+Shift+Tab. The
    // second arrives as Backtab and still runs the Shift+Tab binding, and
    // none of them reaches the bar's own Tab.
    void modifiedTabRunsItsBinding_data() {
        QTest::addColumn<Keys>("bound");
        QTest::addColumn<Keys>("pressed");
        QTest::addColumn<int>("runs");
        // With Shift held, Tab can arrive as Key_Tab or as Key_Backtab. Both forms are built here
        // to press either against a binding written with Tab.
        const QKeyCombination next = Qt::ControlModifier | Qt::Key_Tab;
        const QKeyCombination previous = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Tab;
        const QKeyCombination backtab = Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Backtab;
        QTest::newRow("ctrl+tab") << Keys{next} << Keys{next} << 1;
        QTest::newRow("ctrl+shift+tab") << Keys{previous} << Keys{previous} << 1;
        QTest::newRow("ctrl+shift+tab as backtab") << Keys{previous} << Keys{backtab} << 1;
        // Backtab stands for Tab with Shift, so it must not run a binding that asks for Ctrl
        // alone.
        QTest::newRow("backtab is not ctrl+tab") << Keys{next} << Keys{backtab} << 0;
    }
    void modifiedTabRunsItsBinding() {
        QFETCH(Keys, bound);
        QFETCH(Keys, pressed);
        QFETCH(int, runs);
        Fixture f;
        LauncherMode mode = multilineMode();
        // The bindings go into the mode before it is entered; enter() hands the finished mode to
        // the model.
        for (const QKeyCombination key : bound)
            mode.keyBindings.append(binding(key.key(), key.keyboardModifiers()));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(mode);
        for (const QKeyCombination key : pressed)
            f.press(key);
        QCOMPARE(f.bound->runs.size(), runs);
        // With Ctrl, Tab is the mode's whether bound or not.
        QVERIFY(!f.calls().contains(u"tab;"_s));
    }

    // `chips` is the number of attachments expected and `keyEquivalent` tells whether the paste
    // also logs its shortcut, which only the Ctrl+V rows do.
    void pastingIntoThePrompt_data() {
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("chips");
        QTest::addColumn<bool>("keyEquivalent");
        const QKeyCombination ctrlV = Qt::ControlModifier | Qt::Key_V;
        // Here the length makes the token. The text has no line break and counts as one line,
        // hence "+1 lines".
        QTest::newRow("300 characters become a token")
            << ctrlV << QString(300, u'p') << u"see [Pasted text #1 +1 lines]"_s << 1 << true;
        // Only nine characters long, so here the number of lines makes the token. Four breaks give
        // five lines.
        QTest::newRow("five lines become a token")
            << ctrlV << u"1\n2\n3\n4\n5"_s << u"see [Pasted text #1 +5 lines]"_s << 1 << true;
        QTest::newRow("a short text is pasted")
            << ctrlV << u"hello"_s << u"see hello"_s << 0 << true;
        QTest::newRow("shift+insert")
            << QKeyCombination(Qt::ShiftModifier | Qt::Key_Insert) << QString(300, u'p')
            << u"see [Pasted text #1 +1 lines]"_s << 1 << false;
        QTest::newRow("ctrl+shift+v, as plain text")
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_V)
            << QString(300, u'p') << u"see [Pasted text #1 +1 lines]"_s << 1 << false;
        QTest::newRow("ctrl+shift+v of a short text")
            << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_V) << u"hi"_s
            << u"see hi"_s << 0 << false;
    }
    void pastingIntoThePrompt() {
        QFETCH(QKeyCombination, key);
        QFETCH(QString, pasted);
        QFETCH(QString, query);
        QFETCH(int, chips);
        QFETCH(bool, keyEquivalent);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"see "_s);
        QGuiApplication::clipboard()->setText(pasted);
        // Starts just before the key, so lines logged while loading and typing stay out of the
        // comparison.
        LogCapture capture;
        f.press(key);
        QCOMPARE(f.model.query(), query);
        // A token in the query and an entry in the attachments belong together; a short text
        // pasted as it is adds neither.
        QCOMPARE(f.model.attachments().list().size(), chips);
        QCOMPARE(f.view->find(u"orv.searchBar.attachments"_s)->isVisible(), chips > 0);
        // The chips' row is made only once there is a chip to show.
        QCOMPARE(f.view->find(u"orv.attachmentsRow"_s) != nullptr, chips > 0);
        QCOMPARE(f.view->findAll(u"orv.attachmentChip"_s).size(), chips);
        QStringList pasteLines = capture.lines();
        // Other parts may log during the paste as well, so only lines with the paste's own prefix
        // are kept.
        pasteLines.removeIf([](const QString& line) { return !line.startsWith(u"orv paste"_s); });
        QStringList expected{u"orv paste types: [\"text/plain\"]"_s};
        // The shortcut is logged before the types, and the lists are compared in order.
        if (keyEquivalent)
            expected.prepend(u"orv paste: shortcut Ctrl+V"_s);
        QCOMPARE(pasteLines, expected);
        // A token goes in as typing does: undo takes it out.
        if (chips > 0) {
            f.press(Qt::ControlModifier | Qt::Key_Z);
            QVERIFY2(!f.model.query().contains(u"[Pasted"_s), qPrintable(f.model.query()));
        }
    }

    // A middle click pastes the PRIMARY selection where it clicks; without
    // one (this platform has none) it only moves the caret there.
    void middleClickPlacesTheCaret() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"hello world"_s);
        QQuickItem* editor = f.editor();
        // One pixel from the left edge at half the height of a one-line prompt, so the caret lands
        // before the "h".
        QTest::mouseClick(f.view->window(), Qt::MiddleButton, Qt::NoModifier,
                          editor->mapToScene(QPointF(1, editor->height() / 2)).toPoint());
        drainEventLoop();
        QCOMPARE(editor->property("cursorPosition").toInt(), 0);
        QCOMPARE(f.model.query(), u"hello world"_s);
    }

    // A paste replaces the selection, token or text.
    void pasteReplacesTheSelection_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("query");
        QTest::newRow("token") << QString(300, u'p') << u"a [Pasted text #1 +1 lines]"_s;
        QTest::newRow("text") << u"b"_s << u"a b"_s;
    }
    void pasteReplacesTheSelection() {
        QFETCH(QString, pasted);
        QFETCH(QString, query);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"a word"_s);
        // Four steps left with Shift select "word" and keep "a " in front of it. Pasting "b" over
        // the selection gives "a b".
        for (int letter = 0; letter < 4; ++letter)
            f.press(Qt::ShiftModifier | Qt::Key_Left);
        QGuiApplication::clipboard()->setText(pasted);
        f.press(Qt::ControlModifier | Qt::Key_V);
        QCOMPARE(f.model.query(), query);
    }

    void pastingAnImageAttachesItsPNG() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"see"_s);
        // An uneven size, so that swapped or changed sides would be noticed when the PNG is read
        // back.
        QImage picture(QSize(40, 30), QImage::Format_ARGB32);
        picture.fill(Qt::green);
        QGuiApplication::clipboard()->setImage(picture);
        f.press(Qt::ControlModifier | Qt::Key_V);
        // Encoded off the GUI thread; nothing is inserted.
        QTRY_COMPARE(f.model.attachments().list().size(), 1);
        const PastedAttachment& pasted = f.model.attachments().list().first();
        QCOMPARE(pasted.kind, PastedAttachment::Kind::Image);
        // Decoding the bytes proves that they hold a readable PNG with the size of the picture put
        // on the clipboard.
        QCOMPARE(QImage::fromData(pasted.pngData, "PNG").size(), QSize(40, 30));
        QCOMPARE(f.model.query(), u"see"_s);
        QTRY_VERIFY(
            f.view->findAll(u"orv.attachmentChip.image"_s).last()->property("ready").toBool());
    }

    // The editor stays between 26 and 150: 12 is raised to 26, 80 is kept and 400 is cut to 150.
    void editorHeightIsClamped_data() {
        QTest::addColumn<qreal>("reported");
        QTest::addColumn<qreal>("height");
        QTest::newRow("below") << 12.0 << 26.0;
        QTest::newRow("inside") << 80.0 << 80.0;
        QTest::newRow("above") << 400.0 << 150.0;
    }
    void editorHeightIsClamped() {
        QFETCH(qreal, reported);
        QFETCH(qreal, height);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        // Sets the reported height directly in place of the prompt's own, so the limits are tested
        // without text that has to fill them.
        f.bar()->setProperty("inputHeight", reported);
        QCOMPARE(f.bar()->property("editorHeight").toReal(), height);
        QCOMPARE(f.view->find(u"orv.searchBar.editor"_s)->height(), height);
    }

    void theEditorReportsItsContentHeight() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        QCOMPARE(f.bar()->property("inputHeight").toReal(), 26.0);
        // Twenty breaks make 21 lines. The reported height grows past 150, since it is not clamped
        // itself, while the visible editor stops there.
        for (int line = 0; line < 20; ++line)
            f.press(Qt::ShiftModifier | Qt::Key_Return);
        QVERIFY(f.bar()->property("inputHeight").toReal() > 150);
        QCOMPARE(f.view->find(u"orv.searchBar.editor"_s)->height(), 150.0);
        // Emptied, it goes back to one line.
        f.model.setQuery(QString());
        drainEventLoop();
        QCOMPARE(f.bar()->property("inputHeight").toReal(), 26.0);
    }

    // The prompt carries the name its mode's chrome gives it; a mode
    // without a chrome leaves the arrows to the caret.
    void thePromptsNameAndArrowsComeFromTheChrome() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // Switched on in the chrome of appsID, while the mode entered next has another owner. The
        // setting must have no effect on that mode.
        f.chrome->setListNavigation(true);
        f.enter(modeOwnedBy(u"orv.test.other"_s, u"orv.test.otherPrompt"_s, u"Other"_s, true));
        // Without a chrome the prompt keeps its general name, so looking for the chrome's name
        // finds nothing.
        QVERIFY(!f.editor());
        QQuickItem* unnamed = f.view->find(u"orv.searchBar.prompt"_s);
        QVERIFY(unnamed && unnamed->hasActiveFocus());
        f.view->keyClicks(u"ab"_s);
        f.press(Qt::ShiftModifier | Qt::Key_Return);
        f.view->keyClicks(u"cd"_s);
        // In "ab" and "cd" on two lines, the caret goes from the end of "cd" to position 2, the
        // end of "ab", and nothing calls back.
        f.press(Qt::Key_Up);
        QCOMPARE(f.calls(), QString());
        QCOMPARE(unnamed->property("cursorPosition").toInt(), 2);
        f.enter(multilineMode());
        // It is the same item under a new name: changing from one multiline mode to another
        // renames the prompt and does not make a new one.
        QCOMPARE(f.editor(), unnamed);
        QVERIFY(!f.view->find(u"orv.searchBar.prompt"_s));
        f.press(Qt::Key_Up);
        QCOMPARE(f.calls(), u"up;"_s);
    }

    void caretGoesBothWays() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"hello"_s);
        // The prompt tells the chrome where its caret is after typing; restoreCaret() goes the
        // other way and asks the prompt to move it.
        QCOMPARE(f.chrome->caretLocation(), 5);
        f.chrome->restoreCaret(2);
        drainEventLoop();
        QCOMPARE(f.editor()->property("cursorPosition").toInt(), 2);
        // A location past the end is clamped.
        f.chrome->restoreCaret(99);
        drainEventLoop();
        QCOMPARE(f.editor()->property("cursorPosition").toInt(), 5);
        // The chrome hears of the clamped place, 5, and not of the 99 it asked for.
        QCOMPARE(f.chrome->caretLocation(), 5);
        // So is one below the start.
        f.chrome->restoreCaret(-3);
        drainEventLoop();
        QCOMPARE(f.editor()->property("cursorPosition").toInt(), 0);
        QCOMPARE(f.chrome->caretLocation(), 0);
    }

    // A text set from outside puts the caret at the old selection's start,
    // clamped to the new end.
    void outsideTextPlacesTheCaret_data() {
        QTest::addColumn<Keys>("keys");
        QTest::addColumn<QString>("outside");
        QTest::addColumn<int>("caret");
        // The caret stands at 11 after "hello world". The new text has two characters, so it goes
        // to 2.
        QTest::newRow("a shorter text clamps") << Keys{} << u"hi"_s << 2;
        // Two steps left from 11 give 9, which still lies within the longer text.
        QTest::newRow("a longer text keeps the place")
            << Keys{Qt::Key_Left, Qt::Key_Left} << u"hello world!"_s << 9;
        // Two letters are selected from the start, with the caret itself at 2. The expected 0
        // shows that the selection's start counts, not the caret.
        QTest::newRow("a selection gives its start")
            << Keys{Qt::Key_Home, Qt::ShiftModifier | Qt::Key_Right,
                    Qt::ShiftModifier | Qt::Key_Right}
            << u"hello world!"_s << 0;
    }
    void outsideTextPlacesTheCaret() {
        QFETCH(Keys, keys);
        QFETCH(QString, outside);
        QFETCH(int, caret);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"hello world"_s);
        for (const QKeyCombination key : keys)
            f.press(key);
        f.model.setQuery(outside);
        drainEventLoop();
        QCOMPARE(f.editor()->property("text").toString(), outside);
        QCOMPARE(f.editor()->property("cursorPosition").toInt(), caret);
        // The chrome must agree with the prompt; a caret moved without telling it would be
        // restored to the wrong place later.
        QCOMPARE(f.chrome->caretLocation(), caret);
    }

    // The prompt takes the keyboard back one turn after a change from
    // outside, of its text or of its caret.
    void outsideChangesTakeTheFocusBack_data() {
        QTest::addColumn<bool>("restore");
        QTest::newRow("text") << false;
        QTest::newRow("caret restore") << true;
    }
    void outsideChangesTakeTheFocusBack() {
        QFETCH(bool, restore);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.enter(multilineMode());
        f.view->keyClicks(u"hello"_s);
        QQuickItem* other = f.view->find(u"orv.test.otherField"_s);
        // Takes the focus away first and checks that it left, or the last check would pass without
        // any change of focus.
        other->forceActiveFocus();
        QVERIFY(other->hasActiveFocus());
        if (restore)
            f.chrome->restoreCaret(1);
        else
            f.model.setQuery(u"draft"_s);
        // The focus comes back in a later turn of the event loop, so it cannot be checked right
        // after the change.
        drainEventLoop();
        QVERIFY(f.editor()->hasActiveFocus());
    }

    // The update pill is made once the manager has something to show, and
    // shows it; while up to date the bar has no pill and keeps no room for one.
    void theUpdatePillIsMadeOnlyWhileItHasSomethingToShow() {
        Fixture f;
        ServiceFixture<UpdateManager, FakeUpdateFramework> updates;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // Given after loading, so the bar must follow a manager that appears later. In the tests
        // that leave this property alone, the bar works without one.
        f.view->root()->setProperty("updateManager",
                                    QVariant::fromValue<QObject*>(updates.service.get()));
        drainEventLoop();
        QVERIFY(f.view->find(u"orv.updatePill"_s) == nullptr);
        // The place for the pill is there but hidden; the pill inside it does not exist yet.
        QVERIFY(!f.view->find(u"orv.searchBar.updatePill"_s)->isVisible());

        updates.service->noteUpdateFound(u"2.4.1"_s, false);
        drainEventLoop();
        QQuickItem* install = f.view->find(u"orv.updatePill.install"_s);
        QVERIFY(install);
        QVERIFY(install->isVisible());
        // The place has a width now, so the bar makes room for the pill.
        QVERIFY(f.view->find(u"orv.searchBar.updatePill"_s)->width() > 0);
    }

    // Pictures to look at, light and dark (the program runs again at 2x).
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("scene");
        // Two themes and six scenes give twelve rows, with tags such as "dark-prompt".
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            for (const QString& scene :
                 {u"hint"_s, u"completion"_s, u"long"_s, u"mode"_s, u"prompt"_s, u"update"_s})
                QTest::newRow(qPrintable(theme + u'-' + scene)) << theme << scene;
        }
    }
    // Nothing is compared with a reference here; the test fails only when a scene cannot be set up
    // or its picture cannot be saved.
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(QString, scene);
        Fixture f;
        ServiceFixture<UpdateManager, FakeUpdateFramework> updates;
        // Replaces the view with fake icons by one that draws the desktop's. This has to happen
        // before load(), which loads into whichever view is set.
        f.view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(f.view->engine(), m_icons);
        LauncherPalette::of(f.view->engine())->setThemeID(theme);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.view->root()->setProperty("updateManager",
                                    QVariant::fromValue<QObject*>(updates.service.get()));
        LauncherPalette::of(f.view->engine())->styleWindow(f.view->window());
        if (scene == u"hint") {
            // The first letter comes at 3200 ms and five more at 42 ms each, so the hint is caught
            // with six letters at 3410 ms.
            f.advance(3200ms + 5 * 42ms);
        } else if (scene == u"completion") {
            f.show(u"calc"_s, {std::make_shared<FixedResult>(u"calc"_s, 900, u"Calculator"_s)});
        } else if (scene == u"long") {
            f.show(u"a query far longer than the field, so that it has to scroll past its "
                   u"right edge and keep the caret in sight"_s,
                   {});
        } else if (scene == u"mode") {
            LauncherMode mode = modeOwnedBy(appsID, u"orv.test.clipboard"_s, u"Clipboard"_s);
            mode.placeholder = u"Search clipboard history…"_s;
            f.enter(mode);
        } else if (scene == u"update") {
            updates.service->noteUpdateFound(u"2.4.1"_s, false);
            f.show(u"notes"_s, {});
        } else {
            // The remaining scene, "prompt": two lines of text with one text chip and one image
            // chip.
            f.enter(multilineMode());
            f.view->keyClicks(u"Explain this"_s);
            f.press(Qt::ShiftModifier | Qt::Key_Return);
            f.view->keyClicks(u"and that"_s);
            // Registered directly with the model, without a paste, so the chips appear while no
            // token is added to the typed text.
            QVERIFY(f.model.attachments().registerText(QString(300, u'p')));
            QImage picture(QSize(90, 60), QImage::Format_ARGB32);
            picture.fill(QColor(u"#3d7be0"_s));
            // Encoded here before registering, so only the chip's image remains to be waited for.
            f.model.attachments().registerImage(PromptPaste::encodePNG(picture));
            drainEventLoop();
            QTRY_VERIFY(
                f.view->findAll(u"orv.attachmentChip.image"_s).last()->property("ready").toBool());
        }
        // Scenes that only show a query have not been drained yet, and the bar needs that turn
        // before the picture is taken.
        drainEventLoop();
        QVERIFY(!f.view->saveScreenshot(u"searchBar-"_s + theme + u'-' + scene).isEmpty());
    }

private:
    // Used by screenshots() alone; the other tests keep the fake icons of their Fixture.
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(SearchBarTest)
#include "tst_SearchBar.moc"
