// SPDX-License-Identifier: GPL-3.0-or-later
// The Extensions and Hotkeys panes over the real settings store in a private
// folder (the hot keys bound through the fixture's recording hooks), and the
// Permissions pane over the permission service and the fake probe.

#include "LogCapture.h"
#include "OrvTest.h"
#include "Settings/Commands/AliasRowModel.h"
#include "Settings/Extensions/ExtensionSwitches.h"
#include "Settings/Hotkeys/HotkeyRows.h"
#include "Settings/Permissions/PermissionRowContent.h"
#include "Settings/Permissions/PermissionRows.h"
#include "SettingsFixture.h"
#include "ViewKit/LauncherPalette.h"

#include <QFile>
#include <QSignalSpy>

Q_IMPORT_QML_PLUGIN(Orv_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The panel's pane width, tall enough that nothing scrolls.
constexpr QSize paneSize(460, 640);

struct Fixture : SettingsFixture {
    bool loadExtensions() {
        return view->load(
            "import Orv.Settings\nExtensionsPane {}",
            {{u"switches"_s, QVariant::fromValue(provider->context().extensionSwitches())}},
            paneSize);
    }
    bool loadPermissions() {
        return view->load("import Orv.Settings\nPermissionsPane {}",
                          {{u"rows"_s, QVariant::fromValue(provider->context().permissionRows())}},
                          paneSize);
    }
    bool loadHotkeys() {
        return view->load("import Orv.Settings\nHotkeysPane {}",
                          {{u"rows"_s, QVariant::fromValue(provider->context().hotkeyRows())},
                           {u"translator"_s, QVariant::fromValue(&keyCombos)}},
                          paneSize);
    }
    bool loadGeneral() {
        return view->load("import Orv.Settings\nGeneralPane {}",
                          {{u"general"_s, QVariant::fromValue(provider->context().general())}},
                          paneSize);
    }
    bool loadCommands() {
        return view->load("import Orv.Settings\nCommandsPane {}",
                          {{u"rows"_s, QVariant::fromValue(provider->context().aliasRows())}},
                          paneSize);
    }
    QQuickItem* item(const QString& name) const { return view->find(name); }
    // Hot-key row `row` of the Hotkeys pane (0 launcher, 1 focus, 2 Claude).
    QQuickItem* hotkeyRow(int row) const { return item(u"orv.hotkeyRow.%1"_s.arg(row)); }
    QQuickItem* inRow(int row, const QString& name) const {
        QQuickItem* found = hotkeyRow(row)->findChild<QQuickItem*>(name);
        Q_ASSERT(found);
        return found;
    }
    QQuickItem* resetButton(int row) const {
        return inRow(row, u"orv.hotkeyRow.%1.reset"_s.arg(row));
    }
    QString comboLabel(int row) const {
        return inRow(row, u"orv.hotkeyRecorder.label"_s)->property("text").toString();
    }
    QString note(int row) const {
        QQuickItem* line = inRow(row, u"orv.hotkeyRecorder.note"_s);
        return line->isVisible() ? line->property("text").toString() : QString();
    }
    void clickRecorder(int row) {
        clickItem(*view, inRow(row, u"orv.hotkeyRecorder.button"_s));
        drainEventLoop();
    }
    void clickReset(int row) {
        clickItem(*view, resetButton(row));
        drainEventLoop();
    }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    bool shown(const QString& name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QQuickItem* toggle(const QString& id) const { return item(u"orv.extension.toggle."_s + id); }
    bool isOn(const QString& id) const { return toggle(id)->property("checked").toBool(); }
    void click(const QString& name) {
        QQuickItem* target = item(name);
        QVERIFY2(target, qPrintable(name));
        clickItem(*view, target);
        drainEventLoop();
    }
};

const QStringList extensionIDs{u"orv.files"_s,    u"orv.clipboard"_s, u"orv.calendar"_s,
                               u"orv.contacts"_s, u"orv.reminders"_s, u"orv.windowSwitcher"_s,
                               u"orv.windows"_s,  u"orv.processes"_s, u"orv.network"_s,
                               u"orv.system"_s,   u"orv.snippets"_s,  u"orv.quicklinks"_s};

} // namespace

class SettingsPanesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The twelve rows in order with their texts; with nothing switched off
    // every switch is on. The last switch is the quicklinks'.
    void extensionsListsTheTwelveProvidersAllOn() {
        Fixture f;
        QVERIFY2(f.loadExtensions(), qPrintable(f.view->errors()));
        QCOMPARE(f.text(u"orv.extensionsPane.title"_s), u"Extensions"_s);
        QCOMPARE(f.text(u"orv.extensionsPane.summary"_s),
                 u"Turn off what you don't use \u2014 disabled extensions are skipped entirely, so "
                 u"they never slow down search."_s);
        // One row per provider, top to bottom, and no other.
        qreal previousY = -1;
        for (const QString& id : extensionIDs) {
            QQuickItem* toggle = f.toggle(id);
            QVERIFY2(toggle, qPrintable(id));
            const qreal y = toggle->mapToScene(QPointF()).y();
            QVERIFY(y > previousY);
            previousY = y;
        }
        QCOMPARE(f.provider->context().extensionSwitches()->rowCount(), 12);
        QCOMPARE(f.toggle(extensionIDs.last())->objectName(),
                 u"orv.extension.toggle.orv.quicklinks"_s);
        for (const QString& id : extensionIDs)
            QVERIFY2(f.isOn(id), qPrintable(id));
        QCOMPARE(f.text(u"orv.extension.orv.files.label"_s), u"Files"_s);
        QCOMPARE(f.text(u"orv.extension.orv.files.detail"_s), u"File search (plocate)"_s);
        QCOMPARE(f.text(u"orv.extension.orv.system.detail"_s), u"Sleep, lock, dark mode\u2026"_s);
        QCOMPARE(f.item(u"orv.extension.orv.processes.symbol"_s)->property("name").toString(),
                 u"xmark.octagon"_s);
    }

    // Files off is in "settings.json" at once, and the next root search does
    // not ask the file provider; on again removes it.
    void switchingFilesOffWritesItAndTheNextRootSearchSkipsFiles() {
        Fixture f;
        QStringList asked;
        auto files = f.addProvider(u"orv.files"_s, 30, &asked);
        QVERIFY2(f.loadExtensions(), qPrintable(f.view->errors()));

        f.click(u"orv.extension.toggle.orv.files"_s);
        QVERIFY(!f.isOn(u"orv.files"_s));
        QCOMPARE(f.disabledOnDisk(), QStringList{u"orv.files"_s});
        f.SearchHarness::search(u"notes"_s);
        f.apps->answerAll();
        f.clock.advance(std::chrono::milliseconds(500));
        drainEventLoop();
        QVERIFY(asked.isEmpty());

        f.click(u"orv.extension.toggle.orv.files"_s);
        QVERIFY(f.isOn(u"orv.files"_s));
        QCOMPARE(f.disabledOnDisk(), QStringList{});
        f.SearchHarness::search(u"notes again"_s);
        f.apps->answerAll();
        f.clock.advance(std::chrono::milliseconds(500));
        drainEventLoop();
        QCOMPARE(asked, QStringList{u"orv.files"_s});
        files->answerAll();
    }

    // An id written by hand that no switch knows shows no row and stays in
    // the set while other switches change.
    void anUnknownIDIsKept() {
        Fixture f;
        f.settings.updateRecord(
            [](SettingsRecord& record) { record.disabledProviderIDs = {u"orv.handWritten"_s}; });
        QVERIFY2(f.loadExtensions(), qPrintable(f.view->errors()));
        QVERIFY(!f.item(u"orv.extension.orv.handWritten"_s));
        f.click(u"orv.extension.toggle.orv.network"_s);
        QCOMPARE(f.disabledOnDisk(), (QStringList{u"orv.handWritten"_s, u"orv.network"_s}));
        f.click(u"orv.extension.toggle.orv.network"_s);
        QCOMPARE(f.disabledOnDisk(), QStringList{u"orv.handWritten"_s});
    }

    // Setting a switch to the value it has neither notifies nor writes.
    void theSameValueWritesNothing() {
        Fixture f;
        QVERIFY2(f.loadExtensions(), qPrintable(f.view->errors()));
        ExtensionSwitches* switches = f.provider->context().extensionSwitches();
        QSignalSpy changed(&f.settings, &SettingsStore::recordChanged);
        switches->setEnabled(0, true);
        finishTurnAndWrites();
        QCOMPARE(changed.size(), 0);
        QVERIFY(!QFile::exists(f.settings.filePath()));
    }

    // A change of the record made elsewhere moves the switch, also one the
    // user clicked before.
    void aChangeMadeElsewhereMovesTheSwitch() {
        Fixture f;
        QVERIFY2(f.loadExtensions(), qPrintable(f.view->errors()));
        f.click(u"orv.extension.toggle.orv.system"_s);
        QVERIFY(!f.isOn(u"orv.system"_s));
        f.settings.updateRecord(
            [](SettingsRecord& record) { record.disabledProviderIDs = {u"orv.calendar"_s}; });
        QVERIFY(f.isOn(u"orv.system"_s));
        QVERIFY(!f.isOn(u"orv.calendar"_s));
    }

    // What each row shows for each status the fake probe reports (it reports
    // not determined until told otherwise): badge, button and hint.
    void permissionRowsFollowTheStatus_data() {
        // The status every permission reports; -1: none set.
        QTest::addColumn<int>("reported");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << -1 << u"Not set"_s;
        QTest::newRow("granted") << int(PermissionStatus::Granted) << u"Granted"_s;
        QTest::newRow("denied") << int(PermissionStatus::Denied) << u"Denied"_s;
        QTest::newRow("not determined") << int(PermissionStatus::NotDetermined) << u"Not set"_s;
    }
    void permissionRowsFollowTheStatus() {
        QFETCH(int, reported);
        QFETCH(QString, badge);
        const auto status = reported < 0 ? std::nullopt : std::optional(PermissionStatus(reported));
        Fixture f;
        if (status) {
            for (const Permission permission : allPermissions)
                f.probe->setStatus(permission, *status);
        }
        QVERIFY2(f.loadPermissions(), qPrintable(f.view->errors()));
        for (const Permission permission : allPermissions) {
            const QString row = u"orv.permission."_s + permissionId(permission);
            // Accessibility, full disk access and screen recording are never
            // denied on Linux: without access they are not determined.
            const bool neverDenied = permission == Permission::Accessibility ||
                                     permission == Permission::FullDiskAccess ||
                                     permission == Permission::ScreenRecording;
            const PermissionStatus shown =
                status && !(neverDenied && *status == PermissionStatus::Denied)
                    ? *status
                    : PermissionStatus::NotDetermined;
            const PermissionRowContent content = PermissionRowContent::of(permission, shown);
            QCOMPARE(f.text(row + u".badge.label"_s),
                     shown == PermissionStatus::NotDetermined ? u"Not set"_s : badge);
            QCOMPARE(f.shown(row + u".button"_s), !content.buttonTitle.isEmpty());
            if (!content.buttonTitle.isEmpty())
                QCOMPARE(f.text(row + u".button"_s), content.buttonTitle);
            QCOMPARE(f.shown(row + u".hint"_s), shown != PermissionStatus::Granted);
            QCOMPARE(f.text(row + u".hint"_s), content.hint);
            QVERIFY(f.shown(row + u".recheck"_s));
            QCOMPARE(f.text(row + u".title"_s), content.title);
            QCOMPARE(f.text(row + u".detail"_s), content.detail);
        }
    }

    // The header, the six dividers between seven rows, and the note.
    void permissionsPaneLayout() {
        Fixture f;
        QVERIFY2(f.loadPermissions(), qPrintable(f.view->errors()));
        QCOMPARE(f.text(u"orv.permissionsPane.header"_s), u"PRIVACY"_s);
        QCOMPARE(f.text(u"orv.permissionsPane.refresh"_s), u"Refresh"_s);
        int dividers = 0;
        for (QQuickItem* divider : f.view->findAll(u"orv.permissionsPane.divider"_s))
            dividers += divider->isVisible() ? 1 : 0;
        QCOMPARE(dividers, 6);
        const QList<QQuickItem*> rows = f.view->findAll(u"orv.permission.accessibility"_s);
        QCOMPARE(rows.size(), 1);
        QStringList order;
        qreal previousY = -1;
        for (const Permission permission : allPermissions) {
            QQuickItem* row = f.item(u"orv.permission."_s + permissionId(permission));
            const qreal y = row->mapToScene(QPointF()).y();
            QVERIFY(y > previousY);
            previousY = y;
        }
        QCOMPARE(f.text(u"orv.permissionsPane.note"_s),
                 u"Permissions are what your X session and folders allow Orv. Re-check from "
                 u"this pane after you change them."_s);
    }

    // Coming on screen probes all seven; the header's Refresh and any
    // row's re-check icon probe all seven again.
    void everyRecheckProbesAllSeven_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Refresh") << u"orv.permissionsPane.refresh"_s;
        QTest::newRow("accessibility's icon") << u"orv.permission.accessibility.recheck"_s;
        QTest::newRow("contacts' icon") << u"orv.permission.contacts.recheck"_s;
    }
    void everyRecheckProbesAllSeven() {
        QFETCH(QString, button);
        Fixture f;
        QCOMPARE(f.probe->totalProbeCount(), 0);
        QVERIFY2(f.loadPermissions(), qPrintable(f.view->errors()));
        // The rows' first read probes all seven, and the pane's own re-check
        // as it comes on screen all seven again.
        QCOMPARE(f.probe->totalProbeCount(), 14);
        f.click(button);
        QCOMPARE(f.probe->totalProbeCount(), 21);
        for (const Permission permission : allPermissions)
            QCOMPARE(f.probe->probeCount(permission), 3);
    }

    // A status changed elsewhere shows without any action in the pane.
    void aStatusChangedElsewhereShows() {
        Fixture f;
        QVERIFY2(f.loadPermissions(), qPrintable(f.view->errors()));
        f.probe->setStatus(Permission::Contacts, PermissionStatus::Granted);
        f.permissions.refreshAll();
        QCOMPARE(f.text(u"orv.permission.contacts.badge.label"_s), u"Granted"_s);
        QVERIFY(!f.shown(u"orv.permission.contacts.button"_s));
        QVERIFY(!f.shown(u"orv.permission.contacts.hint"_s));
    }

    // "Retry" asks for the permission and leaves the answer to the service.
    // A row only the user can change by hand (refused, or settings-only and
    // missing) offers no button that would only probe again: it says what
    // to change, and its re-check icon probes.
    void theStatusButtonsActThroughTheService() {
        Fixture f;
        f.probe->setStatusAfterRequest(Permission::InputMonitoring, PermissionStatus::Granted);
        f.probe->setStatus(Permission::Contacts, PermissionStatus::Denied);
        QVERIFY2(f.loadPermissions(), qPrintable(f.view->errors()));
        f.click(u"orv.permission.inputMonitoring.button"_s);
        QTRY_COMPARE(f.probe->requests(), QList<Permission>{Permission::InputMonitoring});
        QTRY_COMPARE(f.text(u"orv.permission.inputMonitoring.badge.label"_s), u"Granted"_s);

        QCOMPARE(f.text(u"orv.permission.contacts.badge.label"_s), u"Denied"_s);
        QVERIFY(!f.shown(u"orv.permission.contacts.button"_s));
        QCOMPARE(f.text(u"orv.permission.contacts.hint"_s),
                 u"Orv can't read ~/.contacts. Make it readable, then re-check."_s);
        QVERIFY(!f.shown(u"orv.permission.accessibility.button"_s));
        QCOMPARE(f.text(u"orv.permission.accessibility.hint"_s),
                 u"Needs an X11 session with the XTEST extension; re-check after changing it."_s);

        f.probe->setStatus(Permission::Contacts, PermissionStatus::Granted);
        f.click(u"orv.permission.contacts.recheck"_s);
        QCOMPARE(f.text(u"orv.permission.contacts.badge.label"_s), u"Granted"_s);
        QVERIFY(!f.shown(u"orv.permission.contacts.hint"_s));
        QCOMPARE(f.probe->requests().size(), 1);
    }

    // The section, its three rows in order with the stored combinations, and
    // the footnote; at the defaults no reset button can be pressed.
    void hotkeysPaneListsTheThreeHotkeys() {
        Fixture f;
        QVERIFY2(f.loadHotkeys(), qPrintable(f.view->errors()));
        QCOMPARE(f.text(u"orv.hotkeysPane.header"_s), u"GLOBAL"_s);
        const QStringList titles{u"Open Launcher"_s, u"Toggle Focus"_s, u"Open Claude"_s};
        const QStringList subtitles{u"System-wide search panel"_s,
                                    u"Focus current app, press again to turn off"_s,
                                    u"Search panel in Claude mode"_s};
        const QStringList combos{u"Ctrl+Shift+Space"_s, u"Alt+Super+F"_s, u"Alt+Shift+Space"_s};
        for (int row = 0; row < 3; ++row) {
            const QString name = u"orv.hotkeyRow.%1"_s.arg(row);
            QCOMPARE(f.inRow(row, name + u".title"_s)->property("text").toString(), titles[row]);
            QCOMPARE(f.inRow(row, name + u".subtitle"_s)->property("text").toString(),
                     subtitles[row]);
            QCOMPARE(f.comboLabel(row), combos[row]);
            QCOMPARE(f.note(row), QString());
            QVERIFY(!f.resetButton(row)->isEnabled());
            QCOMPARE(f.inRow(row, name + u".resetSymbol"_s)->property("color").value<QColor>(),
                     LauncherPalette::of(f.view->engine())->secondaryText());
        }
        const QList<QQuickItem*> dividers = f.view->findAll(u"orv.hotkeysPane.divider"_s);
        QCOMPARE(std::count_if(dividers.cbegin(), dividers.cend(),
                               [](const QQuickItem* divider) { return divider->isVisible(); }),
                 2);
        QCOMPARE(f.text(u"orv.hotkeysPane.footnote"_s),
                 u"Per-command hotkeys land in a later phase."_s);

        // A disabled reset runs nothing.
        f.clickReset(0);
        QVERIFY(f.comboChanges.isEmpty());
    }

    // Ctrl+Space is Command-Space: not the launcher's default, so reset
    // comes on, and one press of it stores and binds the default again.
    void recordingAnotherComboEnablesReset() {
        Fixture f;
        QVERIFY2(f.loadHotkeys(), qPrintable(f.view->errors()));
        f.clickRecorder(0);
        f.view->keyClick(Qt::Key_Space, Qt::ControlModifier);
        drainEventLoop();
        const KeyCombo commandSpace{49, 0x100000};
        QCOMPARE(f.comboChanges, (QList<std::pair<int, KeyCombo>>{{0, commandSpace}}));
        QCOMPARE(f.settings.record().launcherHotkey, commandSpace);
        QCOMPARE(f.comboLabel(0), u"Ctrl+Space"_s);
        QVERIFY(f.resetButton(0)->isEnabled());
        QCOMPARE(f.inRow(0, u"orv.hotkeyRow.0.resetSymbol"_s)->property("color").value<QColor>(),
                 LauncherPalette::of(f.view->engine())->primaryText());

        f.clickReset(0);
        QCOMPARE(f.comboChanges.size(), 2);
        QCOMPARE(f.comboChanges.last(), (std::pair<int, KeyCombo>{0, KeyCombo{49, 0x120000}}));
        QCOMPARE(f.comboLabel(0), u"Ctrl+Shift+Space"_s);
        QVERIFY(!f.resetButton(0)->isEnabled());
        // The field shows the settings again: a change made elsewhere shows.
        f.settings.updateRecord(
            [&](SettingsRecord& record) { record.launcherHotkey = commandSpace; });
        QCOMPARE(f.comboLabel(0), u"Ctrl+Space"_s);
    }

    void escapeWhileRecordingNeverReachesTheSetter() {
        Fixture f;
        QVERIFY2(f.loadHotkeys(), qPrintable(f.view->errors()));
        f.clickRecorder(2);
        QCOMPARE(f.comboLabel(2), u"Recording…"_s);
        f.view->keyClick(Qt::Key_Escape);
        drainEventLoop();
        QCOMPARE(f.comboLabel(2), u"Alt+Shift+Space"_s);
        QVERIFY(f.comboChanges.isEmpty());
        QCOMPARE(f.settings.record().claudeHotkey, (KeyCombo{49, 0x0A0000}));
    }

    // A refusal shows under its own row only; the next success clears it.
    void notesShowUnderTheirRow() {
        Fixture f;
        QVERIFY2(f.loadHotkeys(), qPrintable(f.view->errors()));
        f.comboAnswers[2] = HotkeyManager::AlreadyBound{{49, 0x120000}, u"orv.launcher.toggle"_s};
        f.clickRecorder(2);
        f.view->keyClick(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier);
        drainEventLoop();
        QCOMPARE(f.note(2), u"Already in use"_s);
        QCOMPARE(f.note(0), QString());
        QCOMPARE(f.note(1), QString());
        QCOMPARE(f.settings.record().claudeHotkey, (KeyCombo{49, 0x120000}));

        f.comboAnswers[1] = HotkeyManager::RegistrationFailed{
            {GlobalHotkey::HotkeyError::Kind::registerFailed, 10}};
        f.clickRecorder(1);
        f.view->keyClick(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        drainEventLoop();
        QCOMPARE(f.note(1), u"Couldn't register"_s);
        QCOMPARE(f.note(2), u"Already in use"_s);

        f.comboAnswers[2] = {};
        f.clickReset(2);
        QCOMPARE(f.note(2), QString());
        QCOMPARE(f.note(1), u"Couldn't register"_s);
    }

    // A hand-edited key code no key has is named by its number; reset works.
    void aKeyCodeNoKeyHasIsNamedByNumber() {
        Fixture f;
        f.settings.updateRecord([](SettingsRecord& record) {
            record.focusHotkey = KeyCombo{200, 0x100000};
        });
        QVERIFY2(f.loadHotkeys(), qPrintable(f.view->errors()));
        QCOMPARE(f.comboLabel(1), u"Ctrl+Key 200"_s);
        f.clickReset(1);
        QCOMPARE(f.comboLabel(1), u"Alt+Super+F"_s);
        QCOMPARE(f.settings.record().focusHotkey, (KeyCombo{3, 0x0C0000}));
    }

    // The row of "orv.settings.open" (the feature's listed command), the
    // texts, and what typing in a row's field stores and shows.
    void commandsPaneStoresWhatIsTyped() {
        Fixture f;
        QVERIFY2(f.loadCommands(), qPrintable(f.view->errors()));
        const QString row = u"orv.commandRow.orv.settings.open"_s;
        QCOMPARE(f.item(u"orv.commandsPane.filter"_s)->property("placeholderText").toString(),
                 u"Filter commands…"_s);
        QCOMPARE(f.text(row + u".title"_s), u"Open"_s);
        QCOMPARE(f.text(row + u".id"_s), u"orv.settings.open"_s);
        QQuickItem* alias = f.item(row + u".alias"_s);
        QCOMPARE(alias->property("placeholderText").toString(), u"Add alias"_s);
        QCOMPARE(alias->width(), 140.0);
        QVERIFY(!f.shown(row + u".clear"_s));
        QVERIFY(!f.shown(u"orv.commandsPane.empty"_s));
        QCOMPARE(f.text(u"orv.commandsPane.footnote"_s),
                 u"Aliases match the query exactly (case-insensitive). Per-command global "
                 "hotkeys land in a follow-up phase."_s);

        // Capitals show in lower case; a trailing space stays in the field.
        f.click(row + u".alias"_s);
        QVERIFY(alias->hasActiveFocus());
        f.view->keyClicks(u"GM "_s);
        drainEventLoop();
        QCOMPARE(alias->property("text").toString(), u"gm "_s);
        QCOMPARE(f.aliases.alias(CommandID(u"orv.settings.open"_s)), std::optional(u"gm"_s));
        QVERIFY(f.shown(row + u".clear"_s));

        // The clear button empties the field, goes, and the alias with it.
        f.click(row + u".clear"_s);
        QCOMPARE(alias->property("text").toString(), QString());
        QVERIFY(!f.shown(row + u".clear"_s));
        QCOMPARE(f.aliases.alias(CommandID(u"orv.settings.open"_s)), std::nullopt);

        // A filter matching nothing says so; the footnote stays.
        f.click(u"orv.commandsPane.filter"_s);
        f.view->keyClicks(u"zebra"_s);
        drainEventLoop();
        QVERIFY(f.shown(u"orv.commandsPane.empty"_s));
        QCOMPARE(f.text(u"orv.commandsPane.empty"_s), u"No matching commands."_s);
        QVERIFY(f.shown(u"orv.commandsPane.footnote"_s));
    }

    // Made again, the pane starts with no filter and the stored aliases.
    void commandsPaneStartsOverWhenMade() {
        Fixture f;
        f.aliases.setAlias(u"zz"_s, CommandID(u"orv.settings.open"_s));
        f.provider->context().aliasRows()->setFilter(u"nothing"_s);
        QVERIFY2(f.loadCommands(), qPrintable(f.view->errors()));
        QCOMPARE(f.item(u"orv.commandsPane.filter"_s)->property("text").toString(), QString());
        QCOMPARE(f.item(u"orv.commandRow.orv.settings.open.alias"_s)->property("text").toString(),
                 u"zz"_s);
    }

    // The General pane: its texts, the hooks behind its buttons, the swatch
    // states, the switch over the login item and its failure line.
    void generalPaneActsThroughItsFace() {
        Fixture f;
        f.settings.updateRecord([](SettingsRecord& record) { record.onboardingCompleted = true; });
        QVERIFY2(f.loadGeneral(), qPrintable(f.view->errors()));
        QCOMPARE(f.text(u"orv.generalPane.onboarding"_s), u"Completed"_s);
        QCOMPARE(f.text(u"orv.generalPane.version"_s), u"0.1.0 (212)"_s);
        f.click(u"orv.generalPane.reRun"_s);
        f.click(u"orv.generalPane.resetPosition"_s);
        QCOMPARE(f.reRuns, 1);
        QCOMPARE(f.positionResets, 1);

        QCOMPARE(f.item(u"orv.theme.system"_s)->property("value").toString(), u"selected"_s);
        QCOMPARE(f.item(u"orv.theme.dark"_s)->property("value").toString(), u"unselected"_s);
        QVERIFY(f.shown(u"orv.theme.system.check"_s));
        QVERIFY(!f.shown(u"orv.theme.dark.check"_s));
        f.click(u"orv.theme.dark"_s);
        QCOMPARE(f.settings.record().launcherThemeID, u"dark"_s);
        QCOMPARE(f.item(u"orv.theme.dark"_s)->property("value").toString(), u"selected"_s);

        // Waiting for approval: the switch stays off, without a line.
        f.loginItem.statusAfterRegister = LoginItemService::Status::requiresApproval;
        f.click(u"orv.generalPane.openAtLogin"_s);
        QVERIFY(!f.item(u"orv.generalPane.openAtLogin"_s)->property("checked").toBool());
        QVERIFY(!f.shown(u"orv.generalPane.loginError"_s));
        f.loginItem.statusAfterRegister = LoginItemService::Status::enabled;
        f.loginItem.registerError = u"Disk full"_s;
        f.click(u"orv.generalPane.openAtLogin"_s);
        QVERIFY(f.item(u"orv.generalPane.openAtLogin"_s)->property("checked").toBool());
        QCOMPARE(f.text(u"orv.generalPane.loginError"_s),
                 u"Could not update login item: Disk full"_s);
    }
};

ORV_GUI_TEST_MAIN(SettingsPanesTest)
#include "tst_SettingsPanes.moc"
