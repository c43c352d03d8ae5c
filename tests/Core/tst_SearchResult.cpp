// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/LoadMoreResult.h"
#include "Core/Search/ModeEntryResult.h"
#include "Core/Search/SearchResult.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

using ResultPointer = std::shared_ptr<Orv::SearchResult>;
// kitRows_data puts its results in a QTest column as this shared pointer to the base class, so one
// test body can drive ModeEntryResult and LoadMoreResult through virtual calls alone.
Q_DECLARE_METATYPE(ResultPointer)

namespace {

// Gives only what every result type must give, and scores by the shared rule.
class MinimalResult : public Orv::SearchResult {
public:
    // A missing subtitle (nullopt) is a case of its own here, not an empty string. The mode
    // defaults to none, so a test that passes two arguments gets a plain row.
    MinimalResult(QString title, std::optional<QString> subtitle,
                  std::optional<Orv::LauncherMode> mode = std::nullopt)
        : m_title(std::move(title))
        , m_subtitle(std::move(subtitle))
        , m_mode(std::move(mode)) {}

    QString id() const override { return u"orv.test.minimal"_s; }
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }
    Orv::ResultIcon icon() const override { return Orv::ResultIcon::systemSymbol(u"star"_s); }
    Orv::CommandInvocation primaryInvocation() const override {
        return {"orv.test.open", std::nullopt};
    }
    std::optional<Orv::LauncherMode> mode() const override { return m_mode; }
    // Forwards straight to the base class helper, so the numbers in sharedScore_data are those of
    // the shared rule and not of an override.
    double score(const Orv::SearchQuery& query) const override {
        return titleAndSubtitleScore(query);
    }

private:
    QString m_title;
    std::optional<QString> m_subtitle;
    std::optional<Orv::LauncherMode> m_mode;
};

} // namespace

