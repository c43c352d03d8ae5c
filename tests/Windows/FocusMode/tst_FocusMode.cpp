// SPDX-License-Identifier: GPL-3.0-or-later
// The launcher side of focus mode over the focus engine on an in-memory
// desktop: the "Focus" row at the root, the rows inside the Focus mode, the
// dim presets and percentages, and the seven commands.

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/ModeEntryResult.h"
#include "FocusDesktop.h"
#include "OrvTest.h"
#include "Windows/FocusMode/FocusGlassControls.h"
#include "Windows/FocusMode/FocusGlassControlsRowData.h"
#include "Windows/FocusMode/FocusModeInstall.h"
#include "Windows/FocusMode/FocusPresets.h"
#include "Windows/FocusMode/FocusProvider.h"
#include "Windows/FocusMode/FocusResults.h"
#include "Windows/FocusMode/FocusSettingInvocation.h"

#include <QCoro/QCoroTask>

#include <limits>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The desktop with focus mode installed in a launcher's registries.
struct Launcher {
    // Every member is already constructed when this body runs, so the install call can fill both
    // registries and take the desktop's controller. It returns the provider, which the searches
    // below call directly.
    Launcher() { provider = installFocusMode(contributions, commands, desktop.controller); }

    // The rows the provider answers `text` with, at the root or in the mode.
    SearchResultList search(const QString& text, bool inMode) {
        // A root search is a query with no mode at all; inside the mode the query carries the
        // provider's own `LauncherMode`. The same text can therefore give different rows.
        const std::optional<LauncherMode> mode =
            inMode ? std::optional(provider->mode()) : std::nullopt;
        // `search` is a coroutine; `waitFor` runs an event loop until it has finished, so the
        // tests can use the rows as if the call were synchronous.
        return QCoro::waitFor(provider->search(SearchQuery(text, mode)));
    }
    // Keeps the order of the rows, so comparing with a list of titles checks their ranking as well
    // as their presence.
    QStringList titles(const QString& text, bool inMode) {
        QStringList found;
        for (const auto& row : search(text, inMode))
            found << row->title();
        return found;
    }
    // The row of the mode (blank query) whose id is `id`.
    std::shared_ptr<const SearchResult> modeRow(const QString& id) {
        // The returned pointer shares ownership of the row, so a row outlives the list it came
        // from and can be run again after later searches.
        for (const auto& row : search(QString(), true)) {
            if (row->id() == id)
                return row;
        }
        // Null when no row has the id; tests check for it with `QVERIFY` before they look into the
        // row.
        return nullptr;
    }
    // Runs what Return on `row` runs.
    void runReturn(const SearchResult& row) { run(row.primaryInvocation()); }
    // Goes through the registry as a row's Return does: the id picks the command and the argument
    // is passed on as it is. The id must be registered, since the command found is used at once.
    void run(const CommandInvocation& invocation) {
        QCoro::waitFor(commands.command(invocation.id)->perform(invocation.argument));
    }
    // For commands called without a row, which lets a test pass an argument of the wrong type or
    // none.
    void run(const char* id, std::optional<AnyCommandArgument> argument) {
        QCoro::waitFor(commands.command(CommandID(QString::fromLatin1(id)))->perform(argument));
    }
    // Changes the record in the store directly, past the controller and its limits. That is how a
    // test can have 1e300 or -5 stored, as a hand-edited file might.
    void setFocus(const std::function<void(FocusSettings&)>& change) {
        desktop.settings.updateRecord([&](SettingsRecord& record) { change(record.focus); });
    }
    // Runs `id` as the launcher does; what it reported to the user.
    std::optional<QString> report(const char* id) {
        // Runs without an argument. An empty optional means that nothing was reported; otherwise
        // it holds the text meant for the user.
        return QCoro::waitFor(commands.command(CommandID(QString::fromLatin1(id)))
                                  ->performReportingFailure(std::nullopt));
    }

    // Declared first so that it is destroyed last: the provider and the registries were set up
    // with its controller and go before it.
    Desktop desktop;
    ContributionRegistry contributions;
    CommandRegistry commands;
    std::shared_ptr<FocusProvider> provider;
};

