// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/ContributionRegistry.h"
#include "FakeModeChrome.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the registry that collects what plugs into the launcher: search providers with their
// placements and switches, renderers, placeholder hints, mode chromes and settings panes. Each
// case fills a fresh registry and compares its answers, above all the order of its lists and the
// effect of a repeated key. Providers that share an id are all kept, whereas a repeated key
// replaces the earlier renderer, hint, chrome or pane. The stub provider has just an id and a
// priority and finds nothing, as no case here runs a search.
class StubProvider : public Orv::SearchProvider {
public:
    StubProvider(QString id, int priority)
        : m_id(std::move(id))
        , m_priority(priority) {}

    QString id() const override { return m_id; }
    int priority() const override { return m_priority; }
    QCoro::Task<Orv::SearchResultList> search(Orv::SearchQuery) override { co_return {}; }

private:
    QString m_id;
    int m_priority;
};

// Providers named "id:priority", registered in list order; the id's suffix
// tells two providers with one id apart in the expectations.
struct Registration {
    // Need not be unique: activeProviders registers "orv.files" twice.
    QString id;
    int priority;
};

} // namespace

class ContributionRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activeProviders_data() {
        QTest::addColumn<QStringList>("disabled");
        // Holds indexes into the registrations, not ids, because an id alone can't tell the two
        // "orv.files" providers apart.
        QTest::addColumn<QList<int>>("expectedOrder");
        // Registered: 0 apps 100, 1 files 50, 2 calc 100, 3 files 10, 4 system 70.
        QTest::newRow("none disabled: largest first, ties in registration order")
            << QStringList() << QList<int>{0, 2, 4, 1, 3};
        // Providers 1 and 3 share the id and both go. Of the rest, 0 and 2 tie at 100 and keep
        // their registration order, ahead of 4 with 70.
        QTest::newRow("one id removes every provider with it")
            << QStringList{u"orv.files"_s} << QList<int>{0, 2, 4};
        QTest::newRow("unknown id has no effect")
            << QStringList{u"orv.nothing"_s} << QList<int>{0, 2, 4, 1, 3};
        // Without 0 and 4 there remain 2 with 100, 1 with 50 and 3 with 10.
        QTest::newRow("several") << QStringList{u"orv.apps.search"_s, u"orv.system"_s}
                                 << QList<int>{2, 1, 3};
    }

    void activeProviders() {
        QFETCH(QStringList, disabled);
        QFETCH(QList<int>, expectedOrder);
        // The expected orders refer to positions in this list, so moving or inserting an entry
        // means renumbering the rows above.
        const QList<Registration> registrations = {
            {u"orv.apps.search"_s, 100}, {u"orv.files"_s, 50},  {u"orv.calculator"_s, 100},
            {u"orv.files"_s, 10},        {u"orv.system"_s, 70},
        };
        Orv::ContributionRegistry registry;
        QList<std::shared_ptr<Orv::SearchProvider>> registered;
        for (const Registration& each : registrations) {
            // The test keeps the pointers as well, so that it can compare the very objects and not
            // just their ids.
            registered.append(std::make_shared<StubProvider>(each.id, each.priority));
            registry.registerProvider(registered.last());
        }

        QList<std::shared_ptr<Orv::SearchProvider>> expected;
        for (int index : expectedOrder)
            expected.append(registered.at(index));
        QVERIFY(registry.activeProviders(QSet<QString>(disabled.cbegin(), disabled.cend())) ==
                expected);
        // Asked after activeProviders on purpose: sorting and filtering must work on a separate
        // list and leave the registration order as it was.
        QVERIFY(registry.providers() == registered);
    }

    void renderers_laterKeyReplaces() {
        Orv::ContributionRegistry registry;
        QVERIFY(registry.renderers().isEmpty());
        registry.registerRenderer(u"orvClipboardRow"_s, QUrl(u"qrc:/old/ClipboardRow.qml"_s));
        registry.registerRenderer(u"calculator"_s, QUrl(u"qrc:/CalculatorRow.qml"_s));
        registry.registerRenderer(u"orvClipboardRow"_s, QUrl(u"qrc:/new/ClipboardRow.qml"_s));
        // Three registrations but two keys, as the second "orvClipboardRow" takes the place of the
        // first.
        QCOMPARE(registry.renderers().size(), 2);
        QCOMPARE(registry.renderers().value(u"orvClipboardRow"_s),
                 QUrl(u"qrc:/new/ClipboardRow.qml"_s));
    }

    // A placement belongs to the id: a later registration with one replaces
    // it, one without keeps it; an id never placed has the default.
    void placements_byIDWithTheDefaultForTheRest() {
        Orv::ContributionRegistry registry;
        const Orv::ProviderPlacement late{7};
        registry.registerProvider(std::make_shared<StubProvider>(u"a"_s, 1),
                                  Orv::ProviderPlacement{/*tier=*/1});
        // No placement is given here, so the tier of 1 from the first registration has to survive.
        registry.registerProvider(std::make_shared<StubProvider>(u"a"_s, 2));
        QCOMPARE(registry.placement(u"a"_s).tier, 1);
        registry.registerProvider(std::make_shared<StubProvider>(u"a"_s, 3), late);
        QCOMPARE(registry.placement(u"a"_s), late);
        // Placements are replaced by id but providers are not: all three named "a" are still
        // there.
        QCOMPARE(registry.providers().size(), 3);
        QCOMPARE(registry.placement(u"b"_s), Orv::ProviderPlacement());
        QCOMPARE(registry.placement(u"b"_s).tier, Orv::ProviderPlacement::defaultTier);
        // A null provider must not get into the list, even when it comes with a placement.
        registry.registerProvider(nullptr, late);
        QCOMPARE(registry.providers().size(), 3);
    }

    // The switches by position, equal positions in the order their ids were
    // first placed; ids without a switch are left out.
    void switchedProviderIDs_byPositionThenFirstPlacement() {
        Orv::ContributionRegistry registry;
        // Only the position differs between these placements, so nothing else can explain the
        // order.
        const auto switched = [](int position) {
            return Orv::ProviderPlacement{Orv::ProviderPlacement::defaultTier,
                                          Orv::ProviderSwitch{u"t"_s, u"d"_s, u"s"_s, position}};
        };
        registry.placeProvider(u"c"_s, switched(30));
        // Sets a tier and no switch, so this id must not turn up in the result.
        registry.placeProvider(u"none"_s, {0});
        registry.placeProvider(u"a"_s, switched(10));
        registry.placeProvider(u"b"_s, switched(30));
        // Placing c again at the same position must not move it behind b, which was first placed
        // after it: a has 10, then c and b share 30 in that order.
        registry.placeProvider(u"c"_s, switched(30));
        QCOMPARE(registry.switchedProviderIDs(), (QStringList{u"a"_s, u"c"_s, u"b"_s}));
    }

    // Hints by position, equal ones in registration order, a repeated id
    // replacing its hint; a mode uses up its own id's hint before the one for
    // every mode of its owner.
    void placeholderHints_orderAndTheModesThatUseThemUp() {
        Orv::ContributionRegistry registry;
        // An empty modeID makes the hint count for every mode of its owner.
        const auto hint = [](QString id, int position, QString owner, QString modeID = {}) {
            return Orv::ModePlaceholderHint{
                {id, id + u" + Tab"_s}, position, std::move(owner), std::move(modeID)};
        };
        registry.registerPlaceholderHint(hint(u"special"_s, 20, u"p"_s, u"p.special"_s));
        registry.registerPlaceholderHint(hint(u"any"_s, 20, u"p"_s));
        registry.registerPlaceholderHint(hint(u"first"_s, 10, u"q"_s));
        registry.registerPlaceholderHint(hint(u"old"_s, 5, u"r"_s));
        // The repeated id takes the new position, so "old" moves from 5 to 30 and goes from the
        // front to the end.
        registry.registerPlaceholderHint(hint(u"old"_s, 30, u"r"_s));
        QStringList ids;
        for (const Orv::SearchPlaceholderHint& each : registry.placeholderHints())
            ids << each.id;
        QCOMPARE(ids, (QStringList{u"first"_s, u"special"_s, u"any"_s, u"old"_s}));

        const auto mode = [](QString owner, QString id) {
            Orv::LauncherMode launcherMode;
            launcherMode.ownerProviderID = std::move(owner);
            launcherMode.id = std::move(id);
            return launcherMode;
        };
        // Both hints of owner p would fit this mode, and the one naming its id wins. "p.other" has
        // no such hint and falls back to "any", while an owner without hints gets no id at all.
        QCOMPARE(registry.placeholderHintID(mode(u"p"_s, u"p.special"_s)), u"special"_s);
        QCOMPARE(registry.placeholderHintID(mode(u"p"_s, u"p.other"_s)), u"any"_s);
        QCOMPARE(registry.placeholderHintID(mode(u"q"_s, u"q.mode"_s)), u"first"_s);
        QCOMPARE(registry.placeholderHintID(mode(u"x"_s, u"x.mode"_s)), std::nullopt);
    }

    // A chrome serves every mode of its owner, whatever the mode's id; a
    // later one replaces it, a null one changes nothing.
    void modeChrome_byTheModesOwner() {
        Orv::ContributionRegistry registry;
        const auto modeOf = [](QString owner) {
            Orv::LauncherMode mode;
            mode.ownerProviderID = std::move(owner);
            // The same id for every owner, so the lookup can tell these modes apart only by who
            // owns them.
            mode.id = u"any.mode"_s;
            return mode;
        };
        auto first = std::make_shared<Orv::Testing::FakeModeChrome>();
        auto second = std::make_shared<Orv::Testing::FakeModeChrome>();
        QCOMPARE(registry.modeChrome(modeOf(u"p"_s)), nullptr);
        registry.registerModeChrome(u"p"_s, first);
        registry.registerModeChrome(u"q"_s, second);
        // The registry hands out a bare pointer. The test's own shared pointers keep both chromes
        // alive, so the addresses stay comparable even after first has been replaced.
        QCOMPARE(registry.modeChrome(modeOf(u"p"_s)), first.get());
        QCOMPARE(registry.modeChrome(modeOf(u"q"_s)), second.get());
        registry.registerModeChrome(u"p"_s, second);
        // Registering null is no way to remove a chrome: q must still have second afterwards.
        registry.registerModeChrome(u"q"_s, nullptr);
        QCOMPARE(registry.modeChrome(modeOf(u"p"_s)), second.get());
        QCOMPARE(registry.modeChrome(modeOf(u"q"_s)), second.get());
        QCOMPARE(registry.modeChrome(modeOf(u"x"_s)), nullptr);
    }

    // The settings panel's tabs by position, equal ones in registration
    // order; a repeated id replaces its pane, component and models too.
    void settingsPanes_byPositionThenRegistration() {
        Orv::ContributionRegistry registry;
        QObject oldModel;
        QObject newModel;
        // Everything but the position and the model is derived from the id, so two panes with one
        // id and one position differ in their model alone.
        const auto pane = [](QString id, int position, QObject* model) {
            return Orv::SettingsPane{id,
                                     id.toUpper(),
                                     u"symbol"_s,
                                     position,
                                     QUrl(u"qrc:/"_s + id + u".qml"_s),
                                     {{u"model"_s, QVariant::fromValue(model)}}};
        };
        registry.registerSettingsPane(pane(u"late"_s, 70, nullptr));
        registry.registerSettingsPane(pane(u"moved"_s, 10, &oldModel));
        registry.registerSettingsPane(pane(u"second"_s, 40, nullptr));
        registry.registerSettingsPane(pane(u"first"_s, 20, nullptr));
        registry.registerSettingsPane(pane(u"third"_s, 40, nullptr));
        // A replaced pane queues up anew: moved was registered before second and third, but at
        // their position of 40 it now comes after both. A repeated switch placement, in contrast,
        // keeps its first place.
        registry.registerSettingsPane(pane(u"moved"_s, 40, &newModel));
        QStringList ids;
        for (const Orv::SettingsPane& each : registry.settingsPanes())
            ids << each.id;
        QCOMPARE(ids, (QStringList{u"first"_s, u"second"_s, u"third"_s, u"moved"_s, u"late"_s}));
        // Compares the whole pane, so a registry that updated the position but kept the old model
        // would fail here.
        QCOMPARE(registry.settingsPanes().at(3), pane(u"moved"_s, 40, &newModel));
    }
};

ORV_TEST_MAIN(ContributionRegistryTest)
#include "tst_ContributionRegistry.moc"
