// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/FuzzyMatcher.h"
#include "DefaultLocale.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "SearchFakes.h"
#include "Utilities/Calculator/CalculatorInstall.h"
#include "Utilities/Calculator/CalculatorProvider.h"
#include "Utilities/Calculator/CalculatorResult.h"
#include "Utilities/Calculator/CalculatorRowData.h"
#include "Utilities/CopyPlainTextCommand.h"

#include <QCoro/QCoroTask>
#include <QLocale>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

// Declared before any test uses it, as data of a column.
Q_DECLARE_METATYPE(std::optional<Orv::AnyCommandArgument>)

namespace {

using ClipboardCall = FakeClipboard::Call;

// The provider is a local, so the wait has to end before it goes out of scope. The results are
// shared pointers and stay valid after that.
SearchResultList searchFor(const SearchQuery& query) {
    CalculatorProvider provider;
    return QCoro::waitFor(provider.search(query));
}

// Gives null both for a wrong number of results and for a single result of another type, so
// callers check the pointer before they use it.
std::shared_ptr<const CalculatorResult> onlyResult(const SearchResultList& results) {
    if (results.size() != 1)
        return nullptr;
    return std::dynamic_pointer_cast<const CalculatorResult>(results.first());
}

// The launcher with nothing installed but the calculator.
struct CalculatorHarness : SearchHarness {
    // As a member it is already constructed when the constructor body hands it to
    // installCalculator, and tests can read its recorded calls afterwards.
    FakeClipboard clipboard;

    CalculatorHarness() { installCalculator(contributions, commands, clipboard); }
};

} // namespace