const QString glassRow = u"Glass Controls"_s;
// The title while centring is off, since the row names the state that Return switches to.
const QString centreOn = u"Center Window On"_s;

} // namespace

// Tests that need a launcher build their own, so settings changed by one test or data row do not
// reach the next.
class FocusModeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The provider, its mode and its renderer are installed.
    void installsTheProviderModeAndRenderer() {
        Launcher launcher;
        QCOMPARE(launcher.contributions.providers().size(), 1);
        // The cast gives both sides the same pointer type; the comparison is of identity, so an
        // equal but separate provider would fail.
        QCOMPARE(launcher.contributions.providers().constFirst(),
                 std::static_pointer_cast<SearchProvider>(launcher.provider));
        QCOMPARE(launcher.provider->id(), u"orv.focus"_s);
        QCOMPARE(launcher.provider->priority(), 35);
        const LauncherMode& mode = launcher.provider->mode();
        QCOMPARE(mode.id, u"orv.focus"_s);
        QCOMPARE(mode.displayName, u"Focus"_s);
        QCOMPARE(mode.icon, ResultIcon::systemSymbol(u"scope"_s));
        QCOMPARE(mode.placeholder, u"Choose app or tune focus..."_s);
        // Must equal the provider's id checked above, as it ties the mode to the provider that
        // owns it.
        QCOMPARE(mode.ownerProviderID, u"orv.focus"_s);
        QVERIFY(mode.keyBindings.isEmpty());
        QVERIFY(!mode.multilineInput);
        // The key is the one the glass row returns from `rendererKey()`, so a rename has to be
        // made in both places, and here.
        QCOMPARE(launcher.contributions.renderers().value(u"orvFocusGlassControls"_s),
                 QUrl(u"qrc:/qt/qml/Orv/Windows/FocusGlassControlsRow.qml"_s));
    }

    // At the root the typed text, trimmed and lower-cased, must begin one of
    // the two words.
    void rootOffersTheFocusRow_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("offered");
        // Kept apart from `offered` because the two differ: "mono" brings up the row although its
        // score is not above zero.
        QTest::addColumn<bool>("scoresAboveZero");
        // Trimmed and lower-cased this is "fo", the beginning of "focus".
        QTest::newRow("FO with spaces") << u" FO "_s << true << true;
        QTest::newRow("f") << u"f"_s << true << true;
        QTest::newRow("focus") << u"focus"_s << true << true;
        QTest::newRow("mono") << u"mono"_s << true << false;
        // The line break is trimmed too, which leaves the whole word "monocle"; a complete word
        // counts as its own beginning.
        QTest::newRow("monocle") << u"Monocle\n"_s << true << false;
        // The typed text must begin the word, not the other way round: "focused" is longer than
        // "focus" and so matches nothing.
        QTest::newRow("focused") << u"focused"_s << false << false;
        QTest::newRow("focus mode") << u"focus mode"_s << false << false;
        // Trimming leaves an empty text, which begins every word, so a blank query has to be
        // turned away separately.
        QTest::newRow("blank") << u"  "_s << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void rootOffersTheFocusRow() {
        QFETCH(QString, query);
        QFETCH(bool, offered);
        QFETCH(bool, scoresAboveZero);
        Launcher launcher;
        const SearchResultList rows = launcher.search(query, false);
        QCOMPARE(rows.size(), offered ? 1 : 0);
        if (!offered)
            return;
        const SearchResult& row = *rows.first();
        QVERIFY(dynamic_cast<const ModeEntryResult*>(&row));
        QCOMPARE(row.id(), u"orv.focus.entry"_s);
        QCOMPARE(row.title(), u"Focus"_s);
        QCOMPARE(row.icon(), ResultIcon::tile(u"scope"_s, TileTint::Teal));
        QCOMPARE(row.mode(), std::optional(launcher.provider->mode()));
        // The row carries a command as well as a mode. Its invocation starts focus for the current
        // app and needs no argument, while the action title speaks of entering the mode.
        QCOMPARE(row.primaryInvocation().id, CommandID(u"orv.focus.currentApp"_s));
        QVERIFY(!row.primaryInvocation().argument);
        QCOMPARE(row.primaryActionTitle(), u"Enter Mode"_s);
        QCOMPARE(row.usageKey(), u"orv.focus.mode"_s);
        // Unlike the rows inside the mode, which keep the panel open so that settings can be
        // changed one after another.
        QVERIFY(!row.keepsPanelOpen());
        QVERIFY(row.ranksByUsage());
        // A row that carries a mode stays at the root however it scores.
        QCOMPARE(row.score(SearchQuery(query)) > 0, scoresAboveZero);
    }

    // The subtitle reads the settings at each search.
    void rootRowSaysWhomFocusKeeps_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<QString>>("targetName");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("on, named")
            << true << std::optional(u"Editor <b>"_s) << u"Focusing Editor <b>"_s;
        // Focus can be on with no name stored; the subtitle then falls back to a general wording.
        QTest::newRow("on, unnamed") << true << std::optional<QString>() << u"Focusing an app"_s;
        // A name left in the settings is ignored while focus is off: "Editor" must not show up
        // here.
        QTest::newRow("off") << false << std::optional(u"Editor"_s)
                             << u"Blur everything except one app"_s;
    }
    void rootRowSaysWhomFocusKeeps() {
        QFETCH(bool, enabled);
        QFETCH(std::optional<QString>, targetName);
        QFETCH(QString, subtitle);
        Launcher launcher;
        launcher.setFocus([&](FocusSettings& focus) {
            focus.enabled = enabled;
            focus.targetName = targetName;
        });
        // Searches only after the settings have changed, so the subtitle has to come from the
        // current record and not from the time of installation.
        QCOMPARE(launcher.search(u"focus"_s, false).first()->subtitle(), std::optional(subtitle));
    }

    // Inside the mode a blank query lists the three rows; any other text
    // keeps those that score.
    void modeRowsMatchTheQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // In the order the mode lists them. Two titles depend on default settings: a dim of 0.18
        // gives "Dim 30%" and centring switched off gives "Center Window On", so changing either
        // default changes this list.
        const QStringList all{glassRow, u"Dim 30%"_s, centreOn};
        QTest::newRow("blank") << u" \n"_s << all;
        QTest::newRow("dim") << u"dim"_s << QStringList{u"Dim 30%"_s};
        QTest::newRow("glass") << u"glass"_s << QStringList{glassRow};
        // Matching ignores case, and it looks beyond the title, as "Glass Controls" does not
        // contain "blur".
        QTest::newRow("blur") << u"BLUR"_s << QStringList{glassRow};
        // Neither the title nor the subtitle shown while centring is off contains "move", so the
        // row has to be found by something else it matches on.
        QTest::newRow("move") << u"move"_s << QStringList{centreOn};
        QTest::newRow("window") << u"window"_s << QStringList{centreOn};
        QTest::newRow("xyz") << u"xyz"_s << QStringList{};
    }
    void modeRowsMatchTheQuery() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        Launcher launcher;
        QCOMPARE(launcher.titles(query, true), titles);
    }

    // The dim row names the next preset and the stored dim; Return stores
    // that preset.
    void dimRowStepsThroughThePresets_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<double>("applied");
        // 0.18 lies nearest to the preset 0.2, and the one after that is 0.3. The title shows this
        // next value, the subtitle the stored one.
        QTest::newRow("default 0.18") << 0.18 << u"Dim 30%"_s << u"Current 18%"_s << 0.3;
        QTest::newRow("0.4 wraps") << 0.4 << u"Dim 0%"_s << u"Current 40%"_s << 0.0;
        QTest::newRow("0.05, a tie") << 0.05 << u"Dim 10%"_s << u"Current 5%"_s << 0.1;
        // The slider's ceiling lies above the last preset. 0.4 is the nearest, and the step after
        // it wraps round to 0.
        QTest::newRow("the ceiling 0.5") << 0.5 << u"Dim 0%"_s << u"Current 50%"_s << 0.0;
        // Hand-edited values reach the row unclamped; the controller limits
        // them only when one is stored.
        // Every preset is as far from 1e300: the first counts as nearest.
        QTest::newRow("1e300") << 1e300 << u"Dim 10%"_s << u"Current —%"_s << 0.1;
        // The nearest preset to -5 is 0, so Return offers 0.1, while the subtitle still shows the
        // stored value as it is.
        QTest::newRow("-5") << -5.0 << u"Dim 10%"_s << u"Current -500%"_s << 0.1;
    }
    void dimRowStepsThroughThePresets() {
        QFETCH(double, stored);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(double, applied);
        Launcher launcher;
        launcher.setFocus([&](FocusSettings& focus) { focus.dimOpacity = stored; });
        const auto row = launcher.modeRow(u"orv.focus.setting.dim"_s);
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->subtitle(), std::optional(subtitle));
        QCOMPARE(row->icon(), ResultIcon::tile(u"circle.lefthalf.filled"_s, TileTint::Blue));
        QCOMPARE(row->primaryActionTitle(), u"Apply"_s);
        QCOMPARE(row->usageKey(), u"orv.focus.setting.dim"_s);
        QVERIFY(row->keepsPanelOpen());
        // Carries no mode, so this row is a plain action and not a way into another mode.
        QVERIFY(!row->mode());
        launcher.runReturn(*row);
        // `QCOMPARE` allows doubles a small relative difference, so 0.3 may carry rounding error,
        // but an expected 0.0 is met only by zero itself.
        QCOMPARE(launcher.desktop.focus().dimOpacity, applied);
    }

    // A row is a snapshot: a second Return applies the same value again,
    // and the next search shows the change.
    void aRowAppliesTheValueItWasBuiltWith() {
        Launcher launcher;
        const auto row = launcher.modeRow(u"orv.focus.setting.dim"_s);
        launcher.runReturn(*row);
        QCOMPARE(launcher.desktop.focus().dimOpacity, 0.3);
        // The stored dim is now 0.3, whose next preset is 0.4. A row that worked out its step on
        // Return would store 0.4 here; this one still carries 0.3.
        launcher.runReturn(*row);
        QCOMPARE(launcher.desktop.focus().dimOpacity, 0.3);
        QCOMPARE(row->title(), u"Dim 30%"_s);
        // A new search builds a new row from the stored 0.3, which is why the title moves on.
        QCOMPARE(launcher.modeRow(u"orv.focus.setting.dim"_s)->title(), u"Dim 40%"_s);
    }

    // The centre-window row says what Return switches to.
    void centreRowSwitchesCentring_data() {
        QTest::addColumn<bool>("centring");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Title and subtitle point opposite ways: the title names the state after Return, the
        // subtitle the present one.
        QTest::newRow("off") << false << centreOn
                             << u"Current Off: keep focused window where it is"_s;
        QTest::newRow("on") << true << u"Center Window Off"_s
                            << u"Current On: move focused window once when entering focus"_s;
    }
    void centreRowSwitchesCentring() {
        QFETCH(bool, centring);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        Launcher launcher;
        launcher.setFocus([&](FocusSettings& focus) { focus.centerFocusedWindow = centring; });
        const auto row = launcher.modeRow(u"orv.focus.setting.centerWindow"_s);
        QVERIFY(row);
        QCOMPARE(row->title(), title);
        QCOMPARE(row->subtitle(), std::optional(subtitle));
        QCOMPARE(row->icon(), ResultIcon::tile(u"rectangle.center.inset.filled"_s, TileTint::Teal));
        QVERIFY(row->keepsPanelOpen());
        launcher.runReturn(*row);
        QCOMPARE(launcher.desktop.focus().centerFocusedWindow, !centring);
    }

    // The glass row carries the strengths of its search and what its sliders
    // write through; Return stores the blur it was built with again.
    void glassRowReturnTakesBackASliderMove() {
        Launcher launcher;
        // Three different strengths, so that a mix-up between blur, wash and grain in the row data
        // would show.
        launcher.setFocus([](FocusSettings& focus) {
            focus.blurOpacity = 0.6;
            focus.washOpacity = 0.2;
            focus.grainOpacity = 0.1;
        });
        const auto row = launcher.modeRow(u"orv.focus.glassControls"_s);
        QVERIFY(row);
        QCOMPARE(row->rendererKey(), std::optional(u"orvFocusGlassControls"_s));
        QCOMPARE(row->subtitle(), std::optional(u"Blur, tint and grain"_s));
        QCOMPARE(row->icon(), ResultIcon::tile(u"slider.horizontal.3"_s, TileTint::Teal));
        QCOMPARE(row->primaryActionTitle(), u"Adjust"_s);
        QVERIFY(row->keepsPanelOpen());
        QVERIFY(!row->ranksByUsage());
        // A `QVariant` holding another type would give a default-constructed value here, so the
        // comparisons that follow also check the type.
        const auto rowData = row->rowData().value<FocusGlassControlsRowData>();
        QCOMPARE(rowData.blurOpacity, 0.6);
        QCOMPARE(rowData.washOpacity, 0.2);
        QCOMPARE(rowData.grainOpacity, 0.1);
        FocusGlassControls* controls = rowData.controls;
        // The row data holds a plain pointer to the provider's own controls object, not one made
        // for each row.
        QCOMPARE(controls, launcher.provider->glassControls());

        // Stands in for a slider move: the value reaches the settings at once, while the row keeps
        // the 0.6 it was built with. Return then writes that 0.6 over the 0.25.
        controls->setBlurOpacity(0.25);
        QCOMPARE(launcher.desktop.focus().blurOpacity, 0.25);
        launcher.runReturn(*row);
        QCOMPARE(launcher.desktop.focus().blurOpacity, 0.6);
    }

    // Tests the step on its own, without a launcher: find the preset nearest to the current value,
    // the earlier one on a tie, and return the one after it, wrapping at the end.
    void nextPresetValueFindsTheFollowingPreset_data() {
        QTest::addColumn<QList<double>>("presets");
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("next");
        // Copied into a `QList` so that the fixed presets and the made-up lists below fit the same
        // data column.
        const QList<double> dim(dimPresets.begin(), dimPresets.end());
        QTest::newRow("0") << dim << 0.0 << 0.1;
        QTest::newRow("0.18") << dim << 0.18 << 0.3;
        QTest::newRow("0.2") << dim << 0.2 << 0.3;
        QTest::newRow("0.4 wraps") << dim << 0.4 << 0.0;
        QTest::newRow("0.5") << dim << 0.5 << 0.0;
        // 0.05 is as far from 0 as from 0.1. The earlier preset, 0, wins, so the result is 0.1; if
        // the later one won, the step would go past 0.1.
        QTest::newRow("0.05 ties to the earlier") << dim << 0.05 << 0.1;
        QTest::newRow("far below") << dim << -3.0 << 0.1;
        // Each distance to NaN is NaN, and no comparison with NaN is true, so nothing displaces
        // the first preset and its successor 0.1 is returned.
        QTest::newRow("NaN keeps the first")
            << dim << std::numeric_limits<double>::quiet_NaN() << 0.1;
        // With nothing to step to, the current value comes back unchanged.
        QTest::newRow("no presets") << QList<double>{} << 0.42 << 0.42;
        // A single preset follows itself, because the step after the last wraps to the first.
        QTest::newRow("one preset") << QList<double>{0.7} << 0.1 << 0.7;
    }
    void nextPresetValueFindsTheFollowingPreset() {
        QFETCH(QList<double>, presets);
        QFETCH(double, current);
        QFETCH(double, next);
        // The span only points into `presets`, which stays alive in this function for the whole
        // call.
        QCOMPARE(nextPresetValue(std::span(presets.constData(), presets.size()), current), next);
    }

    // Halves go away from zero; what no 64-bit percentage holds reads "—%".
    void percentLabelRounds_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("0.18") << 0.18 << u"18%"_s;
        QTest::newRow("0.3") << 0.3 << u"30%"_s;
        QTest::newRow("0") << 0.0 << u"0%"_s;
        // 0.125 is exact in binary, so 12.5 is a true half and tests the rounding rule, not a
        // rounding error.
        QTest::newRow("0.125") << 0.125 << u"13%"_s;
        QTest::newRow("-0.125") << -0.125 << u"-13%"_s;
        // -0.1 percent rounds to zero, and the label must not keep the minus sign as "-0%".
        QTest::newRow("-0.001") << -0.001 << u"0%"_s;
        QTest::newRow("-5") << -5.0 << u"-500%"_s;
        QTest::newRow("1e300") << 1e300 << u"—%"_s;
        QTest::newRow("-1e300") << -1e300 << u"—%"_s;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << u"—%"_s;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << u"—%"_s;
        // 2^63 / 100: the percentage is just outside, and just inside, qint64.
        QTest::newRow("2^63 percent") << 92233720368547758.08 << u"—%"_s;
        // The range of qint64 is lopsided: -2^63 is its smallest value and still gets a label,
        // while +2^63 is one more than its largest.
        QTest::newRow("-2^63 percent") << -92233720368547758.08 << u"-9223372036854775808%"_s;
        // Doubles just below 2^63 are 1024 apart, so multiplying by 100 lands on 2^63 - 1024,
        // which is 9223372036854774784. The label shows this number and not the decimal product.
        QTest::newRow("largest below 2^63") << 92233720368547750.0 << u"9223372036854774784%"_s;
    }
    void percentLabelRounds() {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(percentLabel(value), label);
    }

    // The seven commands with their titles; the two that start and stop
    // focus mode are listed, for aliases.
    void registersTheSevenCommands() {
        Launcher launcher;
        struct Expected {
            const char* id;
            QString title;
            std::optional<QString> subtitle;
            bool listed;
        };
        const QList<Expected> expected{
            {"orv.focus.currentApp", u"Focus Current App"_s,
             u"Blur everything except the frontmost app"_s, true},
            {"orv.focus.disable", u"Turn Focus Off"_s, std::nullopt, true},
            {"orv.focus.setDimOpacity", u"Set Focus Dim"_s, std::nullopt, false},
            {"orv.focus.setBlurOpacity", u"Set Focus Blur"_s, std::nullopt, false},
            {"orv.focus.setWashOpacity", u"Set Focus Translucency"_s, std::nullopt, false},
            {"orv.focus.setGrainOpacity", u"Set Focus Grain"_s, std::nullopt, false},
            {"orv.focus.setCenterFocusedWindow", u"Toggle Focus Center Window"_s, std::nullopt,
             false},
        };
        for (const Expected& entry : expected) {
            const auto command =
                launcher.commands.command(CommandID(QString::fromLatin1(entry.id)));
            // Ends the test with the missing id as its message, before the lines below use the
            // command.
            QVERIFY2(command, entry.id);
            QCOMPARE(command->title(), entry.title);
            QCOMPARE(command->subtitle(), entry.subtitle);
            QCOMPARE(command->showsInCommandList(), entry.listed);
        }
        QStringList listed;
        for (const auto& command : launcher.commands.listedCommands())
            listed << command->id().value;
        // Compares the whole list, so a setting command that became listed would fail here, as
        // would a change of order.
        QCOMPARE(listed, (QStringList{u"orv.focus.currentApp"_s, u"orv.focus.disable"_s}));
    }

    // The setting commands hand their argument's value to the controller,
    // which limits it; a missing argument or one of another type does
    // nothing.
    void settingCommandsStoreTheirArgument_data() {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<double>("argument");
        QTest::addColumn<double>("stored");
        // An index into the `fields` array of the test: 0 is dim, 1 blur, 2 wash and 3 grain.
        QTest::addColumn<int>("field");
        // Dim is held between 0 and 0.5, so 0.9 becomes 0.5 and, in the next row, -1 becomes 0.
        // Blur may go up to 1, and grain stops at 0.4.
        QTest::newRow("dim 0.9") << QByteArray("orv.focus.setDimOpacity") << 0.9 << 0.5 << 0;
        QTest::newRow("dim -1") << QByteArray("orv.focus.setDimOpacity") << -1.0 << 0.0 << 0;
        QTest::newRow("blur 2") << QByteArray("orv.focus.setBlurOpacity") << 2.0 << 1.0 << 1;
        // Within the range, so the value is stored as given.
        QTest::newRow("wash 0.3") << QByteArray("orv.focus.setWashOpacity") << 0.3 << 0.3 << 2;
        QTest::newRow("grain 0.41") << QByteArray("orv.focus.setGrainOpacity") << 0.41 << 0.4 << 3;
    }
    void settingCommandsStoreTheirArgument() {
        QFETCH(QByteArray, id);
        QFETCH(double, argument);
        QFETCH(double, stored);
        QFETCH(int, field);
        // Pointers to members let one test body read whichever setting the row is about. Their
        // order must match the `field` numbers in the data.
        constexpr double FocusSettings::*fields[] = {
            &FocusSettings::dimOpacity, &FocusSettings::blurOpacity, &FocusSettings::washOpacity,
            &FocusSettings::grainOpacity};
        Launcher launcher;
        const FocusSettings before = launcher.desktop.focus();
        const int writesBefore = launcher.desktop.writes;
        // Neither another type nor no argument changes anything.
        launcher.run(id.constData(), AnyCommandArgument(true));
        // Even a bare double is refused: the number has to come wrapped in a
        // `FocusNumericSettingInvocation`.
        launcher.run(id.constData(), AnyCommandArgument(argument));
        launcher.run(id.constData(), std::nullopt);
        // Compares all the focus settings, so a change to a field other than the one under test is
        // noticed too.
        QCOMPARE(launcher.desktop.focus(), before);
        QCOMPARE(launcher.desktop.writes, writesBefore);

        launcher.run(id.constData(), AnyCommandArgument(FocusNumericSettingInvocation{argument}));
        QCOMPARE(launcher.desktop.focus().*fields[field], stored);
    }

    // Despite "Toggle" in its title, the command stores the switch it is given and does not flip
    // the present state. The number 1 is not read as true, and without an argument centring stays
    // off.
    void centreCommandTakesOnlyASwitch() {
        Launcher launcher;
        launcher.run("orv.focus.setCenterFocusedWindow",
                     AnyCommandArgument(FocusNumericSettingInvocation{1}));
        launcher.run("orv.focus.setCenterFocusedWindow", std::nullopt);
        QVERIFY(!launcher.desktop.focus().centerFocusedWindow);
        launcher.run("orv.focus.setCenterFocusedWindow",
                     AnyCommandArgument(FocusBoolSettingInvocation{true}));
        QVERIFY(launcher.desktop.focus().centerFocusedWindow);
    }

    // With no other application in front there is nothing to focus: the
    // launcher is told, to say so in its panel. With one, focus mode starts
    // for it, and "Turn Focus Off" ends it.
    void currentAppCommandFocusesTheFrontmostApp() {
        Launcher launcher;
        // A fresh desktop has no application in front, so the command reports its text and, as
        // checked next, leaves focus off.
        QCOMPARE(launcher.report("orv.focus.currentApp"), std::optional(u"No app to focus"_s));
        QVERIFY(!launcher.desktop.focus().enabled);

        launcher.desktop.appWindows.setFrontmostApp(launcher.desktop.editor);
        QCOMPARE(launcher.report("orv.focus.currentApp"), std::nullopt);
        QVERIFY(launcher.desktop.focus().enabled);
        // The name comes from the application put in front above and is what the root row shows
        // after "Focusing".
        QCOMPARE(launcher.desktop.focus().targetName, std::optional(u"Editor"_s));

        launcher.run("orv.focus.disable", std::nullopt);
        QVERIFY(!launcher.desktop.focus().enabled);
    }
};

// The test class with `Q_OBJECT` is defined in this .cpp, so its generated meta-object code has to
// be included after it; without that include the program does not link.
ORV_TEST_MAIN(FocusModeTest)
#include "tst_FocusMode.moc"
