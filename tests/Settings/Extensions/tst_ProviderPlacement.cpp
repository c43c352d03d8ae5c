// SPDX-License-Identifier: GPL-3.0-or-later
// A feature Core and the settings do not know (TidesFeature.h) takes its
// place in the launcher from its install function alone: its tier in root
// searches, its switch in the Extensions pane, the hint of its mode, the
// panel's search model and its tab of the settings panel.

#include "Core/Search/SearchProviderOrder.h"
#include "OrvTest.h"
#include "SettingsFixture.h"
#include "TidesFeature.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_TextExpansionPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The settings feature and the tide tables over a search harness whose
// agents (tier 2) and files (tier 9) log when they are asked.
struct Fixture : SettingsFixture {
    QStringList asked;
    std::shared_ptr<ManualProvider> agents = addProvider(u"orv.agents"_s, 60, &asked);
    std::shared_ptr<ManualProvider> files = addProvider(u"orv.files"_s, 30, &asked);
    std::shared_ptr<TidesProvider> tides = installTides(contributions, commands, &asked);

    QStringList rootProviderIDs() const {
        QStringList ids;
        for (const auto& root :
             rootSearchProviders(contributions, settings.record().disabledProviderIDs))
            ids << root->id();
        return ids;
    }
    void answerAll() {
        apps->answerAll();
        agents->answerAll();
        files->answerAll();
        drainEventLoop();
    }
    // The settings panel in the launcher's root view.
    bool showSettings() {
        model.enterMode(provider->mode());
        drainEventLoop();
        return view->load("import Orv.LauncherViews\nContentView {}",
                          {{u"search"_s, QVariant::fromValue(&search)}}, QSize(680, 520));
    }
    // A click in the empty part of the tab `id`, right of its title.
    void clickTab(const QString& id) {
        QQuickItem* tab = view->find(u"orv.settings.tab."_s + id);
        QTest::mouseClick(view->window(), Qt::LeftButton, {},
                          tab->mapToScene({tab->width() - 6, tab->height() / 2}).toPoint());
        drainEventLoop();
    }
};

} // namespace

class ProviderPlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tier 1 is asked at once and merged after the applications, before
    // the agents' tier 2, whatever the priorities say.
    void anUnknownProviderIsAskedInItsDeclaredTier() {
        Fixture f;
        QCOMPARE(f.rootProviderIDs(),
                 (QStringList{u"orv.apps.search"_s, u"test.tides"_s, u"orv.agents"_s,
                              u"orv.settings"_s, u"orv.files"_s}));
        f.SearchHarness::search(u"t"_s);
        QCOMPARE(f.asked, (QStringList{u"test.tides"_s, u"orv.agents"_s}));
        f.clock.advance(100ms);
        drainEventLoop();
        QCOMPARE(f.asked.mid(2), QStringList{u"orv.files"_s});
        f.answerAll();
        QVERIFY(!f.model.isSearching());
        QVERIFY(idsOf(f.model.results()).contains(u"tides.next"_s));
    }

    // Its switch sits at its position among the built-in ones, reads as it
    // declared, and turning it off keeps root searches from asking it.
    void anUnknownProviderShowsItsSwitchInTheExtensionsPane() {
        Fixture f;
        QVERIFY2(f.showSettings(), qPrintable(f.view->errors()));
        f.clickTab(u"extensions"_s);

        QQuickItem* files = f.view->find(u"orv.extension.orv.files"_s);
        QQuickItem* row = f.view->find(u"orv.extension.test.tides"_s);
        QQuickItem* clipboard = f.view->find(u"orv.extension.orv.clipboard"_s);
        QVERIFY(files && row && clipboard);
        QVERIFY(row->isVisible());
        const auto top = [](const QQuickItem* item) { return item->mapToScene({0, 0}).y(); };
        QVERIFY(top(files) < top(row));
        QVERIFY(top(row) < top(clipboard));
        QCOMPARE(f.view->find(u"orv.extension.test.tides.label"_s)->property("text").toString(),
                 u"Tides"_s);
        QCOMPARE(f.view->find(u"orv.extension.test.tides.detail"_s)->property("text").toString(),
                 u"High and low water"_s);

        clickItem(*f.view, f.view->find(u"orv.extension.toggle.test.tides"_s));
        drainEventLoop();
        QCOMPARE(f.settings.record().disabledProviderIDs, QSet<QString>{u"test.tides"_s});
        QVERIFY(!f.rootProviderIDs().contains(u"test.tides"_s));
    }

    // Its tab sits at its position among the built-in ones, and choosing it
    // makes its pane with what the feature registered.
    void anUnknownFeatureHasItsSettingsPane() {
        Fixture f;
        QVERIFY2(f.showSettings(), qPrintable(f.view->errors()));
        // Each tab below the one before.
        QList<qreal> tops;
        for (const QString& id : {u"general"_s, u"hotkeys"_s, u"extensions"_s, u"commands"_s,
                                  u"tides"_s, u"quicklinks"_s, u"snippets"_s, u"permissions"_s}) {
            QQuickItem* tab = f.view->find(u"orv.settings.tab."_s + id);
            QVERIFY2(tab, qPrintable(id));
            tops << tab->mapToScene({0, 0}).y();
        }
        QVERIFY(std::adjacent_find(tops.cbegin(), tops.cend(), std::greater_equal<>()) ==
                tops.cend());
        QCOMPARE(f.view->find(u"orv.settings.tab.tides.title"_s)->property("text").toString(),
                 u"Tides"_s);
        QCOMPARE(f.view->find(u"orv.settings.tab.tides.symbol"_s)->property("name").toString(),
                 u"water.waves"_s);

        f.clickTab(u"tides"_s);
        QVERIFY2(f.view->find(u"test.tidesPane"_s), qPrintable(f.view->errors()));
        QCOMPARE(f.view->find(u"test.tidesPane.station"_s)->property("text").toString(),
                 u"Brest"_s);
    }

    // Its hint shows among the built-in ones at its position; entering its
    // mode uses it up.
    void anUnknownModeHasItsPlaceholderHint() {
        Fixture f;
        QStringList hints;
        for (const SearchPlaceholderHint& hint : f.model.visiblePlaceholderHints())
            hints << hint.text;
        QCOMPARE(hints.indexOf(u"tides + Tab"_s), hints.indexOf(u"agents + Tab"_s) + 1);
        QCOMPARE(hints.indexOf(u"claude + Tab"_s), hints.indexOf(u"tides + Tab"_s) + 1);
        f.model.markPlaceholderHintCompleted(modeOwnedBy(u"test.tides"_s, u"test.tides.mode"_s));
        QCOMPARE(f.settings.record().completedPlaceholderHintIDs, QSet<QString>{u"tides"_s});
    }

    // The panel's model reaches it however late it installs, and the
    // panel's engine gets its setup once, the last one registered.
    void anUnknownFeatureGetsThePanelsModelAndEngine() {
        Fixture f;
        QCOMPARE(f.tides->searchModel, nullptr);
        f.contributions.attachSearchModel(f.model);
        QCOMPARE(f.tides->searchModel, &f.model);
        const auto late = installTides(f.contributions, f.commands);
        QCOMPARE(late->searchModel, &f.model);

        f.contributions.prepareEngine(f.view->engine());
        QVERIFY(f.tides->preparedEngines.isEmpty());
        QCOMPARE(late->preparedEngines, QList<QQmlEngine*>{&f.view->engine()});
    }
};

ORV_GUI_TEST_MAIN(ProviderPlacementTest)
#include "tst_ProviderPlacement.moc"