// The tests follow a calculation in stages: the provider turning a query into a result, the fields
// and score of that result, the copy command, the installation, and at the end all of them
// together through the launcher model. The stages meet in shared strings: the result's invocation
// names the command ID under which installCalculator registers the copy command, and its renderer
// key names the registered row.
class CalculatorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void providerAnswersWithOneResultOrNone_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("id"); // empty: no result
        QTest::addColumn<QString>("title");
        QTest::newRow("sum") << u"2+2"_s << u"calculator:2+2=4"_s << u"2+2 = 4"_s;
        // Only the outer blanks go: the id and the title both keep "7 * 6" as typed, so "7*6"
        // would give a different id.
        QTest::newRow("outer blanks trimmed, inner kept")
            << u"  7 * 6  "_s << u"calculator:7 * 6=42"_s << u"7 * 6 = 42"_s;
        QTest::newRow("line break trimmed") << u"2*3\n"_s << u"calculator:2*3=6"_s << u"2*3 = 6"_s;
        QTest::newRow("grouped display in the id")
            << u"1234*1000"_s << u"calculator:1234*1000=1,234,000"_s << u"1234*1000 = 1,234,000"_s;
        // A bare number is refused although it has a value, since its result would only repeat the
        // query.
        QTest::newRow("no operator") << u"42"_s << QString() << QString();
        QTest::newRow("blank") << u"  "_s << QString() << QString();
        QTest::newRow("syntax error") << u"-2^2"_s << QString() << QString();
        QTest::newRow("not finite") << u"1/0"_s << QString() << QString();
        QTest::newRow("a word") << u"pi*2"_s << QString() << QString();
    }
    void providerAnswersWithOneResultOrNone() {
        QFETCH(QString, query);
        QFETCH(QString, id);
        QFETCH(QString, title);
        const SearchResultList results = searchFor(SearchQuery(query));
        // An empty id column stands for "no result", so the title column is not looked at in those
        // rows.
        if (id.isEmpty()) {
            QVERIFY(results.isEmpty());
            return;
        }
        const auto result = onlyResult(results);
        QVERIFY(result);
        QCOMPARE(result->id(), id);
        QCOMPARE(result->title(), title);
        QCOMPARE(result->expression(), query.trimmed());
        // The display text is cut from the expected title: section() from field 1 on turns "7 * 6
        // = 42" into "42". This works because the separator with its blanks occurs only once in
        // each title.
        QCOMPARE(result->rowData().value<CalculatorRowData>(),
                 (CalculatorRowData{.expression = query.trimmed(),
                                    .display = title.section(u" = "_s, 1)}));
    }

    // The provider owns no mode; a query inside someone else's mode is still
    // read as an expression.
    void providerIgnoresTheMode() {
        LauncherMode mode;
        mode.id = u"orv.test.mode"_s;
        mode.ownerProviderID = u"orv.test"_s;
        QVERIFY(onlyResult(searchFor(SearchQuery(u"1+2"_s, mode))));
    }

    void resultsOfTheCalculator() {
        const CalculatorProvider provider;
        QCOMPARE(provider.id(), u"orv.calculator"_s);
        QCOMPARE(provider.priority(), 100);

        // Value and display text are passed in separately, and the argument checked below is the
        // display string, not the number.
        const CalculatorResult result(u"1/4"_s, 0.25, u"0.25"_s);
        QCOMPARE(result.subtitle(), std::nullopt);
        QCOMPARE(result.icon(), ResultIcon::bundleIdentifier(u"com.apple.calculator"_s));
        const CommandInvocation invocation = result.primaryInvocation();
        QCOMPARE(invocation.id, CommandID("orv.calculator.copyResult"));
        const QString* argument = commandArgument<QString>(invocation.argument);
        // Fails here, before the dereference, if the invocation carries no argument or one that is
        // not a QString.
        QVERIFY(argument);
        QCOMPARE(*argument, u"0.25"_s);
        QCOMPARE(result.primaryActionTitle(), u"Copy Result"_s);
        QVERIFY(result.actions().isEmpty());
        QCOMPARE(result.rendererKey(), u"calculator"_s);
        QCOMPARE(result.mode(), std::nullopt);
        QVERIFY(!result.submitsQuery());
        QVERIFY(!result.keepsPanelOpen());
        // The usage key is the provider's id and holds nothing of the expression, so all
        // calculations share one usage count.
        QCOMPARE(result.usageKey(), u"orv.calculator"_s);
        QVERIFY(!result.prefersSelection());
        QVERIFY(result.ranksByUsage());
        QCOMPARE(result.confirmationToast(), u"Result copied"_s);
    }

    // The title begins with the trimmed query, so every calculation scores as
    // a title prefix, whatever the blanks around the query.
    void scoreIsTheTitlePrefixScore_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << u"2*3"_s;
        // The raw query "  2*3 " is no prefix of the title "2*3 = 6"; only its trimmed form is,
        // and it must still reach the same tier.
        QTest::newRow("blanks around") << u"  2*3 "_s;
        QTest::newRow("inner blanks") << u"2 * 3"_s;
    }
    void scoreIsTheTitlePrefixScore() {
        QFETCH(QString, query);
        const auto result = onlyResult(searchFor(SearchQuery(query)));
        QVERIFY(result);
        // The query is passed with its blanks, so the trimming has to happen within the scoring.
        QCOMPARE(result->score(SearchQuery(query)), MatchTier::TitlePrefix);
    }

    void copyClearsThenWritesPlainText_data() {
        QTest::addColumn<std::optional<AnyCommandArgument>>("argument");
        QTest::addColumn<QList<ClipboardCall>>("calls");
        // The order matters: the clear comes first, then the text, which is written exactly as
        // given, separators included.
        QTest::newRow("text") << std::optional(AnyCommandArgument(u"1,234.5"_s))
                              << QList<ClipboardCall>{{ClipboardCall::Kind::Clear, {}},
                                                      {ClipboardCall::Kind::SetText, u"1,234.5"_s}};
        // An empty call list also rules out a lone clear, so without usable text the earlier
        // clipboard content survives. The same holds for the number in the next row.
        QTest::newRow("no argument")
            << std::optional<AnyCommandArgument>() << QList<ClipboardCall>{};
        QTest::newRow("not text") << std::optional(AnyCommandArgument(1234.5))
                                  << QList<ClipboardCall>{};
    }
    void copyClearsThenWritesPlainText() {
        QFETCH(std::optional<AnyCommandArgument>, argument);
        QFETCH(QList<ClipboardCall>, calls);
        FakeClipboard clipboard;
        // Puts content on the clipboard that a wrong clear would lose. This is itself recorded as
        // the first call, which is why the comparison below starts at index 1.
        clipboard.setText(u"before"_s);
        CopyPlainTextCommand command("orv.calculator.copyResult",
                                     CopyPlainTextCommand::Listing::Listed, clipboard);
        QCOMPARE(command.title(), u"Copy Result"_s);
        QVERIFY(command.showsInCommandList());
        QCoro::waitFor(command.perform(argument));
        QCOMPARE(clipboard.calls().mid(1), calls);
    }

    // Installing adds the provider, the command and the renderer, replacing
    // a command or renderer installed earlier under the same names.
    void registerInstallsAllThreePieces() {
        ContributionRegistry contributions;
        CommandRegistry commands;
        FakeClipboard clipboard;
        // Keeping this pointer holds the earlier command alive even once it is replaced, so the
        // new one cannot land at the same address and the pointer comparison below is reliable.
        auto earlier = std::make_shared<RecordingCommand>("orv.calculator.copyResult");
        commands.registerCommand(earlier);
        contributions.registerRenderer(u"calculator"_s, QUrl(u"qrc:/elsewhere.qml"_s));

        installCalculator(contributions, commands, clipboard);

        QCOMPARE(contributions.providers().size(), 1);
        QCOMPARE(contributions.providers().first()->id(), u"orv.calculator"_s);
        const auto command = commands.command("orv.calculator.copyResult");
        // Both halves are needed: the first fails if the ID is no longer registered, the second if
        // the earlier command is still in place.
        QVERIFY(command && command != earlier);
        QCOMPARE(contributions.renderers().value(u"calculator"_s),
                 QUrl(u"qrc:/qt/qml/Orv/Utilities/CalculatorRow.qml"_s));
    }

    // Return on the row copies the display text, shows the toast and keeps
    // the panel up; a query that is no expression in between changes nothing.
    void returnCopiesTheDisplayText() {
        // Set before anything is calculated and kept to the end of the test, as the display text
        // follows the default locale: 1/4 reads "0,25" here, with a decimal comma. The destructor
        // restores the previous locale, so the other tests still see a decimal point.
        const DefaultLocale german(u"de_DE"_s);
        CalculatorHarness h;
        // A query without a result comes first, so the next search also shows that the model
        // recovers from an empty list.
        h.search(u"(1)(2)"_s);
        QVERIFY(h.model.results().isEmpty());
        h.search(u"1/4"_s);
        QCOMPARE(idsOf(h.model.results()), QStringList{u"calculator:1/4=0,25"_s});

        const bool dismiss = QCoro::waitFor(h.model.submit());

        // False means that the panel stays open after the copy, which leaves the toast visible.
        QVERIFY(!dismiss);
        QCOMPARE(h.clipboard.text(), u"0,25"_s);
        // Compared in full, without skipping a call as the command test does: nothing was put on
        // this clipboard beforehand, so searching must not have touched it either.
        QCOMPARE(h.clipboard.calls(),
                 (QList<ClipboardCall>{{ClipboardCall::Kind::Clear, {}},
                                       {ClipboardCall::Kind::SetText, u"0,25"_s}}));
        // Checked before the dereference in the next line, as there may be no current toast.
        QVERIFY(h.model.toasts().current());
        QCOMPARE(h.model.toasts().current()->text, u"Result copied"_s);
        // One submit counts once, under the shared usage key; the two searches add nothing.
        QCOMPARE(h.usage.stats().value(u"orv.calculator"_s).count, 1);
    }
};

ORV_TEST_MAIN(CalculatorTest)
#include "tst_Calculator.moc"