// Checks the result types without a search model: first what the base class answers when a
// subclass overrides only the basics, then the shared scoring rule through MinimalResult, then the
// two kit types built from plain value structs. The data tables hold the inputs and exact scores,
// so a change to a scoring tier has to be made in both sharedScore_data and kitRows.
class SearchResultTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaults() {
        const MinimalResult result(u"Sleep"_s, std::nullopt);
        QCOMPARE(result.primaryActionTitle(), u"Open"_s);
        QVERIFY(result.actions().isEmpty());
        QVERIFY(!result.rendererKey());
        QVERIFY(!result.mode());
        QVERIFY(!result.submitsQuery());
        QVERIFY(!result.keepsPanelOpen());
        // Without an override the usage key is the row's id, so changing an id also changes the
        // key under which uses are counted.
        QCOMPARE(result.usageKey(), u"orv.test.minimal"_s);
        QVERIFY(!result.prefersSelection());
        QVERIFY(result.ranksByUsage());
        QVERIFY(!result.confirmationToast());
        QVERIFY(!result.rowData().isValid());
    }

    void primaryActionTitle_entersModeWhenItCarriesOne() {
        Orv::LauncherMode mode;
        mode.id = u"orv.clipboard.mode"_s;
        mode.ownerProviderID = u"orv.clipboard"_s;
        // The mode is the only thing that sets this row apart from the one in defaults(), where
        // the same call gives "Open"; the base class derives the title from mode().
        const MinimalResult result(u"Clipboard History"_s, std::nullopt, mode);
        QCOMPARE(result.primaryActionTitle(), u"Enter Mode"_s);
    }

    void sharedScore_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<std::optional<QString>>("subtitle");
        QTest::addColumn<double>("score");
        const std::optional<QString> subtitle = u"Put the computer to sleep"_s;
        // The query is trimmed and compared without case: " SLE\n" becomes "sle", which starts
        // "Sleep" and scores 900.
        QTest::newRow("title") << u" SLE\n"_s << u"Sleep"_s << subtitle << 900.0;
        // "lee" lies inside "Sleep" and is also the whole subtitle. The title's 620 is expected,
        // so a title match settles the score and the subtitle is not weighed against it.
        QTest::newRow("title hides subtitle")
            << u"lee"_s << u"Sleep"_s << std::optional(u"lee"_s) << 620.0;
        // The title does not contain "computer" but the subtitle does, which gives the lower 420.
        // With no subtitle the same query scores 0 in the next row.
        QTest::newRow("subtitle as keyword") << u"computer"_s << u"Sleep"_s << subtitle << 420.0;
        QTest::newRow("no subtitle")
            << u"computer"_s << u"Sleep"_s << std::optional<QString>() << 0.0;
        QTest::newRow("blank query") << u"  "_s << u"Sleep"_s << subtitle << 0.0;
    }

    void sharedScore() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(std::optional<QString>, subtitle);
        QFETCH(double, score);
        // QCOMPARE allows a tiny relative difference between doubles, but an expected 0.0 passes
        // only for an exact zero.
        QCOMPARE(MinimalResult(title, subtitle).score(Orv::SearchQuery(query)), score);
    }

    // The kit's root row into a mode and last row of a page match as every
    // row does (title first, the subtitle as keyword) and carry the typed
    // value their row draws; the root row enters its mode, the last row
    // keeps the panel up and stays last.
    void kitRows_data() {
        QTest::addColumn<ResultPointer>("result");
        QTest::addColumn<bool>("entersMode");
        QTest::addColumn<QString>("actionTitle");
        QTest::addColumn<QString>("kind");
        Orv::LauncherMode mode;
        mode.id = u"orv.test.mode"_s;
        // Title and subtitle are the same as in the load-more value below, so kitRows can expect
        // the same three scores from both types.
        const Orv::ModeEntry entry{
            .id = u"orv.test.entry"_s,
            .title = u"Sleep"_s,
            .subtitle = u"Put the computer to sleep"_s,
            .icon = Orv::ResultIcon::systemSymbol(u"moon"_s),
            .invocation = {"orv.test.noop", std::nullopt},
            .mode = mode,
            .rendererKey = u"orvTestEntry"_s,
            .row = {.title = u"Sleep"_s, .hint = u"Press Tab"_s},
        };
        QTest::newRow("mode entry") << ResultPointer(std::make_shared<Orv::ModeEntryResult>(entry))
                                    << true << u"Enter Mode"_s << u"modeEntry"_s;
        const Orv::LoadMore loadMore{
            .id = u"orv.test.loadMore"_s,
            .title = u"Sleep"_s,
            .subtitle = u"Put the computer to sleep"_s,
            .icon = Orv::ResultIcon::systemSymbol(u"chevron.down"_s),
            .invocation = {"orv.test.loadMore", std::nullopt},
            .actionTitle = u"Load More"_s,
            .rendererKey = std::nullopt,
            .row = {.label = u"Scroll to load more…"_s},
        };
        QTest::newRow("load more") << ResultPointer(std::make_shared<Orv::LoadMoreResult>(loadMore))
                                   << false << u"Load More"_s << u"loadMore"_s;
    }
    void kitRows() {
        QFETCH(ResultPointer, result);
        QFETCH(bool, entersMode);
        QFETCH(QString, actionTitle);
        QFETCH(QString, kind);
        QCOMPARE(result->score(Orv::SearchQuery(u"SLE"_s)), 900.0);
        QCOMPARE(result->score(Orv::SearchQuery(u"computer"_s)), 420.0);
        QCOMPARE(result->score(Orv::SearchQuery(u"  "_s)), 0.0);
        QCOMPARE(result->primaryActionTitle(), actionTitle);
        QCOMPARE(result->mode().has_value(), entersMode);
        // Both checks follow from entersMode. The load-more row keeps the panel open and opts out
        // of usage ranking, since a row that rose with use could not stay last.
        QCOMPARE(result->keepsPanelOpen(), !entersMode);
        QCOMPARE(result->ranksByUsage(), entersMode);
        // The variant is held in a local because constData() below points into it.
        const QVariant rowData = result->rowData();
        // metaObject() is null for a type without Qt meta-object data, so the check after it must
        // come before the property lookup.
        const QMetaObject* type = rowData.metaType().metaObject();
        QVERIFY(type);
        QCOMPARE(type->property(type->indexOfProperty("kind")).readOnGadget(rowData.constData()),
                 QVariant(kind));
    }
};

ORV_TEST_MAIN(SearchResultTest)
#include "tst_SearchResult.moc"
