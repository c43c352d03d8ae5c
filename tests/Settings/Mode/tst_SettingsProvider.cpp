// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings mode's provider, rows, commands and install function, and the
// rows of the Extensions and Permissions panes as their models read them.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/ModeEntryResult.h"
#include "OrvTest.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "SearchFakes.h"
#include "Settings/Extensions/ExtensionSwitches.h"
#include "Settings/Mode/SettingsPanelResult.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Panel/SettingsContext.h"
#include "Settings/Panel/SettingsPanelRowData.h"
#include "Settings/Permissions/PermissionRowContent.h"
#include "Settings/SettingsInstall.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"
#include "Shell/Permissions/PermissionService.h"

#include <QSignalSpy>

#include <map>

// Checks what installing the Settings mode puts in place: the provider's answers to a query, the
// rows it returns, the command and renderers it registers, and the texts behind the extension and
// permission rows. Tests that need the provider build their own fixture, which runs the real
// install function over test services, so no state passes between them. The permission tests call
// static functions on a permission and a status and need no fixture. Both enums are declared as
// metatypes because the data tables carry them through QVariant.
Q_DECLARE_METATYPE(Orv::Permission)
Q_DECLARE_METATYPE(Orv::PermissionStatus)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// Member order matters here: each member is built from those above it and destroyed before them.
// The provider comes last because its install call is handed the settings, permissions, aliases,
// commands and key combos.
struct Installed {
    StoreTestEnvironment environment;
    SearchServices services;
    // Raw pointer to an object owned by the next member: `permissions` wraps it in a unique_ptr
    // and deletes it. It has to stay declared above `permissions`, must not be deleted here, and
    // is valid only as long as `permissions` is.
    FakePermissionProbe* probe = new FakePermissionProbe;
    PermissionService permissions{std::unique_ptr<PermissionProbe>(probe), services.clock};
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    KeyComboTranslator keyCombos{layout};
    std::shared_ptr<SettingsProvider> provider = installSettings(
        services.contributions, services.commands,
        SettingsServices{
            services.settings, permissions, services.aliases, services.commands, keyCombos, {}});

    // Blocks until the provider's search coroutine has finished, so tests can treat it as a plain
    // call. Leaving `mode` out passes an empty optional, which means a search at the root.
    SearchResultList search(const QString& text, std::optional<LauncherMode> mode = {}) {
        return QCoro::waitFor(provider->search(SearchQuery(text, std::move(mode))));
    }
};

} // namespace

