// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up wiring over in-memory desktops: what the launch installs and
// binds, the hot keys' fallback, the settings hooks, the UI-test reset, the
// recording mode, the main menu's shortcuts, the permission re-probe on
// activation and the termination.

#include "../Shell/Panel/FakePanelSurface.h"
#include "Agents/Agent.h"
#include "App/AppDelegate.h"
#include "App/ChatViewerFeature.h"
#include "App/MainMenuShortcuts.h"
#include "BuiltInPlacements.h"
#include "ChatViewer/Window/ChatViewerController.h"
#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/ClipboardMonitor.h"
#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Storage/StoreFolder.h"
#include "EventLoop.h"
#include "FakeAgentTool.h"
#include "LauncherViews/ResultBodyPool.h"
#include "LogCapture.h"
#include "OffscreenWindowNotices.h"
#include "OrvTest.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeBackgroundPixmaps.h"
#include "Platform/fake/FakeCalendarStore.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeContactStore.h"
#include "Platform/fake/FakeCredentialProbe.h"
#include "Platform/fake/FakeDefaultApplications.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/fake/FakeFileIndex.h"
#include "Platform/fake/FakeFileManager.h"
#include "Platform/fake/FakeHotkeyGrabber.h"
#include "Platform/fake/FakeKeyTap.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakeLoginItemService.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeReminderStore.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeScreenGrab.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeSystemControl.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Platform/fake/FakeWifi.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "QmlViewFixture.h"
#include "Settings/Onboarding/OnboardingFlow.h"
#include "Settings/Onboarding/OnboardingWindowController.h"
#include "Settings/SettingsFeature.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Panel/PanelWindow.h"
#include "StoreFiles.h"
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/TextExpansionFeature.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppsFeature.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ShortcutText.h"
#include "Windows/Focus/FocusController.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_UtilitiesPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ClipboardPlugin)
Q_IMPORT_QML_PLUGIN(Orv_WindowsPlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::FakePanelSurface;
using Orv::Testing::LogCapture;
using Orv::Testing::runPostedEvents;

namespace {

constexpr KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space
constexpr KeyCombo focusDefault{3, 0x0C0000};     // Super+Alt+F
constexpr KeyCombo claudeDefault{49, 0x0A0000};   // Alt+Shift+Space
constexpr KeyCombo ctrlAltK{40, 0x180000};
constexpr KeyCombo ctrlAltJ{38, 0x180000};

const QByteArray readyLine = "=== ORV RECORDING READY ===\n";

// What a launch logged, without the line of Orv's agent definition being
// written into the fresh home.
QStringList launchLog(const LogCapture& log) {
    QStringList lines = log.lines();
    lines.removeIf([](const QString& line) { return line.startsWith(u"orv: installed agent "); });
    return lines;
}

// Lets the application index's first refresh end: it runs on worker threads
// and must not outlive the fake clock it waits on.
void awaitIndexRefresh(const AppDelegate& delegate) {
    if (const AppsFeature* apps = delegate.feature<AppsFeature>()) {
        const AppCacheService& cache = apps->cache();
        QTRY_VERIFY(!cache.refreshTask().isValid() || cache.refreshTask().isFinished());
    }
}

// The chat viewer the launch made.
ChatViewerController& chatViewer(const AppDelegate& delegate) {
    return delegate.feature<ChatViewerFeature>()->viewer();
}

// The onboarding window's controller; null while none is shown or kept.
OnboardingWindowController* onboardingController(const AppDelegate& delegate) {
    return delegate.feature<SettingsFeature>()->onboardingController();
}

QString settingsPath() {
    return StoreFolder::filePath(u"settings.json");
}

QJsonObject readSettingsFile() {
    return QJsonDocument::fromJson(Orv::Testing::readFileBytes(settingsPath())).object();
}

bool writeSettingsFile(const QJsonObject& object) {
    return Orv::Testing::writeFileBytes(settingsPath(), QJsonDocument(object).toJson());
}

QJsonObject comboJson(const KeyCombo& combo) {
    return {{QStringLiteral("keyCode"), qint64(combo.keyCode)},
            {QStringLiteral("modifierMask"), qint64(combo.modifierMask)}};
}

// A desktop in memory, with one 1280 × 800 screen and the pointer on it.
struct Desktop {
    Desktop() {
        screens.setScreens(
            {ScreenDescription{1, QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 775)}});
        screens.setPointerLocation(QPointF(600, 400));
    }

    // The delegate's services; the probes it takes over stay reachable here.
    AppPlatform platform() {
        AppIndexSources sources;
        sources.scanFolders = [] { return AppFolderScan{}; };
        sources.scanExports = [](const QSet<QString>&, AppScanCollector&) {};
        return AppPlatform{
            .clock = clock,
            .screens = screens,
            .windows = windows,
            .screenGrab = screenGrab,
            .backgroundPixmaps = backgroundPixmaps,
            .hotkeys = grabber,
            .keyboardLayout = keyboardLayout,
            .clipboard = clipboard,
            .pasteKeystroke = pasteKeystroke,
            .runningApps = runningApps,
            .appWindows = appWindows,
            .launcher = launcher,
            .eventTime = eventTime,
            .systemControl = systemControl,
            .colorScheme = colorScheme,
            .wifi = wifi,
            .fileIndex = fileIndex,
            .fileManager = fileManager,
            .loginItem = loginItem,
            .calendarStore = calendarStore,
            .contactStore = contactStore,
            .defaultApplications = defaultApplications,
            .icons = icons,
            .appSources = sources,
            .claudeLocation = AgentToolLocation::claude(),
            .ownPid = qint64(::getpid()),
            .makePermissionProbe =
                [this] {
                    auto probe = std::make_unique<FakePermissionProbe>();
                    permissionProbe = probe.get();
                    return probe;
                },
            .makeCredentialProbe = [] { return std::make_unique<FakeCredentialProbe>(); },
            .makeReminderStore = [](auto) { return std::make_unique<FakeReminderStore>(); },
            .makeUpdateFramework = [] { return std::make_unique<FakeUpdateFramework>(); },
            .makeKeyTap =
                [this] {
                    auto tap = std::make_unique<FakeKeyTap>();
                    keyTap = tap.get();
                    return tap;
                },
            .writeStandardOutput = [this](const QByteArray& bytes) { standardOutput += bytes; },
        };
    }

    // The panel most tests launch with: a fake window, reachable here.
    LauncherPanelFactory::Maker fakePanel() {
        return [this](SearchModel&, const ContributionRegistry&, QSizeF,
                      const LauncherPanelFactory::EngineSetup& prepareEngine) {
            // The engine the panel's views would load in.
            panelEngine = std::make_unique<QQmlEngine>();
            prepareEngine(*panelEngine);
            auto made = std::make_unique<FakePanelSurface>();
            surface = made.get();
            return made;
        };
    }

    FakeClock clock;
    FakeScreens screens;
    FakeWindowSystem windows;
    FakeScreenGrab screenGrab;
    FakeBackgroundPixmaps backgroundPixmaps;
    FakeHotkeyGrabber grabber;
    FakeKeyboardLayout keyboardLayout = FakeKeyboardLayout::usEnglish();
    FakeLoginItemService loginItem;
    FakeCalendarStore calendarStore;
    FakeContactStore contactStore;
    FakeDefaultApplications defaultApplications;
    FakeClipboard clipboard;
    FakePasteKeystroke pasteKeystroke;
    FakeProcessReader processes;
    FakeRunningApps runningApps{processes, uint(::getuid())};
    FakeAppWindows appWindows{processes, uint(::getuid())};
    FakeApplicationLauncher launcher;
    FakeUserEventTime eventTime;
    FakeSystemControl systemControl;
    FakeColorSchemePreference colorScheme;
    FakeWifi wifi;
    FakeFileIndex fileIndex;
    FakeFileManager fileManager;
    std::shared_ptr<const DesktopIcons> icons = std::make_shared<FakeDesktopIcons>();
    FakePermissionProbe* permissionProbe = nullptr;
    // The key tap the delegate made, for typing in other programs.
    FakeKeyTap* keyTap = nullptr;
    FakePanelSurface* surface = nullptr;
    // Declared after what its palette follows, so it goes first.
    std::unique_ptr<QQmlEngine> panelEngine;
    QByteArray standardOutput;
};

struct Launched {
    // The panel the delegate makes: the tests' fake or the program's own.
    enum class Panel { fake, real };
    // Whether the settings say the first-run onboarding is done (added to a
    // settings file the test wrote), so the launch shows no window.
    enum class Onboarding { done, firstRun };

    explicit Launched(const QStringList& arguments = {}, Panel panel = Panel::fake,
                      Onboarding onboarding = Onboarding::done) {
        if (onboarding == Onboarding::done) {
            QJsonObject settings = readSettingsFile();
            if (!settings.value(u"onboardingCompleted").toBool()) {
                settings.insert(QStringLiteral("onboardingCompleted"), true);
                QVERIFY(writeSettingsFile(settings));
            }
        }
        delegate = std::make_unique<AppDelegate>(
            desktop.platform(), arguments,
            panel == Panel::fake ? desktop.fakePanel() : LauncherPanelFactory::Maker());
        delegate->applicationDidFinishLaunching();
    }
    ~Launched() {
        if (delegate)
            awaitIndexRefresh(*delegate);
        delegate.reset();
        Orv::Testing::finishTurnAndWrites();
    }
    SearchModel& model() const { return delegate->panelController()->searchModel(); }
    std::optional<KeyCombo> bound(QLatin1String owner) const {
        const auto& bindings = delegate->hotkeyManager().bindings();
        const auto found = bindings.find(owner);
        if (found == bindings.end())
            return std::nullopt;
        return found->second.combo;
    }

    Desktop desktop;
    std::unique_ptr<AppDelegate> delegate;
};

// The model of the settings pane `id` the program registered, as a `Model`;
// null when there is none.
template <typename Model>
Model* registeredPaneModel(const AppDelegate& delegate, const QString& id) {
    for (const SettingsPane& pane : delegate.contributions()->settingsPanes()) {
        if (pane.id == id)
            return qobject_cast<Model*>(pane.properties.value(u"model"_s).value<QObject*>());
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(std::optional<Orv::KeyCombo>)
Q_DECLARE_METATYPE(std::optional<Orv::ColorScheme>)

class AppDelegateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>();
        // The agent modes start the `claude` tool: the fake, never one of the
        // machine's.
        m_claude = std::make_unique<Orv::Testing::FakeAgentTool>("ORV_CLAUDE_PATH");
        m_claude->setScript("wait-eof\n");
    }
    void cleanup() {
        // A tool the agent modes started outlives the delegate (Orv leaves
        // its tools to end on their own); the fake keeps its folder until
        // the tool has ended.
        m_claude.reset();
        m_environment.reset();
    }

    // The controls' and the layouts' types take longer to register than the
    // whole hidden panel takes to make, and the prompt editor's text item and
    // the fonts of the editor and the mode's pill more than the rest of the
    // search bar; so the panel the launch makes draws its bare search bar
    // without them: they load with the result list and the mode's parts,
    // which the first show makes. The check is of the whole process, so it
    // runs first and also alone (see CMakeLists.txt).
    void theLaunchedPanelLoadsNoControlsUntilItShows() {
        const auto controlsLoaded = [] {
            return qmlTypeId("QtQuick.Templates", 2, 0, "Label") != -1;
        };
        const auto layoutsLoaded = [] {
            return qmlTypeId("QtQuick.Layouts", 1, 0, "RowLayout") != -1;
        };
        if (controlsLoaded() || layoutsLoaded())
            QSKIP("an earlier case loaded the controls or the layouts; the run of this case alone "
                  "checks it");
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app({}, Launched::Panel::real);
        auto* window = dynamic_cast<PanelWindow*>(&app.delegate->panelController()->window());
        QVERIFY(window);
        const auto made = [window](const QString& name) {
            return !Orv::Testing::findItems(window->rootObject(), name).isEmpty();
        };
        QVERIFY(made(u"orv.searchField"_s));
        // Far more turns than the launch's idle work takes, one item a turn.
        for (int turn = 0; turn < 2 * ResultBodyPool::madeAheadPerRenderer; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!window->isVisible());
        QVERIFY(!controlsLoaded());
        QVERIFY(!layoutsLoaded());
        QVERIFY(!made(u"orv.searchBar.editor"_s));
        QVERIFY(!made(u"orv.modePill"_s));

        QVERIFY(app.desktop.grabber.press(launcherDefault, 1));
        QTRY_VERIFY(window->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(
            !Orv::Testing::findItems(window->rootObject(), u"orv.resultList.scroller"_s).isEmpty(),
            30000);
        QVERIFY(controlsLoaded());
        QTRY_VERIFY(made(u"orv.searchBar.editor"_s) && made(u"orv.modePill"_s));

        // The probe sees a layouts module once one is loaded.
        QQmlComponent layout(window->engine());
        layout.setData("import QtQuick.Layouts\nRowLayout {}", QUrl());
        const std::unique_ptr<QObject> row(layout.create());
        QVERIFY2(row, qPrintable(layout.errorString()));
        QVERIFY(layoutsLoaded());
    }

    void becomingActiveProbesAgainAfterThePanelIsUp() {
        Launched app;
        FakePermissionProbe& probe = *app.desktop.permissionProbe;
        // The launch, hot keys first, waits for none of the probes, nor
        // for the desktop's lock keys (a settings tool runs for them).
        const int atStart = probe.totalProbeCount();
        QCOMPARE(atStart, 0);
        QCOMPARE(app.desktop.systemControl.lockScreenShortcutReads(), 0);
        QCOMPARE(app.desktop.defaultApplications.asked, QStringList());

        // The hot key shows the panel; Orv becomes active because of it.
        app.delegate->noteApplicationState(Qt::ApplicationInactive);
        QVERIFY(app.desktop.grabber.press(launcherDefault, 1));
        app.delegate->noteApplicationState(Qt::ApplicationActive);
        QCOMPARE(probe.totalProbeCount(), atStart);
        QVERIFY(app.desktop.surface->isVisible());
        QTRY_COMPARE(probe.totalProbeCount(), atStart + 7);
        // The calendars are looked at afresh too, and the lock keys read.
        QCOMPARE(app.desktop.calendarStore.resetCount(), 1);
        QCOMPARE(app.desktop.systemControl.lockScreenShortcutReads(), 1);
        // The task application is looked for, once, as none is installed
        // under either of its types.
        QTRY_COMPARE(app.desktop.defaultApplications.asked,
                     (QStringList{u"text/calendar"_s, u"text/x-vtodo"_s}));

        // Staying active probes nothing more.
        app.delegate->noteApplicationState(Qt::ApplicationActive);
        runPostedEvents();
        QTest::qWait(10);
        QCOMPARE(probe.totalProbeCount(), atStart + 7);

        // Inactive, then active again: once more.
        app.delegate->noteApplicationState(Qt::ApplicationInactive);
        app.delegate->noteApplicationState(Qt::ApplicationActive);
        QTRY_COMPARE(probe.totalProbeCount(), atStart + 14);
        QCOMPARE(app.desktop.calendarStore.resetCount(), 2);
        QCOMPARE(app.desktop.systemControl.lockScreenShortcutReads(), 1);
        QCOMPARE(app.desktop.defaultApplications.asked,
                 (QStringList{u"text/calendar"_s, u"text/x-vtodo"_s}));
        // The searches the calendar asked for wait out their providers' delay.
        SearchModel& model = app.delegate->panelController()->searchModel();
        for (int i = 0; i < 20 && model.isSearching(); ++i) {
            app.desktop.clock.advance(std::chrono::milliseconds(100));
            runPostedEvents();
        }
        QVERIFY(!model.isSearching());
    }

    // The program's own composition, offscreen: the hot key shows the panel,
    // whose search field takes the typed text and whose rows show the search.
    void theHotkeyShowsTheRealPanelThatSearches() {
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app({}, Launched::Panel::real);
        PanelSurface& surface = app.delegate->panelController()->window();
        auto* window = dynamic_cast<PanelWindow*>(&surface);
        QVERIFY(window);
        QVERIFY(!surface.isVisible());

        QVERIFY(app.desktop.grabber.press(launcherDefault, 7));
        QTRY_VERIFY(surface.isVisible());
        // The window system was asked to hand it the keyboard with the press's time.
        QCOMPARE(app.desktop.windows.activations(),
                 (QList<FakeWindowSystem::Activation>{{window->winId(), 7}}));
        const QList<QQuickItem*> fields =
            Orv::Testing::findItems(window->rootObject(), u"orv.searchField"_qs);
        QCOMPARE(fields.size(), 1);
        QTRY_VERIFY(fields.first()->hasActiveFocus());

        for (const char character : {'2', '+', '3'})
            QTest::keyClick(window, character);
        QCOMPARE(app.model().query(), u"2+3"_qs);
        // The search waits and publishes on the launch's clock: time moves on
        // until the row is drawn.
        const auto rows = [&] {
            app.desktop.clock.advance(std::chrono::milliseconds(50));
            return Orv::Testing::findItems(window->rootObject(), u"orv.result"_qs);
        };
        QTRY_VERIFY(!rows().isEmpty());
        QStringList titles;
        for (const auto& result : app.model().results())
            titles << result->title();
        QVERIFY2(titles.contains(u"2+3 = 5"_qs), qPrintable(titles.join(u", ")));
    }

    // The launch makes the real panel hidden with the bare search bar only:
    // none of the parts its first frame does not draw (the result list, its
    // footer, the status row) and none of what the list makes ahead for rows
    // (the rail, the default row's bodies); a launch the user never shows
    // pays for none of them. The first show makes them in idle time, and
    // they are the ones the panel still holds after hiding and showing
    // again. The toast waits for the first toast.
    void theRealPanelMakesItsPartsFromItsFirstShow() {
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app({}, Launched::Panel::real);
        auto* window = dynamic_cast<PanelWindow*>(&app.delegate->panelController()->window());
        QVERIFY(window);
        const auto made = [window](const QString& name) {
            const QList<QQuickItem*> items = Orv::Testing::findItems(window->rootObject(), name);
            return QSet<QQuickItem*>(items.cbegin(), items.cend());
        };
        // Far more turns than the launch's idle work takes, one item a turn.
        for (int turn = 0; turn < 2 * ResultBodyPool::madeAheadPerRenderer; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!window->isVisible());
        const QStringList parts{u"orv.resultList.scroller"_s, u"orv.actionFooter"_s,
                                u"orv.statusRow"_s, u"orv.actionRail"_s};
        for (const QString& part : parts)
            QVERIFY2(made(part).isEmpty(), qPrintable(part));
        QCOMPARE(made(u"orv.pooledResult"_s).size(), 0);

        QVERIFY(app.desktop.grabber.press(launcherDefault, 7));
        QTRY_VERIFY(window->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(made(u"orv.pooledResult"_s).size(),
                                  ResultBodyPool::madeAheadPerRenderer, 30000);
        const QSet<QQuickItem*> bodies = made(u"orv.pooledResult"_s);
        QHash<QString, QSet<QQuickItem*>> first;
        for (const QString& part : parts) {
            first.insert(part, made(part));
            QVERIFY2(first.value(part).size() == 1, qPrintable(part));
        }
        QVERIFY(made(u"orv.toast"_s).isEmpty());

        QVERIFY(app.desktop.grabber.press(launcherDefault, 8));
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(app.desktop.grabber.press(launcherDefault, 9));
        QTRY_VERIFY(window->isVisible());
        for (int turn = 0; turn < 2 * ResultBodyPool::madeAheadPerRenderer; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(made(u"orv.pooledResult"_s), bodies);
        for (const QString& part : parts)
            QVERIFY2(made(part) == first.value(part), qPrintable(part));
    }

    // A theme chosen while the real panel is up re-colours what it draws at
    // once: the palette the settings reach is the one its views bind to.
    void aThemeChosenLaterRedrawsTheRealPanel() {
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app({}, Launched::Panel::real);
        auto* window = dynamic_cast<PanelWindow*>(&app.delegate->panelController()->window());
        QVERIFY(window);
        QVERIFY(app.desktop.grabber.press(launcherDefault, 7));
        QTRY_VERIFY(window->isVisible());
        const QQuickItem* panel =
            Orv::Testing::findItems(window->rootObject(), u"orv.panel"_qs).value(0);
        QVERIFY(panel);
        // The mean lightness of the drawn panel, mostly its bare material.
        const auto panelLightness = [&] {
            const qreal ratio = window->effectiveDevicePixelRatio();
            const QRectF area = panel->mapRectToScene(panel->boundingRect());
            const QImage image =
                window->grabWindow()
                    .copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect())
                    .convertToFormat(QImage::Format_ARGB32);
            qint64 sum = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    sum += QColor::fromRgb(image.pixel(x, y)).lightness();
            }
            return image.isNull() ? -1 : int(sum / (qint64(image.width()) * image.height()));
        };
        QTRY_VERIFY(panelLightness() > 180);

        const auto choose = [&](const QString& theme) {
            app.delegate->settingsStore().updateRecord(
                [&](SettingsRecord& record) { record.launcherThemeID = theme; });
        };
        choose(u"dark"_qs);
        QTRY_VERIFY2(panelLightness() < 80, qPrintable(QString::number(panelLightness())));
        choose(u"light"_qs);
        QTRY_VERIFY2(panelLightness() > 180, qPrintable(QString::number(panelLightness())));
    }

    void launchInstallsTheFeaturesInOrderAndShowsNothing() {
        Launched app;
        QStringList providers;
        for (const auto& provider : app.delegate->contributions()->providers())
            providers << provider->id();
        // The snippets install after the panel controller, with what pastes.
        QCOMPARE(providers,
                 (QStringList{u"orv.apps.search"_qs, u"orv.calculator"_qs, u"orv.files"_qs,
                              u"orv.system"_qs, u"orv.processes"_qs, u"orv.windows"_qs,
                              u"orv.focus"_qs, u"orv.windowSwitcher"_qs, u"orv.quicklinks"_qs,
                              u"orv.network"_qs, u"orv.calendar"_qs, u"orv.reminders"_qs,
                              u"orv.contacts"_qs, u"orv.settings"_qs, u"orv.agents"_qs,
                              u"orv.clipboard"_qs, u"orv.snippets"_qs}));
        const CommandRegistry& commands = *app.delegate->commands();
        for (const char* id : {"orv.apps.launchInstalled",
                               "orv.calculator.copyResult",
                               "orv.files.reveal",
                               "orv.system.sleep",
                               "orv.processes.terminate",
                               "orv.windows.leftHalf",
                               "orv.windows.previousDisplay",
                               "orv.focus.currentApp",
                               "orv.focus.setCenterFocusedWindow",
                               "orv.windowSwitcher.activate",
                               "orv.quicklinks.open",
                               "orv.network.toggleWiFi",
                               "orv.calendar.openApp",
                               "orv.reminders.add",
                               "orv.contacts.email",
                               "orv.settings.open",
                               "orv.agent.sendPrompt",
                               "orv.agent.openFile",
                               "orv.agent.openChatViewer",
                               "orv.clipboard.paste",
                               "orv.clipboard.loadMore",
                               "orv.snippets.paste",
                               "orv.snippets.copy"})
            QVERIFY2(commands.command(CommandID(QString::fromLatin1(id))), id);
        for (const char* key :
             {"calculator", "orvFocusGlassControls", "orvCalendarEvent", "orvSettingsEntry",
              "orvSettingsPanel", "agentTimeline", "agentModeEntry", "agentSessionRow"})
            QVERIFY2(app.delegate->contributions()->renderers().contains(QString::fromLatin1(key)),
                     key);
        const AppCacheService& cache = app.delegate->feature<AppsFeature>()->cache();
        QVERIFY(cache.refreshTask().isValid() || cache.lastRefreshAt());

        const LauncherMode settings = app.delegate->feature<SettingsFeature>()->mode();
        QCOMPARE(settings.id, QStringLiteral("orv.settings"));
        QCOMPARE(settings.displayName, QStringLiteral("Settings"));
        QCOMPARE(settings.placeholder, QStringLiteral("Settings"));
        QCOMPARE(settings.ownerProviderID, QStringLiteral("orv.settings"));
        QCOMPARE(settings.icon, ResultIcon::systemSymbol(QStringLiteral("gearshape.fill")));
        QVERIFY(settings.keyBindings.isEmpty());
        QVERIFY(!settings.multilineInput);
        // The settings panel's tabs, each registered by the feature it
        // belongs to; the Snippets and Quicklinks panes work on the shared
        // stores.
        QStringList paneIDs;
        for (const SettingsPane& pane : app.delegate->contributions()->settingsPanes())
            paneIDs << pane.id;
        QCOMPARE(paneIDs, (QStringList{u"general"_s, u"hotkeys"_s, u"extensions"_s, u"commands"_s,
                                       u"quicklinks"_s, u"snippets"_s, u"permissions"_s}));
        app.delegate->feature<TextExpansionFeature>()->quicklinks().add(
            {QUuid::createUuid(), u"GitHub"_s, u"gh"_s, u"https://github.com/search?q={argument}"_s,
             u"link"_s});
        QCOMPARE(
            registeredPaneModel<QuicklinksPaneModel>(*app.delegate, u"quicklinks"_s)->rowCount(),
            1);
        QCOMPARE(registeredPaneModel<SnippetsPaneModel>(*app.delegate, u"snippets"_s)->rowCount(),
                 int(app.delegate->feature<TextExpansionFeature>()->snippets().snippets().size()));

        // Orv's own agent is written, then found.
        QVERIFY(
            QFile::exists(QDir::home().filePath(QStringLiteral(".claude/agents/orv-claude.md"))));
        QStringList agentNames;
        const AgentServices& agents = app.delegate->feature<AgentModeFeature>()->agents();
        for (const Agent& agent : agents.agents)
            agentNames << agent.claudeAgentName;
        QVERIFY(agentNames.contains(QStringLiteral("orv-claude")));
        QVERIFY(agents.sessionIndex);
        // The chat viewer is made; its window is readied, hidden, once an
        // agent mode is entered.
        QVERIFY(!chatViewer(*app.delegate).window());

        // A first run: the three keys are bound in order and nothing is shown.
        QCOMPARE(app.desktop.grabber.registeredCombos(),
                 (QList<KeyCombo>{launcherDefault, focusDefault, claudeDefault}));
        runPostedEvents();
        QVERIFY(!app.desktop.surface->isVisible());
        QVERIFY(app.desktop.standardOutput.isEmpty());
        // (The view itself is prepared in the chat viewer's own tests.)
        QVERIFY(app.desktop.grabber.press(focusDefault, 7));
        QCOMPARE(app.model().currentMode()->id, u"orv.focus"_qs);
        QVERIFY(!chatViewer(*app.delegate).window());
        QVERIFY(app.desktop.grabber.press(claudeDefault, 8));
        QVERIFY(chatViewer(*app.delegate).window());
        QVERIFY(!chatViewer(*app.delegate).window()->isVisible());
        // The mode's entry ends on a later turn, before the launch is torn down.
        runPostedEvents();
    }

    // What Orv shows names the keys and programs of a Linux desktop: no Mac
    // key glyph and no macOS program or facility in a command's title or
    // subtitle, in a row a search finds or its actions, or in a text of a
    // view.
    void theTextsShownNameLinuxKeysAndPrograms() {
        Launched app;
        static const QRegularExpression foreign(
            u"[\u2318\u2325\u21E7\u2303]|[A-Z]\\w*\\.app\\b|\\bFinder\\b|\\bmacOS\\b|"
            u"\\bthe Mac\\b|\\bMac's\\b|event tap|Spotlight|mdfind|NSWorkspace"_s);
        QStringList found;
        const auto check = [&found](const QString& where, const QString& text) {
            if (text.contains(foreign))
                found << where + u": "_s + text;
        };
        for (const std::shared_ptr<Command>& command : app.delegate->commands()->listedCommands()) {
            check(command->id().value, command->title());
            check(command->id().value, command->subtitle().value_or(QString()));
        }
        for (const std::shared_ptr<SearchProvider>& provider :
             app.delegate->contributions()->providers()) {
            for (const QString& typed :
                 {u"lock"_s, u"trash"_s, u"hidden"_s, u"sleep"_s, u"restart"_s, u"documents"_s,
                  u"calendar"_s, u"contacts"_s, u"settings"_s, u"clip"_s}) {
                QCoro::Task<SearchResultList> searching = provider->search(SearchQuery(typed));
                for (const std::shared_ptr<const SearchResult>& row :
                     QCoro::waitFor(std::move(searching))) {
                    check(row->id(), row->title());
                    check(row->id(), row->subtitle().value_or(QString()));
                    check(row->id(), row->primaryActionTitle());
                    for (const ResultAction& action : row->actions()) {
                        check(action.id, action.title);
                        if (action.shortcut)
                            check(action.id,
                                  ShortcutText::label(action.modifiers.toInt(), *action.shortcut));
                    }
                }
            }
        }
        // The views' own texts: every string of every QML file Orv is made of.
        static const QRegularExpression quoted(u"\"([^\"\\n]*)\""_s);
        int views = 0;
        for (QDirIterator it(u":/qt/qml/Orv"_s, {u"*.qml"_s}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile view(it.next());
            QVERIFY(view.open(QIODevice::ReadOnly));
            ++views;
            const QString source = QString::fromUtf8(view.readAll());
            for (const QRegularExpressionMatch& match : quoted.globalMatch(source))
                check(view.fileName(), match.captured(1));
        }
        QVERIFY(views > 0);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    // No Mac key glyph anywhere in Orv's sources, written out or escaped
    // ("\u2318"): a tooltip or log text put together in C++ is caught too.
    void noSourceNamesAMacKeyGlyph() {
        static const QRegularExpression glyph(
            u"[\u2318\u2325\u21E7\u2303]|\\\\u(2318|2325|21[eE]7|2303)"_s);
        QStringList found;
        int files = 0;
        for (QDirIterator it(QStringLiteral(ORV_SOURCE_DIR), {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s},
                             QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile source(it.next());
            QVERIFY(source.open(QIODevice::ReadOnly));
            ++files;
            int lineNumber = 0;
            for (const QString& line : QString::fromUtf8(source.readAll()).split(u'\n')) {
                ++lineNumber;
                if (line.contains(glyph))
                    found << source.fileName() + u':' + QString::number(lineNumber) + u": "_s +
                                 line.trimmed();
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void hotkeysFallBackToTheirDefaults_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("field");
        QTest::addColumn<KeyCombo>("configured");
        QTest::addColumn<QList<KeyCombo>>("heldElsewhere");
        QTest::addColumn<std::optional<KeyCombo>>("expectedBinding");
        QTest::addColumn<QStringList>("expectedLog");

        const QString launcher = QStringLiteral("orv.launcher.toggle");
        const QString focus = QStringLiteral("orv.focus.toggle");
        const QString claude = QStringLiteral("orv.claude.open");
        const QString held = QStringLiteral("another program holds ");
        using Combos = QList<KeyCombo>;
        using Opt = std::optional<KeyCombo>;

        QTest::newRow("launcher: configured combination free")
            << launcher << "launcherHotkey" << ctrlAltK << Combos{} << Opt(ctrlAltK)
            << QStringList{};
        QTest::newRow("launcher: configured combination held")
            << launcher << "launcherHotkey" << ctrlAltK << Combos{ctrlAltK} << Opt(launcherDefault)
            << QStringList{u"orv: launcher hotkey registration failed: "_qs + held +
                           u"Ctrl+Alt+K"_qs};
        QTest::newRow("launcher: the default held")
            << launcher << "launcherHotkey" << launcherDefault << Combos{launcherDefault} << Opt()
            << QStringList{u"orv: launcher hotkey registration failed: "_qs + held +
                           u"Ctrl+Shift+Space"_qs};
        QTest::newRow("launcher: configured and default held")
            << launcher << "launcherHotkey" << ctrlAltK << Combos{ctrlAltK, launcherDefault}
            << Opt()
            << QStringList{u"orv: launcher hotkey registration failed: "_qs + held +
                           u"Ctrl+Alt+K"_qs};
        QTest::newRow("focus: configured combination held")
            << focus << "focusHotkey" << ctrlAltK << Combos{ctrlAltK} << Opt(focusDefault)
            << QStringList{u"orv: focus hotkey registration failed: "_qs + held + u"Ctrl+Alt+K"_qs};
        QTest::newRow("claude: configured combination held")
            << claude << "claudeHotkey" << ctrlAltK << Combos{ctrlAltK} << Opt(claudeDefault)
            << QStringList{u"orv: claude hotkey registration failed: "_qs + held +
                           u"Ctrl+Alt+K"_qs};
        // Two owners asking for one combination: the later one is refused.
        QTest::newRow("claude: the launcher's combination")
            << claude << "claudeHotkey" << launcherDefault << Combos{} << Opt(claudeDefault)
            << QStringList{u"orv: claude hotkey registration failed: Orv already uses "_qs
                           u"Ctrl+Shift+Space for orv.launcher.toggle"_qs};
    }
    void hotkeysFallBackToTheirDefaults() {
        QFETCH(QString, owner);
        QFETCH(QString, field);
        QFETCH(KeyCombo, configured);
        QFETCH(QList<KeyCombo>, heldElsewhere);
        QFETCH(std::optional<KeyCombo>, expectedBinding);
        QFETCH(QStringList, expectedLog);
        // Refused or not, the launch says when its hot keys are in place.
        expectedLog.append(AppDelegate::hotkeysReadyLine);

        const QJsonObject stored{{field, comboJson(configured)},
                                 {QStringLiteral("onboardingCompleted"), true}};
        QVERIFY(writeSettingsFile(stored));
        const QByteArray before = Orv::Testing::readFileBytes(settingsPath());

        LogCapture log;
        Desktop desktop;
        for (const KeyCombo& combo : heldElsewhere)
            desktop.grabber.holdElsewhere(combo);
        AppDelegate delegate(desktop.platform(), {}, desktop.fakePanel());
        delegate.applicationDidFinishLaunching();

        QCOMPARE(launchLog(log), expectedLog);
        const auto& bindings = delegate.hotkeyManager().bindings();
        const auto found = bindings.find(owner);
        const std::optional<KeyCombo> bound =
            found == bindings.end() ? std::nullopt : std::optional(found->second.combo);
        QCOMPARE(bound, expectedBinding);
        // Only the live binding falls back: the settings keep the choice.
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(Orv::Testing::readFileBytes(settingsPath()), before);
        awaitIndexRefresh(delegate);
    }

    // The program's launch in two steps: the first binds the keys, records
    // copies and says so, and makes nothing else; the rest comes on the
    // event loop's turn, or at once for a key pressed before it. Either way
    // the launch happens once.
    void theKeysAreBoundBeforeTheRestOfTheLaunch_data() {
        QTest::addColumn<int>("firstPress");
        QTest::newRow("the launcher key before the rest") << 0;
        QTest::newRow("the focus key before the rest") << 1;
        QTest::newRow("the Claude key before the rest") << 2;
        QTest::newRow("the rest, then the launcher key") << -1;
    }
    void theKeysAreBoundBeforeTheRestOfTheLaunch() {
        QFETCH(int, firstPress);
        QVERIFY(writeSettingsFile({{QStringLiteral("onboardingCompleted"), true}}));
        LogCapture log;
        Desktop desktop;
        AppDelegate delegate(desktop.platform(), {}, desktop.fakePanel());
        delegate.applicationWillFinishLaunching();

        QCOMPARE(desktop.grabber.registeredCombos(),
                 (QList<KeyCombo>{launcherDefault, focusDefault, claudeDefault}));
        QCOMPARE(launchLog(log), QStringList{AppDelegate::hotkeysReadyLine});
        QVERIFY(!delegate.panelController());
        QVERIFY(!delegate.contributions());
        QVERIFY(!delegate.feature<AppsFeature>());
        QVERIFY(!desktop.panelEngine);
        // Copies are recorded from the first step on.
        ClipboardStore& store = delegate.clipboardStore();
        QTRY_VERIFY(!store.isLoading());
        desktop.clipboard.setText(u"copied early"_qs);
        desktop.clock.advance(ClipboardMonitor::changeCheckDelay);
        QTRY_COMPARE(store.entries().size(), 1);
        QCOMPARE(store.entries().first().text, std::optional(u"copied early"_qs));

        if (firstPress < 0) {
            delegate.applicationDidFinishLaunching();
            QVERIFY(delegate.panelController());
            QVERIFY(!desktop.surface->isVisible());
        }
        QList<quint32> activations{42};
        if (firstPress == 1) {
            // No application is worked in: the launch is made and the panel
            // shows the Focus mode; the launcher key hides it.
            QVERIFY(desktop.grabber.press(focusDefault, 41));
            QVERIFY(delegate.feature<FocusModeFeature>());
            QVERIFY(desktop.surface->isVisible());
            QCOMPARE(delegate.panelController()->searchModel().currentMode()->id, u"orv.focus"_qs);
            QVERIFY(desktop.grabber.press(launcherDefault, 41));
            QVERIFY(!desktop.surface->isVisible());
            activations.prepend(41);
        }
        if (firstPress == 2) {
            // The panel opens in the Claude mode; the launcher key hides it.
            QVERIFY(desktop.grabber.press(claudeDefault, 41));
            QVERIFY(delegate.panelController());
            QVERIFY(desktop.surface->isVisible());
            QCOMPARE(delegate.panelController()->searchModel().currentMode()->id,
                     u"orv.agent.orv-claude"_qs);
            QVERIFY(desktop.grabber.press(launcherDefault, 41));
            QVERIFY(!desktop.surface->isVisible());
            activations.prepend(41);
        }
        QVERIFY(desktop.grabber.press(launcherDefault, 42));
        QVERIFY(desktop.surface->isVisible());
        QCOMPARE(desktop.surface->activations, activations);

        // The program's queued second step, and a first step again, find the
        // launch done: the same panel, each provider and key once.
        const PanelController* panel = delegate.panelController();
        const qsizetype providers = delegate.contributions()->providers().size();
        delegate.applicationDidFinishLaunching();
        delegate.applicationWillFinishLaunching();
        QCOMPARE(delegate.panelController(), panel);
        QCOMPARE(delegate.contributions()->providers().size(), providers);
        QCOMPARE(desktop.grabber.registeredCombos().size(), 3);
        QCOMPARE(launchLog(log), QStringList{AppDelegate::hotkeysReadyLine});
        QVERIFY(desktop.surface->isVisible());
        awaitIndexRefresh(delegate);
    }

    void hotkeysRunTheirActions() {
        Launched app;
        // No application is worked in, so the focus key has nothing to
        // focus: the panel opens in the Focus mode instead.
        QVERIFY(app.desktop.grabber.press(focusDefault, 5));
        QVERIFY(app.desktop.surface->isVisible());
        QCOMPARE(app.desktop.surface->activations, QList<quint32>{5});
        QCOMPARE(app.model().currentMode()->id, u"orv.focus"_qs);
        QVERIFY(!app.delegate->settingsStore().record().focus.enabled);
        QVERIFY(app.desktop.grabber.press(launcherDefault, 41));
        QVERIFY(!app.desktop.surface->isVisible());

        QVERIFY(app.desktop.grabber.press(launcherDefault, 42));
        QVERIFY(app.desktop.surface->isVisible());
        QCOMPARE(app.desktop.surface->activations, (QList<quint32>{5, 42}));
        QVERIFY(app.desktop.grabber.press(launcherDefault, 43));
        QVERIFY(!app.desktop.surface->isVisible());
    }

    // The focus key enters focus mode for the application worked in, which
    // is activated, and leaves it on the next press.
    // A window brought forward from the launcher keeps the keyboard: the
    // panel hiding after the command is told not to hand it back.
    void aWindowBroughtForwardIsLeftTheKeyboard() {
        Launched app;
        const ProcessIdentity editor{4242, 7};
        app.desktop.processes.set(editor.pid, {editor.startTime, uint(::getuid()), {}});
        AppWindow window;
        window.id = 71;
        window.pid = editor.pid;
        window.frame = QRectF(100, 100, 600, 400);
        app.desktop.appWindows.setWindows({window});
        QVERIFY(app.desktop.grabber.press(launcherDefault, 1));
        QCOMPARE(app.desktop.surface->keyboardsLeft, 0);
        QVERIFY(app.desktop.appWindows.raise(71, editor, 0));
        QCOMPARE(app.desktop.surface->keyboardsLeft, 1);
    }

    void theFocusHotkeyTurnsFocusModeOnAndOff() {
        // Left, the mode parks its next overlay, whose mask the offscreen
        // platform cannot set.
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app;
        RunningApp editor;
        editor.pid = 4242;
        editor.startTime = 7;
        editor.uid = uint(::getuid());
        editor.name = QStringLiteral("Editor");
        editor.desktopID = QStringLiteral("org.example.Editor");
        editor.windows = {71};
        app.desktop.processes.set(editor.pid, {editor.startTime, editor.uid, {}});
        app.desktop.runningApps.setRunningApps({editor});
        AppWindow window;
        window.id = 71;
        window.pid = editor.pid;
        window.frame = QRectF(100, 100, 600, 400);
        app.desktop.appWindows.setWindows({window});
        app.desktop.appWindows.setFrontmostApp(editor);

        QVERIFY(app.desktop.grabber.press(focusDefault, 5));
        const SettingsStore& settings = app.delegate->settingsStore();
        QVERIFY(settings.record().focus.enabled);
        QCOMPARE(settings.record().focus.targetProcessIdentifier, std::optional<qint32>(4242));
        QCOMPARE(settings.record().focus.targetBundleIdentifier, std::optional(editor.desktopID));
        QCOMPARE(app.desktop.runningApps.activations(), QList<QList<quint32>>{{71}});
        const FocusController& focus = app.delegate->feature<FocusModeFeature>()->controller();
        QVERIFY(focus.isRefreshTimerRunning());

        QVERIFY(app.desktop.grabber.press(focusDefault, 6));
        QVERIFY(!settings.record().focus.enabled);
        QCOMPARE(settings.record().focus.targetProcessIdentifier, std::nullopt);
        QVERIFY(!focus.isRefreshTimerRunning());
    }

    // A mode left on comes back at launch for its stored target: the timer
    // runs, and nothing is written, activated or moved.
    void aFocusModeLeftOnResumesAtLaunch() {
        const QJsonObject focus{
            {QStringLiteral("enabled"), true},
            {QStringLiteral("centerFocusedWindow"), true},
            {QStringLiteral("targetBundleIdentifier"), QStringLiteral("org.example.Editor")},
            {QStringLiteral("targetProcessIdentifier"), 4242}};
        QVERIFY(writeSettingsFile(
            {{QStringLiteral("onboardingCompleted"), true}, {QStringLiteral("focus"), focus}}));
        const QByteArray before = Orv::Testing::readFileBytes(settingsPath());
        Launched app;
        QVERIFY(app.delegate->feature<FocusModeFeature>()->controller().isRefreshTimerRunning());
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(Orv::Testing::readFileBytes(settingsPath()), before);
        QVERIFY(app.desktop.runningApps.activations().isEmpty());
        QVERIFY(app.desktop.appWindows.frameRequests().isEmpty());
    }

    void comboHooksRebindWithoutFallback_data() {
        QTest::addColumn<int>("hook");
        QTest::addColumn<KeyCombo>("combo");
        QTest::addColumn<QList<KeyCombo>>("heldElsewhere");
        QTest::addColumn<QString>("error");
        QTest::addColumn<std::optional<KeyCombo>>("expectedBinding");

        using Combos = QList<KeyCombo>;
        using Opt = std::optional<KeyCombo>;
        QTest::newRow("launcher, free") << 0 << ctrlAltK << Combos{} << QString() << Opt(ctrlAltK);
        QTest::newRow("focus, free") << 1 << ctrlAltJ << Combos{} << QString() << Opt(ctrlAltJ);
        QTest::newRow("claude, free") << 2 << ctrlAltJ << Combos{} << QString() << Opt(ctrlAltJ);
        // A refusal keeps the binding the owner had.
        QTest::newRow("launcher, held elsewhere")
            << 0 << ctrlAltK << Combos{ctrlAltK}
            << QStringLiteral("registrationFailed(registerFailed(10))") << Opt(launcherDefault);
        QTest::newRow("claude, the launcher's")
            << 2 << launcherDefault << Combos{}
            << QStringLiteral("alreadyBound(keyCode: 49, modifierMask: 1179648, ownerID: "
                              "orv.launcher.toggle)")
            << Opt(claudeDefault);
    }
    void comboHooksRebindWithoutFallback() {
        QFETCH(int, hook);
        QFETCH(KeyCombo, combo);
        QFETCH(QList<KeyCombo>, heldElsewhere);
        QFETCH(QString, error);
        QFETCH(std::optional<KeyCombo>, expectedBinding);

        Launched app;
        for (const KeyCombo& held : heldElsewhere)
            app.desktop.grabber.holdElsewhere(held);
        const QLatin1String owners[] = {AppDelegate::launcherHotkeyOwner,
                                        AppDelegate::focusHotkeyOwner,
                                        AppDelegate::claudeHotkeyOwner};
        Orv::Testing::finishTurnAndWrites();
        const QByteArray before = Orv::Testing::readFileBytes(settingsPath());

        LogCapture log;
        std::optional<HotkeyManager::HotkeyManagerError> result;
        switch (hook) {
        case 0:
            result = app.delegate->settingsCallbacks().onLauncherComboChange(combo);
            break;
        case 1:
            result = app.delegate->settingsCallbacks().onFocusComboChange(combo);
            break;
        default:
            result = app.delegate->settingsCallbacks().onClaudeComboChange(combo);
            break;
        }
        QCOMPARE(result ? HotkeyManager::debugText(*result) : QString(), error);
        QCOMPARE(app.bound(owners[hook]), expectedBinding);
        QVERIFY(log.lines().isEmpty());
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(Orv::Testing::readFileBytes(settingsPath()), before);

        if (hook == 0 && !result) {
            // The new key runs the launcher action.
            QVERIFY(app.desktop.grabber.press(combo));
            QVERIFY(app.desktop.surface->isVisible());
        }
    }

    void uiTestOptionsResetTheSettings_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("resets");
        QTest::newRow("no option") << QStringList{} << false;
        QTest::newRow("reset") << QStringList{u"--uitest-reset-state"_qs} << true;
        QTest::newRow("recording") << QStringList{u"--uitest-recording-mode"_qs} << true;
        QTest::newRow("both") << QStringList{u"--uitest-recording-mode"_qs,
                                             u"--uitest-reset-state"_qs}
                              << true;
        // Options count only as whole, exactly spelt arguments.
        QTest::newRow("misspelt") << QStringList{u"--uitest-reset-State"_qs,
                                                 u"--uitest-reset-state=1"_qs}
                                  << false;
    }
    void uiTestOptionsResetTheSettings() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, resets);

        const QJsonObject focus{
            {QStringLiteral("enabled"), true},
            {QStringLiteral("targetBundleIdentifier"), u"org.example.Editor"_qs},
            {QStringLiteral("targetProcessIdentifier"), 4242},
            {QStringLiteral("targetName"), u"Editor"_qs},
            {QStringLiteral("dimOpacity"), 0.5},
            {QStringLiteral("blurOpacity"), 0.5},
            {QStringLiteral("washOpacity"), 0.5},
            {QStringLiteral("grainOpacity"), 0.5},
            {QStringLiteral("padding"), 12},
            {QStringLiteral("cornerRadius"), 2},
            {QStringLiteral("centerFocusedWindow"), true},
            {QStringLiteral("restoreWindowFrameOnExit"), false},
            {QStringLiteral("visualDefaultsRevision"), 1},
            {QStringLiteral("captureMode"), u"live"_qs}};
        const QJsonObject user{
            {QStringLiteral("onboardingCompleted"), false},
            {QStringLiteral("launcherHotkey"), comboJson(ctrlAltK)},
            {QStringLiteral("claudeHotkey"), comboJson(ctrlAltJ)},
            {QStringLiteral("focusHotkey"), comboJson(KeyCombo{3, 0x100000})},
            {QStringLiteral("snippetExpansionEnabled"), true},
            {QStringLiteral("launcherPanelPositions"),
             QJsonObject{{u"display-1"_qs, QJsonObject{{u"x"_qs, 10}, {u"y"_qs, 20}}}}},
            {QStringLiteral("completedPlaceholderHintIDs"), QJsonArray{u"settings"_qs}},
            {QStringLiteral("launchAtLoginPrompted"), false},
            {QStringLiteral("focus"), focus},
            {QStringLiteral("disabledProviderIDs"), QJsonArray{u"orv.network"_qs}},
            {QStringLiteral("launcherThemeID"), u"nord"_qs}};
        QVERIFY(writeSettingsFile(user));
        const QByteArray before = Orv::Testing::readFileBytes(settingsPath());

        {
            // Without a reset the user's settings show the onboarding.
            Orv::Testing::OffscreenWindowNotices notices;
            Launched app(arguments, Launched::Panel::fake, Launched::Onboarding::firstRun);
            Orv::Testing::finishTurnAndWrites();
            if (!resets) {
                QCOMPARE(Orv::Testing::readFileBytes(settingsPath()), before);
                QCOMPARE(app.bound(AppDelegate::launcherHotkeyOwner), std::optional(ctrlAltK));
                return;
            }
            // The hot keys are bound from the reset settings.
            QCOMPARE(app.bound(AppDelegate::launcherHotkeyOwner), std::optional(launcherDefault));
        }
        const QJsonObject written = readSettingsFile();
        QCOMPARE(written.value(u"onboardingCompleted"_qs), QJsonValue(true));
        QCOMPARE(written.value(u"launcherHotkey"_qs).toObject(), comboJson(KeyCombo{49, 0x120000}));
        QCOMPARE(written.value(u"claudeHotkey"_qs).toObject(), comboJson(KeyCombo{49, 0x0A0000}));
        QCOMPARE(written.value(u"focusHotkey"_qs).toObject(), comboJson(KeyCombo{3, 0x0C0000}));
        QCOMPARE(written.value(u"snippetExpansionEnabled"_qs), QJsonValue(false));
        QCOMPARE(written.value(u"launcherPanelPositions"_qs).toObject(), QJsonObject());
        QCOMPARE(written.value(u"completedPlaceholderHintIDs"_qs).toArray(), QJsonArray());
        QCOMPARE(written.value(u"launchAtLoginPrompted"_qs), QJsonValue(true));
        const QJsonObject writtenFocus = written.value(u"focus"_qs).toObject();
        QCOMPARE(writtenFocus.value(u"enabled"_qs), QJsonValue(false));
        for (const char* absent :
             {"targetBundleIdentifier", "targetProcessIdentifier", "targetName"})
            QVERIFY2(writtenFocus.value(QLatin1String(absent)).isUndefined() ||
                         writtenFocus.value(QLatin1String(absent)).isNull(),
                     absent);
        QCOMPARE(writtenFocus.value(u"dimOpacity"_qs).toDouble(), 0.18);
        QCOMPARE(writtenFocus.value(u"blurOpacity"_qs).toDouble(), 0.85);
        QCOMPARE(writtenFocus.value(u"washOpacity"_qs).toDouble(), 0.16);
        QCOMPARE(writtenFocus.value(u"grainOpacity"_qs).toDouble(), 0.12);
        QCOMPARE(writtenFocus.value(u"padding"_qs).toDouble(), 0.0);
        QCOMPARE(writtenFocus.value(u"cornerRadius"_qs).toDouble(), 8.0);
        QCOMPARE(writtenFocus.value(u"centerFocusedWindow"_qs), QJsonValue(false));
        QCOMPARE(writtenFocus.value(u"restoreWindowFrameOnExit"_qs), QJsonValue(true));
        QCOMPARE(writtenFocus.value(u"visualDefaultsRevision"_qs).toInt(), 3);
        QCOMPARE(writtenFocus.value(u"captureMode"_qs), QJsonValue(u"snapshot"_qs));
        // Left as they were.
        QCOMPARE(written.value(u"disabledProviderIDs"_qs).toArray(), QJsonArray{u"orv.network"_qs});
        QCOMPARE(written.value(u"launcherThemeID"_qs), QJsonValue(u"nord"_qs));
    }

    void resetOfTestSettingsWritesNothing() {
        { Launched first({QStringLiteral("--uitest-reset-state")}); }
        // The file as the first reset left it, marked so a rewrite shows.
        QByteArray marked = Orv::Testing::readFileBytes(settingsPath());
        QVERIFY(!marked.isEmpty());
        marked.append("\n\n");
        QVERIFY(Orv::Testing::writeFileBytes(settingsPath(), marked));

        Launched second({QStringLiteral("--uitest-reset-state")});
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(Orv::Testing::readFileBytes(settingsPath()), marked);
    }

    // The Claude key shows the panel in the mode of Orv's own agent, whose
    // tool starts on a new conversation; when the user's definition file
    // names another agent, in the Agents list.
    void theClaudeHotkeyOpensTheClaudeMode_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<QString>("mode");
        QTest::newRow("Orv's agent") << QByteArray() << u"orv.agent.orv-claude"_qs;
        QTest::newRow("renamed by the user")
            << QByteArray("---\nname: helper\n---\n") << u"orv.agents.list"_qs;
    }
    void theClaudeHotkeyOpensTheClaudeMode() {
        QFETCH(QByteArray, definition);
        QFETCH(QString, mode);
        if (!definition.isEmpty()) {
            const QString folder = QDir::homePath() + u"/.claude/agents"_qs;
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(Orv::Testing::writeFileBytes(folder + u"/orv-claude.md"_qs, definition));
        }
        Launched app;
        QVERIFY(app.desktop.grabber.press(claudeDefault, 6));
        QVERIFY(app.desktop.surface->isVisible());
        QCOMPARE(app.desktop.surface->activations, QList<quint32>{6});
        QVERIFY(app.model().currentMode());
        QCOMPARE(app.model().currentMode()->id, mode);
        if (definition.isEmpty()) {
            QTRY_VERIFY(m_claude->hasRun(1));
            QVERIFY(m_claude->arguments(1).contains(u"--session-id"_qs));
        }
    }

    void recordingModePresentsThenAnnounces_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ready");
        // The mode shown; none for the root.
        QTest::addColumn<QString>("mode");
        QTest::newRow("recording")
            << QStringList{u"--uitest-recording-mode"_qs} << true << QString();
        QTest::newRow("recording with a panel size")
            << QStringList{u"--uitest-recording-mode"_qs, u"--uitest-panel-size"_qs, u"800x600"_qs}
            << true << QString();
        QTest::newRow("claude mode")
            << QStringList{u"--uitest-recording-mode"_qs, u"--uitest-open-claude"_qs} << true
            << u"orv.agent.orv-claude"_qs;
        QTest::newRow("agents list")
            << QStringList{u"--uitest-recording-mode"_qs, u"--uitest-open-agents"_qs} << true
            << u"orv.agents.list"_qs;
        QTest::newRow("both agent views: Claude wins")
            << QStringList{u"--uitest-recording-mode"_qs, u"--uitest-open-agents"_qs,
                           u"--uitest-open-claude"_qs}
            << true << u"orv.agent.orv-claude"_qs;
        QTest::newRow("reset alone")
            << QStringList{u"--uitest-reset-state"_qs} << false << QString();
    }
    void recordingModePresentsThenAnnounces() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ready);
        QFETCH(QString, mode);
        const bool recording = arguments.contains(QStringLiteral("--uitest-recording-mode"));

        LogCapture log;
        Launched app(arguments);
        // Nothing until the launch has returned to the event loop.
        QVERIFY(!app.desktop.surface->isVisible());
        QVERIFY(app.desktop.standardOutput.isEmpty());
        app.model().setQuery(QStringLiteral("left over"));
        runPostedEvents();

        QCOMPARE(app.desktop.standardOutput, ready ? readyLine : QByteArray());
        QCOMPARE(app.desktop.surface->isVisible(), ready);
        if (ready) {
            // Fresh; the launcher at the default place, a mode where the
            // panel is (at start, the corner of the screen).
            QCOMPARE(app.model().query(), QString());
            QCOMPARE(app.model().currentMode() ? app.model().currentMode()->id : QString(), mode);
            if (mode.isEmpty())
                QCOMPARE(app.desktop.surface->frame(),
                         app.delegate->panelController()->defaultPanelFrame());
        }
        QStringList expectedLog{AppDelegate::hotkeysReadyLine};
        if (recording && !ready)
            expectedLog.append(u"orv: recording target unavailable"_qs);
        QCOMPARE(launchLog(log), expectedLog);
        runPostedEvents();
        QCOMPARE(app.desktop.standardOutput, ready ? readyLine : QByteArray());
    }

    // The presentation waits for a later turn; a delegate gone by then
    // shows and writes nothing.
    void recordingPresentationDoesNothingOnceTheDelegateIsGone() {
        LogCapture log;
        Launched app({QStringLiteral("--uitest-recording-mode")});
        app.delegate.reset();
        // The index's first refresh, left to its workers, finds it gone too.
        QThreadPool::globalInstance()->waitForDone();
        runPostedEvents();
        QVERIFY(app.desktop.standardOutput.isEmpty());
        QCOMPARE(launchLog(log), QStringList{AppDelegate::hotkeysReadyLine});
    }

    void settingsShortcutShowsTheSettingsMode() {
        Launched app;
        QWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        app.desktop.eventTime.time = 77;

        QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
        QVERIFY(app.desktop.surface->isVisible());
        QCOMPARE(app.desktop.surface->activations, QList<quint32>{77});
        QVERIFY(app.model().currentMode());
        QCOMPARE(app.model().currentMode()->id, QStringLiteral("orv.settings"));
    }

    void mainMenuShortcuts_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("settings");
        QTest::addColumn<int>("quits");
        QTest::newRow("Ctrl+,") << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << 1 << 0;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0
                                << 1;
        QTest::newRow("Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers() << 0 << 0;
        QTest::newRow("Ctrl+Shift+Q")
            << int(Qt::Key_Q) << (Qt::ControlModifier | Qt::ShiftModifier) << 0 << 0;
        QTest::newRow("Alt+,") << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::AltModifier) << 0
                               << 0;
        QTest::newRow("Super+Q") << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::MetaModifier) << 0
                                 << 0;
    }
    void mainMenuShortcuts() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, settings);
        QFETCH(int, quits);
        int settingsShown = 0;
        int quitCalls = 0;
        MainMenuShortcuts shortcuts([&] { ++settingsShown; }, [&] { ++quitCalls; });
        QWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::keyClick(&window, Qt::Key(key), modifiers);
        QCOMPARE(settingsShown, settings);
        QCOMPARE(quitCalls, quits);
    }

    void panelPaletteStartsOnTheStoredThemeAndTheDesktopScheme_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<std::optional<ColorScheme>>("desktopScheme");
        QTest::addColumn<QString>("expectedTheme");
        QTest::addColumn<bool>("dark");
        using Scheme = std::optional<ColorScheme>;
        QTest::newRow("dark-forcing theme, no desktop preference")
            << u"forest"_qs << Scheme() << u"forest"_qs << true;
        QTest::newRow("light-forcing theme on a dark desktop")
            << u"sand"_qs << Scheme(ColorScheme::Dark) << u"sand"_qs << false;
        QTest::newRow("system theme on a dark desktop")
            << u"system"_qs << Scheme(ColorScheme::Dark) << u"system"_qs << true;
        // The palette draws an unknown id as the "System" theme.
        QTest::newRow("unknown theme on a dark desktop")
            << u"gone"_qs << Scheme(ColorScheme::Dark) << u"gone"_qs << true;
    }
    void panelPaletteStartsOnTheStoredThemeAndTheDesktopScheme() {
        QFETCH(QString, theme);
        QFETCH(std::optional<ColorScheme>, desktopScheme);
        QFETCH(QString, expectedTheme);
        QFETCH(bool, dark);
        QVERIFY(writeSettingsFile({{QStringLiteral("launcherThemeID"), theme},
                                   {QStringLiteral("onboardingCompleted"), true}}));

        Desktop desktop;
        desktop.colorScheme.setPreferredColorScheme(desktopScheme);
        AppDelegate delegate(desktop.platform(), {}, desktop.fakePanel());
        delegate.applicationDidFinishLaunching();
        QVERIFY(desktop.panelEngine);
        const LauncherPalette& palette = *LauncherPalette::of(*desktop.panelEngine);
        QCOMPARE(palette.themeID(), expectedTheme);
        QCOMPARE(palette.isDark(), dark);
        awaitIndexRefresh(delegate);
    }

    void panelPaletteFollowsThemeAndDesktopChanges() {
        QVERIFY(writeSettingsFile({{QStringLiteral("launcherThemeID"), u"system"_qs},
                                   {QStringLiteral("onboardingCompleted"), true}}));
        Launched app;
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Light);
        QVERIFY(app.desktop.panelEngine);
        const LauncherPalette& palette = *LauncherPalette::of(*app.desktop.panelEngine);
        QVERIFY(!palette.isDark());
        const auto pickTheme = [&app](const QString& id) {
            app.delegate->settingsStore().updateRecord(
                [&id](SettingsRecord& record) { record.launcherThemeID = id; });
        };

        // The desktop turns dark and light again.
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Dark);
        QVERIFY(palette.isDark());
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Light);
        QVERIFY(!palette.isDark());

        // A theme forcing dark over the light desktop, with its wash.
        pickTheme(u"midnight"_qs);
        QCOMPARE(palette.themeID(), u"midnight"_qs);
        QVERIFY(palette.isDark());
        QVERIFY(palette.wash().alpha() > 0);
        // The desktop no longer decides while it is in force.
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Dark);
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Light);
        QVERIFY(palette.isDark());

        // Other settings leave the theme alone.
        app.delegate->settingsStore().updateRecord(
            [](SettingsRecord& record) { record.snippetExpansionEnabled = true; });
        QCOMPARE(palette.themeID(), u"midnight"_qs);

        // Back to "System": the desktop decides again.
        pickTheme(u"system"_qs);
        QVERIFY(!palette.isDark());
        QCOMPARE(palette.wash().alpha(), 0);
        app.desktop.colorScheme.setPreferredColorScheme(ColorScheme::Dark);
        QVERIFY(palette.isDark());
    }

    void terminationReleasesTheKeysThenFlushesTheStores() {
        Launched app;
        QVERIFY(!app.desktop.grabber.registeredCombos().isEmpty());
        app.delegate->settingsStore().updateRecord(
            [](SettingsRecord& record) { record.launcherThemeID = QStringLiteral("solarized"); });
        // No turn ends before the termination: the write is still queued.
        app.delegate->applicationWillTerminate();
        QVERIFY(app.desktop.grabber.registeredCombos().isEmpty());
        QCOMPARE(readSettingsFile().value(u"launcherThemeID"_qs), QJsonValue(u"solarized"_qs));
        QVERIFY(!app.desktop.grabber.press(launcherDefault));
    }

    void theClipboardHistoryIsOpenedAtStartAndKeptAtTermination() {
        const ClipboardEntry stored{QUuid::createUuid(),
                                    ClipboardEntry::Kind::Text,
                                    u"stored"_qs,
                                    std::nullopt,
                                    QDateTime(QDate(2025, 6, 1), QTime(8, 0), Qt::UTC),
                                    true};
        const QString path = StoreFolder::filePath(u"clipboard.json");
        QVERIFY(Orv::Testing::writeFileBytes(
            path, *ClipboardHistoryCodec::write({stored}, Json::Format::Pretty)));
        Launched app;
        ClipboardStore& clipboard = app.delegate->clipboardStore();
        QTRY_VERIFY(!clipboard.isLoading());
        QVERIFY(clipboard.entries() == QList<ClipboardEntry>{stored});

        ClipboardEntry copied = stored;
        copied.id = QUuid::createUuid();
        copied.text = u"copied"_qs;
        copied.pinned = false;
        clipboard.add(copied);
        app.delegate->applicationWillTerminate();
        const auto written = ClipboardHistoryCodec::decode(
            *Json::parse(Orv::Testing::readFileBytes(clipboard.filePath())));
        QVERIFY(written);
        QVERIFY(*written == (QList<ClipboardEntry>{copied, stored}));
    }

    // Both stores are open from the start: the first start writes the
    // default snippets, and a quicklinks file already there is read.
    void theSnippetAndQuicklinkStoresAreOpenedAtStart() {
        const QString quicklinks = StoreFolder::filePath(u"quicklinks.json");
        QVERIFY(Orv::Testing::writeFileBytes(
            quicklinks, R"([{"icon": "link", "id": "0F0E0D0C-0B0A-4908-8706-050403020100",
                             "keyword": "gh", "name": "GitHub", "urlTemplate": "u"}])"));
        Launched app;
        const TextExpansionFeature& text = *app.delegate->feature<TextExpansionFeature>();
        QCOMPARE(text.snippets().snippets().size(), 6);
        QCOMPARE(text.quicklinks().links().size(), 1);
        app.delegate->applicationWillTerminate();
        const std::optional<QJsonValue> snippets =
            Json::parse(Orv::Testing::readFileBytes(StoreFolder::filePath(u"snippets.json")));
        QVERIFY(snippets && snippets->isArray());
        QCOMPARE(snippets->toArray().size(), 6);
    }

    // Snippet expansion runs from launch when the setting says so, and the
    // Snippets pane's switch starts and stops it and keeps the setting.
    void snippetExpansionFollowsTheSettingAndTheSwitch_data() {
        QTest::addColumn<bool>("enabledAtLaunch");
        QTest::newRow("on at launch") << true;
        QTest::newRow("off at launch") << false;
    }
    void snippetExpansionFollowsTheSettingAndTheSwitch() {
        QFETCH(bool, enabledAtLaunch);
        QJsonObject settings = readSettingsFile();
        settings.insert(QStringLiteral("snippetExpansionEnabled"), enabledAtLaunch);
        QVERIFY(writeSettingsFile(settings));
        Launched app;
        QVERIFY(app.desktop.keyTap);
        QCOMPARE(app.delegate->feature<TextExpansionFeature>()->snippetExpander().isRunning(),
                 enabledAtLaunch);
        QCOMPARE(app.desktop.keyTap->isRunning(), enabledAtLaunch);

        SnippetsPaneModel* pane =
            registeredPaneModel<SnippetsPaneModel>(*app.delegate, u"snippets"_s);
        QVERIFY(pane);
        pane->setExpansionEnabled(true);
        QVERIFY(app.desktop.keyTap->isRunning());
        QVERIFY(app.delegate->settingsStore().record().snippetExpansionEnabled);
        // Typed anywhere, the default signature is offered for a paste.
        app.desktop.keyTap->type(u";sig"_qs);
        app.desktop.clock.advance(SnippetExpander::typingSettleDelay);
        QTRY_COMPARE(app.desktop.clipboard.text(), std::optional(u"Best,\nVek"_qs));
        QCOMPARE(app.desktop.pasteKeystroke.backspaces, 4);
        QTRY_COMPARE(app.desktop.pasteKeystroke.posted, 1);
        pane->setExpansionEnabled(false);
        QVERIFY(!app.desktop.keyTap->isRunning());
        QVERIFY(!app.delegate->settingsStore().record().snippetExpansionEnabled);
    }

    // The panel's engine carries what the clipboard rows draw with: the
    // delegate's one history store and the launch's clock.
    void panelEngineHasTheClipboardRowsServices() {
        Launched app;
        QVERIFY(app.desktop.panelEngine);
        const ClipboardViewServices* services =
            ClipboardViewServices::of(app.desktop.panelEngine.get());
        QVERIFY(services);
        QCOMPARE(&services->store(), &app.delegate->clipboardStore());
        QCOMPARE(&services->clock(), static_cast<Clock*>(&app.desktop.clock));
    }

    // Every feature places its providers from its own install function, as
    // tests/support/BuiltInPlacements.h (which the other tests search with)
    // says: each built-in id in its tier, the Extensions pane's twelve
    // switches in order, and the search field's eight hints, each used up by
    // its modes.
    void installedFeaturesPlaceTheirProviders() {
        Launched app;
        const ContributionRegistry& installed = *app.delegate->contributions();
        ContributionRegistry expected;
        Orv::Testing::placeBuiltInProviders(expected);
        for (const Orv::Testing::BuiltInPlacement& builtIn : Orv::Testing::builtInPlacements())
            QCOMPARE(installed.placement(builtIn.providerID), builtIn.placement);
        QCOMPARE(installed.switchedProviderIDs(),
                 (QStringList{u"orv.files"_qs, u"orv.clipboard"_qs, u"orv.calendar"_qs,
                              u"orv.contacts"_qs, u"orv.reminders"_qs, u"orv.windowSwitcher"_qs,
                              u"orv.windows"_qs, u"orv.processes"_qs, u"orv.network"_qs,
                              u"orv.system"_qs, u"orv.snippets"_qs, u"orv.quicklinks"_qs}));
        QCOMPARE(installed.placeholderHints(), expected.placeholderHints());
        QCOMPARE(installed.placeholderHints().size(), 8);
        for (const ModePlaceholderHint& hint : Orv::Testing::builtInPlaceholderHints()) {
            LauncherMode mode;
            mode.ownerProviderID = hint.ownerProviderID;
            mode.id = hint.modeID.isEmpty() ? hint.ownerProviderID + u".mode"_qs : hint.modeID;
            QCOMPARE(installed.placeholderHintID(mode), std::optional(hint.hint.id));
        }
    }

    // The Clipboard mode as the launch wires it: pasting hides the shown
    // panel, then writes the entry and presses Ctrl+V after 80 ms on the
    // launch's clock; load more searches again in the panel's model. The
    // hide closure does nothing once the delegate and its panel are gone.
    void clipboardPasteHidesThePanelThenPastes() {
        Launched app;
        ClipboardStore& store = app.delegate->clipboardStore();
        QTRY_VERIFY(!store.isLoading());
        const ClipboardEntry entry{QUuid::createUuid(), ClipboardEntry::Kind::Text, u"pasted\n"_qs,
                                   std::nullopt,        app.desktop.clock.now(),    false};
        store.add(entry);
        app.delegate->panelController()->showPanel();
        QVERIFY(app.desktop.surface->isVisible());

        auto pasting = app.delegate->commands()->perform(
            {CommandID(u"orv.clipboard.paste"_qs), AnyCommandArgument(entry.id)});
        QVERIFY(!app.desktop.surface->isVisible());
        QCOMPARE(app.desktop.pasteKeystroke.posted, 0);
        app.desktop.clock.advance(std::chrono::milliseconds(80));
        QVERIFY(pasting.isReady());
        QCOMPARE(app.desktop.clipboard.text(), u"pasted\n"_qs);
        QCOMPARE(app.desktop.pasteKeystroke.posted, 1);

        app.model().enterMode(ClipboardSearchProvider::makeMode());
        runPostedEvents();
        app.desktop.clock.advance(std::chrono::milliseconds(1000));
        QTRY_VERIFY(!app.model().isSearching());
        QCoro::waitFor(app.delegate->commands()->perform(
            {CommandID(u"orv.clipboard.loadMore"_qs), std::nullopt}));
        QVERIFY(app.model().isSearching());

        const PanelHandle panel = app.delegate->panel();
        awaitIndexRefresh(*app.delegate);
        app.delegate.reset();
        panel.hide();
    }

    // The panel handle taken before the launch made the panel reaches it
    // once it exists: it hides it, shows it in a mode and asks its window
    // for the keyboard. Once the delegate is gone it does nothing and takes
    // the keyboard as back.
    void panelHandleTakenBeforeTheLaunchReachesTheLaterPanel() {
        QVERIFY(writeSettingsFile({{QStringLiteral("onboardingCompleted"), true}}));
        Desktop desktop;
        auto delegate =
            std::make_unique<AppDelegate>(desktop.platform(), QStringList{}, desktop.fakePanel());
        const PanelHandle panel = delegate->panel();
        panel.hide();
        QVERIFY(panel.keyboardIsBack());
        delegate->applicationDidFinishLaunching();
        QVERIFY(desktop.surface);

        delegate->panelController()->showPanel();
        QVERIFY(desktop.surface->isVisible());
        panel.hide();
        QVERIFY(!desktop.surface->isVisible());
        panel.showMode(ClipboardSearchProvider::makeMode(), 9);
        QVERIFY(desktop.surface->isVisible());
        QCOMPARE(delegate->panelController()->searchModel().currentMode()->id,
                 ClipboardSearchProvider::makeMode().id);
        desktop.surface->keyboardBack = false;
        QVERIFY(!panel.keyboardIsBack());
        desktop.surface->keyboardBack = true;
        QVERIFY(panel.keyboardIsBack());

        awaitIndexRefresh(*delegate);
        delegate.reset();
        panel.hide();
        panel.showMode(ClipboardSearchProvider::makeMode(), 10);
        QVERIFY(panel.keyboardIsBack());
    }

    void resetPositionHookForgetsRememberedPlaces() {
        Launched app;
        app.delegate->settingsStore().updateRecord([](SettingsRecord& record) {
            record.launcherPanelPositions.insert(QStringLiteral("display-1"),
                                                 LauncherPanelPosition{5, 6});
        });
        app.delegate->settingsCallbacks().onResetLauncherPosition();
        QVERIFY(app.delegate->settingsStore().record().launcherPanelPositions.isEmpty());
    }

    // The hooks the settings panes get reach the delegate while it lives,
    // and do nothing once it is gone.
    void settingsCallbacksHoldTheDelegateWeakly() {
        Launched app;
        const SettingsCallbacks callbacks = app.delegate->settingsCallbacks();
        app.delegate->settingsStore().updateRecord([](SettingsRecord& record) {
            record.launcherPanelPositions.insert(QStringLiteral("display-1"),
                                                 LauncherPanelPosition{5, 6});
        });
        callbacks.onResetLauncherPosition();
        QVERIFY(app.delegate->settingsStore().record().launcherPanelPositions.isEmpty());
        QVERIFY(!callbacks.onLauncherComboChange(ctrlAltK));
        QCOMPARE(app.bound(AppDelegate::launcherHotkeyOwner), std::optional(ctrlAltK));
        QVERIFY(callbacks.onClaudeComboChange(ctrlAltK)); // the launcher holds it

        awaitIndexRefresh(*app.delegate);
        app.delegate.reset();
        QVERIFY(!callbacks.onLauncherComboChange(ctrlAltJ));
        QVERIFY(!callbacks.onFocusComboChange(ctrlAltJ));
        QVERIFY(!callbacks.onClaudeComboChange(ctrlAltJ));
        callbacks.onReRunOnboarding();
        callbacks.onResetLauncherPosition();
        QVERIFY(app.desktop.grabber.registeredCombos().isEmpty());
    }

    // A first run shows the onboarding window, raised with the keyboard, and
    // not the panel. Closed early, "Re-run" brings back the same window on
    // its step; "Skip for now" marks onboarding done on disk, hides the
    // window, drops it on the next turn and shows the launcher fresh.
    void aFirstRunShowsOnboardingUntilSkipped() {
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app({}, Launched::Panel::fake, Launched::Onboarding::firstRun);
        OnboardingWindowController* onboarding = onboardingController(*app.delegate);
        QVERIFY(onboarding);
        QQuickView& window = onboarding->window();
        QVERIFY(window.isVisible());
        QCOMPARE(app.desktop.windows.activations(),
                 (QList<FakeWindowSystem::Activation>{{window.winId(), 0}}));
        QVERIFY(!app.desktop.surface->isVisible());

        onboarding->flow().advanceOnboardingStep();
        window.close();
        QVERIFY(!window.isVisible());
        app.desktop.eventTime.time = 21;
        app.delegate->settingsCallbacks().onReRunOnboarding();
        QCOMPARE(onboardingController(*app.delegate), onboarding);
        QVERIFY(window.isVisible());
        QCOMPARE(onboarding->flow().step(), OnboardingFlow::Permissions);
        QCOMPARE(app.desktop.windows.activations().last(),
                 (FakeWindowSystem::Activation{window.winId(), 21}));

        const QList<QQuickItem*> skip =
            Orv::Testing::findItems(window.rootObject(), u"orv.onboarding.skip"_qs);
        QCOMPARE(skip.size(), 1);
        QTest::mouseClick(
            &window, Qt::LeftButton, {},
            skip.first()->mapToScene(skip.first()->boundingRect().center()).toPoint());
        QVERIFY(!window.isVisible());
        QVERIFY(app.desktop.surface->isVisible());
        QVERIFY(!onboardingController(*app.delegate));
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(readSettingsFile().value(u"onboardingCompleted"_qs), QJsonValue(true));
    }

    // Run again from the settings with onboarding done (and the login
    // question asked): a new window at the welcome step; finishing writes no
    // settings but still shows the panel.
    void aRerunAfterCompletionWritesNothing() {
        Orv::Testing::OffscreenWindowNotices notices;
        Launched app;
        QVERIFY(!onboardingController(*app.delegate));
        // The done step's own flag too, as after an earlier run.
        app.delegate->settingsStore().updateRecord(
            [](SettingsRecord& record) { record.launchAtLoginPrompted = true; });
        Orv::Testing::finishTurnAndWrites();
        QVERIFY(QFile::remove(settingsPath()));

        app.delegate->settingsCallbacks().onReRunOnboarding();
        OnboardingWindowController* onboarding = onboardingController(*app.delegate);
        QVERIFY(onboarding);
        QCOMPARE(onboarding->flow().step(), OnboardingFlow::Welcome);
        for (int press = 0; press < 4; ++press)
            onboarding->flow().advanceOnboardingStep();
        QVERIFY(!onboardingController(*app.delegate));
        QVERIFY(app.desktop.surface->isVisible());
        Orv::Testing::finishTurnAndWrites();
        QVERIFY(!QFile::exists(settingsPath()));
    }

    // A recorder suspends the hot keys; one another program took meanwhile is
    // logged as at launch, and the others work again.
    void aKeyTakenDuringASuspensionIsLoggedAsAtLaunch() {
        Launched app;
        LogCapture log;
        {
            const HotkeyManager::Suspension suspension = app.delegate->hotkeyManager().suspend();
            QVERIFY(!app.desktop.grabber.press(launcherDefault));
            app.desktop.grabber.holdElsewhere(claudeDefault);
        }
        QCOMPARE(log.lines(), QStringList{u"orv: claude hotkey registration failed: another "
                                          u"program holds Alt+Shift+Space"_qs});
        QVERIFY(app.desktop.grabber.press(launcherDefault));
        QVERIFY(app.desktop.surface->isVisible());
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
    std::unique_ptr<Orv::Testing::FakeAgentTool> m_claude;
};

ORV_GUI_TEST_MAIN(AppDelegateTest)
#include "tst_AppDelegate.moc"
