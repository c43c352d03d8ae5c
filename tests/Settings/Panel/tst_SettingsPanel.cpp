// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings mode in the launcher's root view: the entry row, the panel's
// tabs and panes, clicks and the keyboard, and pictures of the panes.

#include "../../App/OrvProcessSupport.h"
#include "Core/Search/DefaultRowData.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "SettingsFixture.h"
#include "ViewKit/LauncherPalette.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>

Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_TextExpansionPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

const QStringList tabIDs{u"general"_s,    u"hotkeys"_s,  u"extensions"_s, u"commands"_s,
                         u"quicklinks"_s, u"snippets"_s, u"permissions"_s};

// The settings feature over a search harness, drawn in the launcher's root
// view at the panel's size.
struct Fixture : SettingsFixture {
    bool load() {
        if (!view->load("import Orv.LauncherViews\nContentView {}",
                        {{u"search"_s, QVariant::fromValue(&search)}}, QSize(680, 520)))
            return false;
        field()->forceActiveFocus();
        return true;
    }
    // Enters the Settings mode; its row is published at once.
    void enterSettings() {
        model.enterMode(provider->mode());
        drainEventLoop();
    }
    QQuickItem* field() const { return view->find(u"orv.searchField"_s); }
    QQuickItem* panel() const { return view->find(u"orv.settingsPanel"_s); }
    QQuickItem* tab(const QString& id) const { return view->find(u"orv.settings.tab."_s + id); }
    QString selection() const { return panel()->property("selection").toString(); }
    QQuickItem* pane() const {
        QQuickItem* loader = view->find(u"orv.settings.pane"_s);
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    }
    void click(const QQuickItem* item, QPointF at) {
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        drainEventLoop();
    }
    // A click in the empty part of the tab, right of its title.
    void clickTab(const QString& id) {
        QQuickItem* button = tab(id);
        click(button, {button->width() - 6, button->height() / 2});
    }
    void key(Qt::Key key) {
        view->keyClick(key);
        drainEventLoop();
    }
    // Answers the root search's providers, the later tiers after their delay.
    void finishRootSearch() {
        apps->answerAll();
        clock.advance(std::chrono::milliseconds(150));
        drainEventLoop();
    }
    // Clicks `spot` of the panel drawn in the 680 × 520 view, after checking
    // it lies on the item named `name`; that item, or null when it does not.
    QQuickItem* clickSpot(const SettingsPanelSpot& spot, const QString& name) {
        QQuickItem* target = view->find(name);
        const QPoint point = settingsPanelPoint(QRect(0, 0, 680, 520), spot);
        if (!target || !QRectF(target->mapToScene(QPointF()), target->size()).contains(point))
            return nullptr;
        QTest::mouseClick(view->window(), Qt::LeftButton, {}, point);
        drainEventLoop();
        return target;
    }
    int panelUses() const { return usage.stats().value(u"orv.settings.panel"_s).count; }
};

} // namespace

class SettingsPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before any fixture moves the data folders: the machine's icon themes.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // The seven tabs from the top, General chosen and its pane shown.
    void tabsInOrderWithGeneralFirst() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* panel = f.panel();
        QVERIFY(panel && panel->isVisible());
        QCOMPARE(panel->height(), 380.0);
        qreal previousY = -1;
        const QStringList titles{u"General"_s,    u"Hotkeys"_s,  u"Extensions"_s, u"Commands"_s,
                                 u"Quicklinks"_s, u"Snippets"_s, u"Permissions"_s};
        for (int index = 0; index < tabIDs.size(); ++index) {
            QQuickItem* tab = f.tab(tabIDs.at(index));
            QVERIFY2(tab, qPrintable(tabIDs.at(index)));
            const QPointF topLeft = tab->mapToItem(panel, QPointF());
            QVERIFY(topLeft.y() > previousY);
            previousY = topLeft.y();
            QCOMPARE(topLeft.x(), 8.0);
            QCOMPARE(tab->width(), 152.0);
            QCOMPARE(f.view->find(tab->objectName() + u".title"_s)->property("text").toString(),
                     titles.at(index));
            QCOMPARE(tab->property("current").toBool(), index == 0);
        }
        QCOMPARE(f.selection(), u"general"_s);
        QCOMPARE(f.pane()->objectName(), u"orv.generalPane"_s);
        QCOMPARE(f.search.property("selected").toInt(), 0);
    }

    // A click right of a tab's title chooses it and shows its pane; it is
    // the panel's own control, so the row is not run.
    void aClickRightOfTheTitleSelectsTheTab_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pane");
        const QHash<QString, QString> panes{
            {u"general"_s, u"orv.generalPane"_s},        {u"hotkeys"_s, u"orv.hotkeysPane"_s},
            {u"extensions"_s, u"orv.extensionsPane"_s},  {u"commands"_s, u"orv.commandsPane"_s},
            {u"quicklinks"_s, u"orv.quicklinks.pane"_s}, {u"snippets"_s, u"orv.snippets.pane"_s},
            {u"permissions"_s, u"orv.permissionsPane"_s}};
        for (const QString& id : tabIDs)
            QTest::newRow(qPrintable(id)) << id << panes.value(id);
    }
    void aClickRightOfTheTitleSelectsTheTab() {
        QFETCH(QString, id);
        QFETCH(QString, pane);
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        if (id == u"general"_s)
            f.clickTab(u"hotkeys"_s);
        f.clickTab(id);
        QCOMPARE(f.selection(), id);
        QVERIFY(f.tab(id)->property("current").toBool());
        QCOMPARE(f.pane()->objectName(), pane);
        QCOMPARE(f.panelUses(), 0);
        // The keyboard stays in the search field while tabs change.
        QVERIFY(f.field()->hasActiveFocus());
    }

    // A click on the row beside the panel's controls runs the row: a use is
    // recorded, nothing changes and the launcher stays.
    // In the panel: the Snippets tab adds a snippet typed into its editor,
    // and Return in a field saves it there without running the panel's row;
    // the Quicklinks tab removes a quicklink with its trash button.
    void theTextExpansionTabsEditTheirStores() {
        Fixture f;
        f.quicklinks.add({QUuid::createUuid(), u"GitHub"_s, u"gh"_s,
                          u"https://github.com/search?q={argument}"_s, u"link"_s});
        const qsizetype snippetsBefore = f.snippets.snippets().size();
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"snippets"_s);
        QCOMPARE(f.pane()->objectName(), u"orv.snippets.pane"_s);
        QQuickItem* add = f.view->find(u"orv.snippets.add"_s);
        QVERIFY(add);
        f.click(add, {add->width() / 2, add->height() / 2});
        QQuickItem* body = f.view->find(u"orv.snippets.editor.body"_s);
        QVERIFY(body);
        f.click(body, {body->width() / 2, 10});
        f.view->keyClicks(u"Kind regards"_s);
        QQuickItem* name = f.view->find(u"orv.snippets.editor.name.field"_s);
        f.click(name, {name->width() / 2, name->height() / 2});
        f.view->keyClicks(u"Regards"_s);
        f.key(Qt::Key_Return);
        QCOMPARE(f.snippets.snippets().size(), snippetsBefore + 1);
        QCOMPARE(f.snippets.snippets().constLast().name, u"Regards"_s);
        QCOMPARE(f.snippets.snippets().constLast().body, u"Kind regards"_s);
        QVERIFY(!f.view->find(u"orv.snippets.editor"_s));
        QCOMPARE(f.panelUses(), 0);

        f.clickTab(u"quicklinks"_s);
        QCOMPARE(f.pane()->objectName(), u"orv.quicklinks.pane"_s);
        QQuickItem* trash = f.view->find(u"orv.quicklinks.row.delete"_s);
        QVERIFY(trash);
        f.click(trash, {trash->width() / 2, trash->height() / 2});
        QVERIFY(f.quicklinks.links().isEmpty());
        QVERIFY(f.view->find(u"orv.quicklinks.empty"_s)->isVisible());
        QCOMPARE(f.panelUses(), 0);
    }

    void aClickBesideTheControlsRunsTheRow() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QSignalSpy finished(&f.search, SIGNAL(finished(bool)));
        const SettingsRecord before = f.settings.record();
        // The sidebar below its tabs.
        f.click(f.panel(), {84, 300});
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(f.panelUses(), 1);
        QCOMPARE(f.settings.record(), before);
        QVERIFY(f.model.currentMode());
    }

    // The pane is made anew on each change of tab: what it showed of its own
    // (here how far its list was scrolled) starts over.
    void aPanesStateIsGoneAfterSwitchingAwayAndBack() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"extensions"_s);
        QPointer<QQuickItem> first = f.pane();
        QQuickItem* scroller = f.view->find(u"orv.extensionsPane.scroller"_s);
        QVERIFY(scroller->property("contentHeight").toReal() >
                scroller->property("height").toReal());
        scroller->setProperty("contentY", 60);

        f.clickTab(u"permissions"_s);
        f.clickTab(u"extensions"_s);
        QTRY_VERIFY(first.isNull());
        QCOMPARE(f.view->find(u"orv.extensionsPane.scroller"_s)->property("contentY").toReal(),
                 0.0);
    }

    // Leaving the mode removes the row; entering again opens on General.
    void leavingAndEnteringAgainShowsGeneral() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"permissions"_s);
        QCOMPARE(f.selection(), u"permissions"_s);

        f.key(Qt::Key_Escape);
        QVERIFY(!f.model.currentMode());
        f.finishRootSearch();
        QTRY_VERIFY(!f.panel());
        f.enterSettings();
        QTRY_VERIFY(f.panel());
        QCOMPARE(f.selection(), u"general"_s);
        QCOMPARE(f.pane()->objectName(), u"orv.generalPane"_s);
    }

    // A click gives a pane's switch the keyboard; Escape there gives it back
    // to the search field, whose Escape then leaves the mode.
    void escapeInAPaneControlReturnsTheKeyboardToTheSearchField() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"extensions"_s);
        QQuickItem* toggle = f.view->find(u"orv.extension.toggle.orv.files"_s);
        f.click(toggle, {toggle->width() / 2, toggle->height() / 2});
        QVERIFY(f.settings.record().disabledProviderIDs.contains(u"orv.files"_s));
        QVERIFY(toggle->hasActiveFocus());
        QCOMPARE(f.panelUses(), 0);

        f.key(Qt::Key_Escape);
        QVERIFY(f.field()->hasActiveFocus());
        QVERIFY(f.model.currentMode());
        QCOMPARE(f.selection(), u"extensions"_s);

        f.key(Qt::Key_Escape);
        QVERIFY(!f.model.currentMode());
        f.finishRootSearch();
    }

    // At the root "set" lists the entry row; Tab enters the mode from it.
    void theEntryRowLeadsIntoTheMode() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.model.setQuery(u"set"_s);
        drainEventLoop();
        // The settings provider is asked after the later tiers' delay.
        f.finishRootSearch();
        QTRY_VERIFY(f.view->find(u"orv.modeEntryRow"_s));
        QQuickItem* row = f.view->find(u"orv.modeEntryRow"_s);
        QVERIFY(row->isVisible());
        QCOMPARE(f.view->find(u"orv.modeEntryRow.title"_s)->property("text").toString(),
                 u"Settings"_s);
        QCOMPARE(f.view->find(u"orv.modeEntryRow.hint"_s)->property("text").toString(),
                 u"Configure Orv \u2014 hotkeys, permissions, themes"_s);
        QCOMPARE(f.view->find(u"orv.modeEntryRow.tab.label"_s)->property("text").toString(),
                 u"Tab"_s);
        QCOMPARE(f.view->find(u"orv.modeEntryRow.symbol"_s)->property("name").toString(),
                 u"gearshape.fill"_s);

        f.key(Qt::Key_Tab);
        QVERIFY(f.model.currentMode());
        QCOMPARE(f.model.currentMode()->id, u"orv.settings"_s);
        QTRY_VERIFY(f.panel());
        QCOMPARE(f.usage.stats().value(u"orv.settings.entry"_s).count, 1);
    }

    // Handed another result, either renderer takes no room and shows nothing.
    void bothRenderersDrawNothingForAnotherResult_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("objectName");
        QTest::newRow("entry") << u"ModeEntryRow"_s << u"orv.modeEntryRow"_s;
        QTest::newRow("panel") << u"SettingsPanelView"_s << u"orv.settingsPanel"_s;
    }
    void bothRenderersDrawNothingForAnotherResult() {
        QFETCH(QString, component);
        QFETCH(QString, objectName);
        Fixture f;
        const QVariantMap other{{u"id"_s, u"orv.settings.panel"_s},
                                {u"title"_s, u"Settings"_s},
                                {u"rendererKey"_s, u"calculator"_s},
                                {u"rowData"_s, DefaultRowData::withBadge(u"Settings"_s)}};
        QVERIFY2(
            f.view->load("import Orv.Settings\nimport Orv.ViewKit\n" + component.toUtf8() + " {}",
                         {{u"result"_s, other}, {u"selected"_s, true}}, QSize(600, 400)),
            qPrintable(f.view->errors()));
        QQuickItem* item = f.view->find(objectName);
        QCOMPARE(item->implicitHeight(), 0.0);
        QCOMPARE(item->implicitWidth(), 0.0);
        QVERIFY(!item->isVisible());
    }

    // The places the end-to-end test clicks are the Extensions tab and the
    // Files switch of the panel as drawn.
    void theEndToEndClickPlacesMatchTheLayout() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const QRect window(QPoint(0, 0), QSize(680, 520));
        const QPoint tabPoint =
            settingsPanelPoint(window, SettingsPanelSpot::sidebarTab(2)) - window.topLeft();
        QQuickItem* tab = f.tab(u"extensions"_s);
        QVERIFY(QRectF(tab->mapToScene(QPointF()), tab->size()).contains(tabPoint));
        QTest::mouseClick(f.view->window(), Qt::LeftButton, {}, tabPoint);
        drainEventLoop();
        QCOMPARE(f.selection(), u"extensions"_s);

        QQuickItem* pane = f.pane();
        QCOMPARE(pane->mapToScene(QPointF()),
                 QPointF(settingsPanelPoint(window, SettingsPanelSpot::pane({}))));
        QCOMPARE(pane->width(), 460.0);
        QQuickItem* toggle = f.view->find(u"orv.extension.toggle.orv.files"_s);
        const QPointF centre =
            toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2));
        const QPoint expected = settingsPanelPoint(window, SettingsPanelSpot::extensionSwitch(0));
        QVERIFY2((centre - QPointF(expected)).manhattanLength() <= 1.5,
                 qPrintable(u"%1,%2 against %3,%4"_s.arg(centre.x())
                                .arg(centre.y())
                                .arg(expected.x())
                                .arg(expected.y())));
        QTest::mouseClick(f.view->window(), Qt::LeftButton, {},
                          settingsPanelPoint(window, SettingsPanelSpot::extensionSwitch(0)));
        drainEventLoop();
        QCOMPARE(f.settings.record().disabledProviderIDs, QSet<QString>{u"orv.files"_s});
    }

    // The places the end-to-end test clicks on the Hotkeys pane: each
    // row's recorder.
    void theHotkeyRecorderClickPlacesMatchTheLayout() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"hotkeys"_s);
        const QRect window(QPoint(0, 0), QSize(680, 520));
        for (int row = 0; row < 3; ++row) {
            QQuickItem* rowItem = f.view->find(u"orv.hotkeyRow.%1"_s.arg(row));
            QVERIFY(rowItem);
            auto* button = rowItem->findChild<QQuickItem*>(u"orv.hotkeyRecorder.button"_s);
            QVERIFY(button);
            const QRectF area(button->mapToScene(QPointF()), button->size());
            const QPoint spot = settingsPanelPoint(window, SettingsPanelSpot::hotkeyRecorder(row));
            QVERIFY2(area.adjusted(0, 4, -4, -4).contains(spot),
                     qPrintable(u"row %1: %2,%3 outside %4,%5 %6x%7"_s.arg(row)
                                    .arg(spot.x())
                                    .arg(spot.y())
                                    .arg(area.x())
                                    .arg(area.y())
                                    .arg(area.width())
                                    .arg(area.height())));
        }
        QTest::mouseClick(f.view->window(), Qt::LeftButton, {},
                          settingsPanelPoint(window, SettingsPanelSpot::hotkeyRecorder(2)));
        drainEventLoop();
        QVERIFY(f.view->find(u"orv.hotkeyRow.2.recorder"_s)->property("recording").toBool());
    }

    // The places the end-to-end test clicks on the Commands pane: the filter
    // field, then the alias field of the one row it leaves.
    void theCommandsClickPlacesMatchTheLayout() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"commands"_s);
        QQuickItem* filter =
            f.clickSpot(SettingsPanelSpot::commandsFilter(), u"orv.commandsPane.filter"_s);
        QVERIFY(filter && filter->hasActiveFocus());
        f.view->keyClicks(u"orv.settings.open"_s);
        drainEventLoop();
        QQuickItem* alias = f.clickSpot(SettingsPanelSpot::commandAliasField(0),
                                        u"orv.commandRow.orv.settings.open.alias"_s);
        QVERIFY(alias && alias->hasActiveFocus());
        f.view->keyClicks(u"zz"_s);
        drainEventLoop();
        QCOMPARE(f.aliases.alias(CommandID(u"orv.settings.open"_s)), std::optional(u"zz"_s));
    }

    // The places the end-to-end test clicks on the General pane: the Dark
    // swatch and the login switch; and the switch reads the login item
    // again each time the tab is shown.
    void theGeneralPaneClickPlacesAndTheSwitch() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QVERIFY(f.clickSpot(SettingsPanelSpot::themeSwatch(2), u"orv.theme.dark"_s));
        QCOMPARE(f.settings.record().launcherThemeID, u"dark"_s);
        QVERIFY(f.clickSpot(SettingsPanelSpot::loginSwitch(), u"orv.generalPane.openAtLogin"_s));
        QCOMPARE(f.loginItem.registerCalls, 1);
        QVERIFY(f.view->find(u"orv.generalPane.openAtLogin"_s)->property("checked").toBool());

        // Changed elsewhere while the tab was away: shown again, it reads it.
        f.clickTab(u"hotkeys"_s);
        f.loginItem.setStatus(LoginItemService::Status::notRegistered);
        f.clickTab(u"general"_s);
        QVERIFY(!f.view->find(u"orv.generalPane.openAtLogin"_s)->property("checked").toBool());
    }

    // The notes are the pane's: gone when the tab is shown again, while the
    // stored combination stays.
    void aTabSwitchClearsTheHotkeyNotes() {
        Fixture f;
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.clickTab(u"hotkeys"_s);
        f.comboAnswers[2] = HotkeyManager::AlreadyBound{{49, 0x120000}, u"orv.launcher.toggle"_s};
        f.provider->context().hotkeyRows()->record(2, KeyCombo{49, 0x120000});
        drainEventLoop();
        QQuickItem* note = f.view->find(u"orv.hotkeyRow.2.recorder"_s)
                               ->findChild<QQuickItem*>(u"orv.hotkeyRecorder.note"_s);
        QVERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), u"Already in use"_s);

        f.clickTab(u"extensions"_s);
        f.clickTab(u"hotkeys"_s);
        QQuickItem* field = f.view->find(u"orv.hotkeyRow.2.recorder"_s);
        QCOMPARE(field->property("trailingNote").toString(), QString());
        QCOMPARE(field->property("combo").value<KeyCombo>(), (KeyCombo{49, 0x120000}));
        QCOMPARE(f.settings.record().claudeHotkey, (KeyCombo{49, 0x120000}));
    }

    // Pictures to look at, drawn with the machine's icons: the General,
    // Extensions, Hotkeys, Commands, Permissions, Snippets and Quicklinks panes in light
    // and dark (at 2x under the "_2x" run), with one provider off, the Claude hot key
    // refused as in use, commands filtered by "o" with one alias, permissions in every
    // status, expansion on over the default snippets, and three quicklinks.
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("tab");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            for (const QString& tab : {u"general"_s, u"extensions"_s, u"hotkeys"_s, u"commands"_s,
                                       u"permissions"_s, u"snippets"_s, u"quicklinks"_s})
                QTest::newRow(qPrintable(tab + u'-' + theme)) << theme << tab;
        }
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(QString, tab);
        Fixture f;
        f.view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(f.view->engine(), m_icons);
        LauncherPalette* palette = LauncherPalette::of(f.view->engine());
        palette->setThemeID(theme);
        f.settings.updateRecord(
            [](SettingsRecord& record) { record.disabledProviderIDs = {u"orv.clipboard"_s}; });
        f.probe->setStatus(Permission::Accessibility, PermissionStatus::Granted);
        f.probe->setStatus(Permission::InputMonitoring, PermissionStatus::Denied);
        f.probe->setStatus(Permission::Calendars, PermissionStatus::Granted);
        f.settings.updateRecord(
            [](SettingsRecord& record) { record.snippetExpansionEnabled = true; });
        f.quicklinks.add({QUuid::createUuid(), u"GitHub Search"_s, u"gh"_s,
                          u"https://github.com/search?q={argument}"_s, u"link"_s});
        f.quicklinks.add({QUuid::createUuid(), u"Debian packages"_s, u"deb"_s,
                          u"https://packages.debian.org/search?keywords={argument}"_s, u"book"_s});
        f.quicklinks.add({QUuid::createUuid(), u"Wikipedia"_s, u"w"_s,
                          u"https://en.wikipedia.org/wiki/Special:Search?search={argument}"_s,
                          u"globe"_s});
        f.enterSettings();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        palette->styleWindow(f.view->window());
        if (tab != u"general"_s)
            f.clickTab(tab);
        f.comboAnswers[2] = HotkeyManager::AlreadyBound{{49, 0x120000}, u"orv.launcher.toggle"_s};
        f.provider->context().hotkeyRows()->record(2, KeyCombo{49, 0x120000});
        f.settings.updateRecord([](SettingsRecord& record) {
            record.launcherHotkey = KeyCombo{40, 0x180000};
        });
        f.aliases.setAlias(u"st"_s, CommandID(u"orv.settings.open"_s));
        f.provider->context().aliasRows()->setFilter(u"o"_s);
        drainEventLoop();
        QVERIFY(!f.view->saveScreenshot(u"settings-"_s + QString::fromUtf8(QTest::currentDataTag()))
                     .isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(SettingsPanelTest)
#include "tst_SettingsPanel.moc"