// Qt Test runs each private slot as a test and pairs a slot with its `_data` namesake, running it
// once per row of that table.
class SettingsProviderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // At the root only a beginning of "settings" offers the row; inside the
    // Settings mode every text gives the panel row.
    void search_data() {
        // Values streamed into a row must follow the order and types of these columns, and QFETCH
        // looks them up by the same names.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<QStringList>("expected");
        const QStringList entry{u"orv.settings.entry"_s};
        const QStringList panel{u"orv.settings.panel"_s};
        QTest::newRow("s") << u"s"_s << false << entry;
        QTest::newRow("Set") << u"Set"_s << false << entry;
        // Surrounding blanks and letter case don't count: " SETTINGS " is matched as "settings".
        // The newline row below holds the same for other white space.
        QTest::newRow("blanks around SETTINGS") << u" SETTINGS "_s << false << entry;
        QTest::newRow("SeTtInGs") << u"SeTtInGs"_s << false << entry;
        QTest::newRow("a newline after it") << u"sett\n"_s << false << entry;
        // The text must be a beginning of the word, not the other way round: "settings x" starts
        // with the whole word but runs past it, so it gives nothing.
        QTest::newRow("settings x") << u"settings x"_s << false << QStringList{};
        QTest::newRow("settingsx") << u"settingsx"_s << false << QStringList{};
        QTest::newRow("settings.") << u"settings."_s << false << QStringList{};
        // Shares "set" with the word but differs at the fourth letter, "u" against "t", so a
        // common start alone is not enough.
        QTest::newRow("setup") << u"setup"_s << false << QStringList{};
        QTest::newRow("config") << u"config"_s << false << QStringList{};
        // Nothing is left after the blanks are dropped. An empty text is formally a beginning of
        // every word, so this case needs its own exclusion or the row would show for it.
        QTest::newRow("blank") << u"   "_s << false << QStringList{};
        QTest::newRow("empty") << QString() << false << QStringList{};
        QTest::newRow("mode, empty") << QString() << true << panel;
        QTest::newRow("mode, matching nothing") << u"zzz qq"_s << true << panel;
        QTest::newRow("mode, settings") << u"settings"_s << true << panel;
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(bool, inMode);
        QFETCH(QStringList, expected);
        Installed installed;
        const auto mode = inMode ? std::optional(installed.provider->mode()) : std::nullopt;
        // The whole id list is compared, so an extra or repeated row fails as well, and an empty
        // expectation means no result at all.
        QCOMPARE(idsOf(installed.search(text, mode)), expected);
    }

    // Another mode is not the Settings mode: the root rule applies there.
    void anotherModeIsSearchedLikeTheRoot() {
        Installed installed;
        const LauncherMode other = modeOwnedBy(u"orv.other"_s, u"orv.other"_s);
        QCOMPARE(idsOf(installed.search(u"set"_s, other)), QStringList{u"orv.settings.entry"_s});
        // The same text inside the Settings mode gives the panel row. Getting nothing here shows
        // that the provider looks at which mode is active, not merely whether one is.
        QVERIFY(installed.search(u"zzz"_s, other).isEmpty());
    }

    void theModeAndTheRows() {
        Installed installed;
        const LauncherMode mode = installed.provider->mode();
        QCOMPARE(installed.provider->id(), u"orv.settings"_s);
        QCOMPARE(installed.provider->priority(), 40);
        QCOMPARE(mode.id, u"orv.settings"_s);
        QCOMPARE(mode.displayName, u"Settings"_s);
        QCOMPARE(mode.icon, ResultIcon::systemSymbol(u"gearshape.fill"_s));
        QCOMPARE(mode.placeholder, u"Settings"_s);
        QCOMPARE(mode.ownerProviderID, u"orv.settings"_s);
        QVERIFY(mode.keyBindings.isEmpty());
        QVERIFY(!mode.multilineInput);

        // `value(0)` gives a null pointer when the list is empty. The cast on the next line then
        // yields null too, and its QVERIFY leaves the test before anything is dereferenced.
        const auto entry = installed.search(u"se"_s).value(0);
        QVERIFY(dynamic_cast<const ModeEntryResult*>(entry.get()));
        QCOMPARE(entry->title(), u"Settings"_s);
        QCOMPARE(entry->subtitle(), u"Configure Orv \u2014 hotkeys, permissions, themes"_s);
        QCOMPARE(entry->icon(), ResultIcon::systemSymbol(u"gearshape.fill"_s));
        QCOMPARE(entry->primaryInvocation().id, CommandID("orv.settings.open"));
        QVERIFY(!entry->primaryInvocation().argument);
        QCOMPARE(entry->primaryActionTitle(), u"Enter Mode"_s);
        QCOMPARE(entry->rendererKey(), u"orvSettingsEntry"_s);
        QCOMPARE(entry->mode(), mode);
        QVERIFY(!entry->keepsPanelOpen());
        QCOMPARE(entry->usageKey(), u"orv.settings.entry"_s);
        QVERIFY(entry->ranksByUsage());
        QVERIFY(entry->actions().isEmpty());
        // Only the order of the two scores is fixed, not their values, so the scoring can be
        // retuned as long as the mode's own name beats "hot".
        QVERIFY(entry->score(SearchQuery(u"settings"_s)) > entry->score(SearchQuery(u"hot"_s)));

        // "x" would find nothing at the root; passing the mode is what brings up the panel row.
        const auto panel = installed.search(u"x"_s, mode).value(0);
        QCOMPARE(panel->title(), u"Settings"_s);
        QVERIFY(!panel->subtitle());
        QCOMPARE(panel->icon(), ResultIcon::empty());
        QCOMPARE(panel->primaryInvocation().id, CommandInvocation::noop().id);
        QCOMPARE(panel->primaryActionTitle(), u"No Action"_s);
        QCOMPARE(panel->rendererKey(), u"orvSettingsPanel"_s);
        QVERIFY(!panel->mode());
        QVERIFY(panel->keepsPanelOpen());
        QCOMPARE(panel->usageKey(), u"orv.settings.panel"_s);
        // The panel is handed the one context the install function made.
        QCOMPARE(panel->rowData().value<SettingsPanelRowData>().context,
                 &installed.provider->context());
    }

    // The provider, its command (listed) and both rows.
    void installRegistersTheProviderCommandsAndRenderers() {
        Installed installed;
        const auto& providers = installed.services.contributions.providers();
        // Checked before `first()` is called, since that needs a list that isn't empty.
        QCOMPARE(providers.size(), 1);
        QCOMPARE(providers.first().get(), installed.provider.get());
        const CommandRegistry& commands = installed.services.commands;
        const auto open = commands.command(CommandID("orv.settings.open"));
        QVERIFY(open);
        QCOMPARE(open->title(), u"Open"_s);
        QVERIFY(open->showsInCommandList());
        QCOMPARE(commands.listedCommands().size(), 1);
        // The keys have to equal the `rendererKey()` of the two rows, checked in the test above;
        // that shared string is the link from a row to its QML view.
        const auto& renderers = installed.services.contributions.renderers();
        QCOMPARE(renderers.value(u"orvSettingsEntry"_s),
                 QUrl(u"qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"_s));
        QCOMPARE(renderers.value(u"orvSettingsPanel"_s),
                 QUrl(u"qrc:/qt/qml/Orv/Settings/SettingsPanelView.qml"_s));
    }

    // "Open" and what Return on the panel runs ignore what they are handed
    // and change no setting.
    void theCommandsDoNothing() {
        Installed installed;
        // Held by value, so later updates to the store can't alter it and the comparison at the
        // end is a real before and after.
        const SettingsRecord before = installed.services.settings.record();
        // The id is read from the panel row itself, so the test follows whatever command Return is
        // bound to.
        const CommandID panelReturn =
            installed.search(u"x"_s, installed.provider->mode()).value(0)->primaryInvocation().id;
        // Each command runs twice, once with a text argument and once with none, because callers
        // may hand it either.
        for (const CommandID& id : {CommandID("orv.settings.open"), panelReturn}) {
            QCoro::waitFor(
                installed.services.commands.perform({id, AnyCommandArgument(u"text"_s)}));
            QCoro::waitFor(installed.services.commands.perform({id, std::nullopt}));
        }
        QCOMPARE(installed.services.settings.record(), before);
    }

    // The twelve switches in display order; their state is the record's.
    void extensionSwitchesFollowTheRecord() {
        Installed installed;
        ExtensionSwitches& switches = *installed.provider->context().extensionSwitches();
        QStringList ids;
        for (int row = 0; row < switches.rowCount(); ++row)
            ids << switches.data(switches.index(row), ExtensionSwitches::ProviderIDRole).toString();
        // The position in this list is the model row, counted from zero: "orv.network" is row 8
        // and "orv.system" row 9, which the checks below rely on.
        QCOMPARE(ids, (QStringList{u"orv.files"_s, u"orv.clipboard"_s, u"orv.calendar"_s,
                                   u"orv.contacts"_s, u"orv.reminders"_s, u"orv.windowSwitcher"_s,
                                   u"orv.windows"_s, u"orv.processes"_s, u"orv.network"_s,
                                   u"orv.system"_s, u"orv.snippets"_s, u"orv.quicklinks"_s}));
        QCOMPARE(switches.data(switches.index(9), ExtensionSwitches::DetailRole).toString(),
                 u"Sleep, lock, dark mode\u2026"_s);

        // Created before the update so that it sees the signal; one change to the record must give
        // exactly one `dataChanged`.
        QSignalSpy changed(&switches, &QAbstractItemModel::dataChanged);
        installed.services.settings.updateRecord(
            [](SettingsRecord& record) { record.disabledProviderIDs = {u"orv.network"_s}; });
        QCOMPARE(changed.size(), 1);
        for (int row = 0; row < switches.rowCount(); ++row) {
            // The record stores what is switched off, so the role is the inverse of membership:
            // row 8, "orv.network", reads false and the other eleven read true.
            QCOMPARE(switches.data(switches.index(row), ExtensionSwitches::SwitchedOnRole).toBool(),
                     row != 8);
        }
        // Out of range does nothing.
        switches.setEnabled(12, false);
        // Valid rows run from 0 to 11, so 12 is the first past the end and -1 lies before the
        // start. Neither may add an id to the disabled set.
        switches.setEnabled(-1, false);
        QCOMPARE(installed.services.settings.record().disabledProviderIDs,
                 QSet<QString>{u"orv.network"_s});
    }

    // What a row says and offers, by permission group and status. Nothing
    // on a Linux desktop's settings changes what the probes read, so no row
    // offers to open them: a refused row, or one only changed by hand, says
    // what the user changes instead.
    void permissionRowContent_data() {
        QTest::addColumn<Permission>("permission");
        QTest::addColumn<PermissionStatus>("status");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        const QString retryHint = u"Retry asks the desktop again; re-check after responding."_s;
        const QString calendarsDenied =
            u"Orv can't read ~/.calendars. Make it readable, then re-check."_s;
        // Needs an entry for every permission in `allPermissions`: the loop below reads it with
        // `at()`, which throws on a missing key.
        const std::map<Permission, QString> deniedHints{
            {Permission::Accessibility, u"Denied by the system. Allow Orv there, then re-check."_s},
            {Permission::FullDiskAccess,
             u"Denied by the system. Allow Orv there, then re-check."_s},
            {Permission::InputMonitoring,
             u"The X server refuses key recording (RECORD). Allow it, then re-check."_s},
            {Permission::ScreenRecording,
             u"Denied by the system. Allow Orv there, then re-check."_s},
            {Permission::Calendars, calendarsDenied},
            {Permission::Reminders, calendarsDenied},
            {Permission::Contacts,
             u"Orv can't read ~/.contacts. Make it readable, then re-check."_s}};
        // Being in this map does two things in the loop below: it supplies the hint and takes the
        // Retry button away. A permission that can be asked for again must stay out of it.
        const std::map<Permission, QString> byHandHints{
            {Permission::Accessibility,
             u"Needs an X11 session with the XTEST extension; re-check after changing it."_s},
            {Permission::FullDiskAccess,
             u"Follows your files' own permissions; re-check after changing them."_s}};
        // Seven permissions with three statuses each give 21 rows, so a new permission is covered
        // as soon as it joins `allPermissions` and the hints above.
        for (const Permission permission : allPermissions) {
            const auto byHand = byHandHints.find(permission);
            const QByteArray name = permissionId(permission).toUtf8();
            QTest::addRow("%s granted", name.constData()) << permission << PermissionStatus::Granted
                                                          << u"Granted"_s << QString() << QString();
            QTest::addRow("%s denied", name.constData())
                << permission << PermissionStatus::Denied << u"Denied"_s << QString()
                << deniedHints.at(permission);
            // Accessibility, found in `byHandHints`, expects "Not set", no button and the XTEST
            // hint; Calendars, not found there, expects "Not set", "Retry" and the retry hint.
            QTest::addRow("%s not determined", name.constData())
                << permission << PermissionStatus::NotDetermined << u"Not set"_s
                << (byHand != byHandHints.end() ? QString() : u"Retry"_s)
                << (byHand != byHandHints.end() ? byHand->second : retryHint);
        }
    }
    void permissionRowContent() {
        QFETCH(Permission, permission);
        QFETCH(PermissionStatus, status);
        QFETCH(QString, badge);
        QFETCH(QString, button);
        QFETCH(QString, hint);
        const PermissionRowContent row = PermissionRowContent::of(permission, status);
        QCOMPARE(row.badge, badge);
        QCOMPARE(row.buttonTitle, button);
        // Ties the button's kind to its title: it is `None` exactly when the title is empty, so no
        // row gets a button without a label or a label without a button.
        QCOMPARE(row.button == PermissionButton::None, button.isEmpty());
        QCOMPARE(row.hint, hint);
    }

    void permissionTitlesSymbolsAndDetails() {
        QStringList titles;
        QStringList symbols;
        for (const Permission permission : allPermissions) {
            // Any status would do for building the row; Granted is used throughout, so titles and
            // symbols are checked for that status only.
            const auto row = PermissionRowContent::of(permission, PermissionStatus::Granted);
            titles << row.title;
            symbols << row.systemImage;
            QVERIFY(!row.detail.isEmpty());
        }
        // Titles were gathered in the order of `allPermissions`, so this fixes that order along
        // with the wording.
        QCOMPARE(titles, (QStringList{u"Sending Keys (XTEST)"_s, u"Your Files"_s,
                                      u"Reading Keys (RECORD)"_s, u"Reading the Screen"_s,
                                      u"Calendars"_s, u"Reminders"_s, u"Contacts"_s}));
        QCOMPARE(symbols, (QStringList{u"accessibility"_s, u"internaldrive"_s, u"keyboard"_s,
                                       u"rectangle.inset.filled.on.rectangle"_s, u"calendar"_s,
                                       u"checklist"_s, u"person.crop.circle"_s}));
        QCOMPARE(PermissionRowContent::of(Permission::Calendars, PermissionStatus::Granted).detail,
                 u"The ~/.calendars folder: today's events, Join Next Meeting."_s);
    }

    // The rows name what is checked on this desktop: no other system's
    // facility, settings or key, whatever the status and in either place.
    void permissionRowsSpeakOfThisDesktop() {
        // Matching is case-sensitive. The word boundary after `.app` keeps a longer word such as
        // ".application" from counting as a hit. Backslashes are doubled so that the pattern, not
        // the C++ literal, receives them.
        static const QRegularExpression foreign(
            u"Full Disk Access|Screen Recording|Input Monitoring|Hyper Key|System Settings|"
            u"Privacy & Security|\\bmacOS\\b|\\.app\\b"_s);
        for (const Permission permission : allPermissions) {
            for (const PermissionStatus status :
                 {PermissionStatus::Granted, PermissionStatus::Denied,
                  PermissionStatus::NotDetermined}) {
                // Both builders are checked because each yields its own row content: seven
                // permissions, three statuses and two places make 42 rows, with four texts read
                // from each.
                for (const PermissionRowContent& row :
                     {PermissionRowContent::of(permission, status),
                      PermissionRowContent::forOnboarding(permission, status)}) {
                    for (const QString& text : {row.title, row.detail, row.hint, row.buttonTitle})
                        QVERIFY2(!foreign.match(text).hasMatch(), qPrintable(text));
                }
            }
        }
    }
};

// The test class is defined in this source file, so the moc output included below has to come
// after it to supply its meta-object code.
ORV_TEST_MAIN(SettingsProviderTest)
#include "tst_SettingsProvider.moc"

#include <QRegularExpression>
