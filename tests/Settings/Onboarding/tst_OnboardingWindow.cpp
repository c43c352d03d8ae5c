// SPDX-License-Identifier: GPL-3.0-or-later
// The onboarding window over a real settings store and frame store, the
// permission service over the fake probe and an in-memory desktop: closing
// and showing again, the kept frame, the keyboard, the step dots, the
// permission rows, the welcome fade-in on the clock, and pictures of the
// first two steps.

#include "Agents/Setup/ClaudeLoginService.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Settings/WindowFrameStore.h"
#include "Core/Storage/StoreFolder.h"
#include "EventLoop.h"
#include "LogCapture.h"
#include "OffscreenWindowNotices.h"
#include "OrvTest.h"
#include "Platform/LoginItemService.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeCredentialProbe.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakeLoginItemService.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Platform/fake/FakeWindowSystem.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedEnvironmentVariable.h"
#include "Settings/Hotkeys/HotkeyRows.h"
#include "Settings/Onboarding/OnboardingClaudeStep.h"
#include "Settings/Onboarding/OnboardingDoneStep.h"
#include "Settings/Onboarding/OnboardingFlow.h"
#include "Settings/Onboarding/OnboardingWindowController.h"
#include "Settings/Permissions/PermissionRows.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"
#include "Shell/Permissions/PermissionService.h"
#include "StoreFiles.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using Step = OnboardingFlow::Step;

namespace {

const QStringList shownPermissions{u"accessibility"_s, u"fullDiskAccess"_s, u"calendars"_s,
                                   u"screenRecording"_s};

// What the onboarding needs, in memory but for the two stores, on one
// 1280 × 800 screen whose y-up origin lies at Qt's (0, 800).
struct Services {
    StoreTestEnvironment environment;
    FakeClock clock;
    SettingsStore settings;
    FakePermissionProbe* probe = new FakePermissionProbe;
    PermissionService permissions{std::unique_ptr<PermissionProbe>(probe), clock};
    // The tool is only where ORV_CLAUDE_PATH says.
    ClaudeLoginService login{std::make_unique<FakeCredentialProbe>(),
                             AgentToolLocation{u"ORV_CLAUDE_PATH"_s, {}}};
    FakeScreens screens;
    FakeWindowSystem windows;
    std::unique_ptr<WindowFrameStore> frames;
    std::shared_ptr<const DesktopIcons> icons = std::make_shared<FakeDesktopIcons>();
    FakeClipboard clipboard;
    FakeApplicationLauncher launcher;
    FakeUserEventTime eventTime;
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    KeyComboTranslator keyCombos{layout};
    FakeLoginItemService loginItem;
    int finishes = 0;
    /// What the launcher and `claude` hooks answer, and what they were asked.
    std::optional<HotkeyManager::HotkeyManagerError> launcherAnswer;
    std::optional<HotkeyManager::HotkeyManagerError> claudeAnswer;
    QList<KeyCombo> launcherChanges;
    QList<KeyCombo> claudeChanges;
    QList<KeyCombo> focusChanges;

    Services() {
        screens.setScreens(
            {ScreenDescription{1, QRectF(0, 0, 1280, 800), QRectF(0, 0, 1280, 770)}});
        screens.setOriginInQt(QPointF(0, 800));
    }

    SettingsCallbacks hooks() {
        SettingsCallbacks callbacks;
        callbacks.onLauncherComboChange = [this](const KeyCombo& combo) {
            launcherChanges.append(combo);
            return launcherAnswer;
        };
        callbacks.onClaudeComboChange = [this](const KeyCombo& combo) {
            claudeChanges.append(combo);
            return claudeAnswer;
        };
        callbacks.onFocusComboChange = [this](const KeyCombo& combo) {
            focusChanges.append(combo);
            return std::optional<HotkeyManager::HotkeyManagerError>();
        };
        return callbacks;
    }

    // The window's controller, the frame store read now.
    std::unique_ptr<OnboardingWindowController> makeController() {
        frames = std::make_unique<WindowFrameStore>();
        auto controller = std::make_unique<OnboardingWindowController>(
            OnboardingServices{
                settings, permissions, login, screens, windows, *frames, clock,
                [this](QQmlEngine& engine) { ViewKitServices::install(engine, icons); }, clipboard,
                launcher, eventTime, keyCombos, hooks(), nullptr, &loginItem},
            [this] { ++finishes; });
        // Steps change at once.
        controller->window().rootObject()->setProperty("transitionDuration", 0);
        controller->window().rootObject()->setProperty("revealDuration", 0);
        return controller;
    }
};

// The onboarding view alone, drawn by the fixture at the window's size over
// a flow of its own.
struct View : Services {
    OnboardingFlow flow{settings, login, clock, [this] { ++finishes; }};
    std::unique_ptr<PermissionRows> rows{PermissionRows::onboarding(permissions)};
    OnboardingClaudeStep claudeStep{login, clipboard, launcher, eventTime};
    OnboardingDoneStep doneStep{settings, hooks(), &loginItem};
    // Last, so its view goes before what it binds to.
    QmlViewFixture fixture;

    bool load() {
        if (!ViewKitServices::of(&fixture.engine()))
            ViewKitServices::install(fixture.engine(), icons);
        return fixture.load("import Orv.Settings\nOnboardingView {}",
                            {{u"flow"_s, QVariant::fromValue<QObject*>(&flow)},
                             {u"permissionRows"_s, QVariant::fromValue<QObject*>(rows.get())},
                             {u"claudeStep"_s, QVariant::fromValue<QObject*>(&claudeStep)},
                             {u"doneStep"_s, QVariant::fromValue<QObject*>(&doneStep)},
                             {u"keyCombos"_s, QVariant::fromValue<QObject*>(&keyCombos)},
                             {u"transitionDuration"_s, 0},
                             {u"revealDuration"_s, 0}},
                            OnboardingWindowController::contentSize);
    }
    // The view after a step change: the leaving step is gone.
    void settle() {
        QTRY_VERIFY(fixture.findAll(u"orv.onboarding.welcome"_s).size() +
                        fixture.findAll(u"orv.onboarding.permissions"_s).size() +
                        fixture.findAll(u"orv.onboarding.claude"_s).size() +
                        fixture.findAll(u"orv.onboarding.done"_s).size() ==
                    1);
    }
    QQuickItem* find(const QString& name) const { return fixture.find(name); }
    QString text(const QString& name) const {
        const QQuickItem* item = find(name);
        return item ? item->property("text").toString() : u"<missing "_s + name + u'>';
    }
    bool shown(const QString& name) const {
        const QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    // Walks to `step` with the primary button's action.
    void walkTo(Step step) {
        while (flow.step() != step)
            flow.advanceOnboardingStep();
        settle();
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        QVERIFY2(item, qPrintable(name));
        QTest::mouseClick(
            fixture.window(), Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        runPostedEvents();
    }
};

// Writes a small executable at `path`: the `claude` tool as far as a check
// can tell.
bool makeExecutable(const QString& path) {
    QFile tool(path);
    return tool.open(QIODevice::WriteOnly) && tool.write("#!/bin/sh\n") > 0 &&
           tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// The `claude` tool's login file in `home`.
bool makeCredentials(const QString& home) {
    QDir().mkpath(home + u"/.claude"_s);
    QFile credentials(home + u"/.claude/.credentials.json"_s);
    return credentials.open(QIODevice::WriteOnly);
}

// The window's top-left corner in y-up points.
QPointF placedAt(const OnboardingWindowController& controller) {
    const QRect geometry = controller.window().geometry();
    return {qreal(geometry.x()), 800.0 - geometry.y() - geometry.height()};
}

} // namespace

Q_DECLARE_METATYPE(Orv::LoginItemService::Status)

class OnboardingWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before any fixture moves the data folders: the machine's icon themes.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // A decorated 720 × 580 window, "Welcome to Orv", that cannot be resized;
    // showing raises it and asks for the keyboard with the user's time.
    // Closing only hides it: shown again it is on the step it was left on.
    void closingHidesAndShowingAgainKeepsTheStep() {
        OffscreenWindowNotices notices;
        Services s;
        auto controller = s.makeController();
        QQuickView& window = controller->window();
        QCOMPARE(window.title(), u"Welcome to Orv"_s);
        QCOMPARE(window.minimumSize(), QSize(720, 580));
        QCOMPARE(window.maximumSize(), QSize(720, 580));
        QVERIFY(!(window.flags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(window.flags() & Qt::WindowCloseButtonHint);
        QVERIFY(!window.isVisible());

        controller->showWindow(42);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(720, 580));
        QCOMPARE(s.windows.activations(),
                 (QList<FakeWindowSystem::Activation>{{window.winId(), 42}}));
        controller->flow().advanceOnboardingStep();

        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(s.finishes, 0);
        QVERIFY(!s.settings.record().onboardingCompleted);

        controller->showWindow(43);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // What the window manager does when asked for the keyboard.
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(controller->flow().step(), Step::Permissions);
        QTRY_COMPARE(findItems(window.rootObject(), u"orv.onboarding.permissions"_s).size(), 1);
        QCOMPARE(s.windows.activations().last().eventTime, 43u);

        // Return walks on; the last press finishes, which hides the window.
        for (int press = 0; press < 3; ++press)
            QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(controller->flow().step(), Step::Done);
        QCOMPARE(s.finishes, 1);
        QVERIFY(!window.isVisible());
        QVERIFY(s.settings.record().onboardingCompleted);
    }

    // The window starts centred on the first screen's work area; a frame kept
    // from an earlier run takes its place while at least half of it lies on
    // a screen. Only its place comes back: the size stays the window's own.
    void aKeptFrameComesBackOnlyOnAScreen_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QPointF>("expected");
        const QPointF centred(280, 95);
        QTest::newRow("none") << QByteArray() << centred;
        QTest::newRow("on the screen")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":40,"y":60,"width":720,"height":580}})")
            << QPointF(40, 60);
        QTest::newRow("kept larger: the place only")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":40,"y":60,"width":900,"height":700}})")
            << QPointF(40, 60);
        QTest::newRow("half off the screen")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":920,"y":60,"width":720,"height":580}})")
            << QPointF(920, 60);
        QTest::newRow("mostly off the screen")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":1000,"y":60,"width":720,"height":580}})")
            << centred;
        QTest::newRow("on a monitor gone since")
            << QByteArray(R"({"OrvOnboardingWindow":{"x":1500,"y":100,"width":720,"height":580}})")
            << centred;
        QTest::newRow("another window's only")
            << QByteArray(R"({"OrvChatWindow":{"x":40,"y":60,"width":720,"height":580}})")
            << centred;
        QTest::newRow("unreadable") << QByteArray("{\"OrvOnboardingWindow\": [") << centred;
    }
    void aKeptFrameComesBackOnlyOnAScreen() {
        QFETCH(QByteArray, file);
        QFETCH(QPointF, expected);
        Services s;
        const QString path = StoreFolder::filePath(u"window-frames.json");
        if (!file.isEmpty())
            QVERIFY(writeFileBytes(path, file));
        auto controller = s.makeController();
        QCOMPARE(controller->window().size(), QSize(720, 580));
        QCOMPARE(placedAt(*controller), expected);
        // Placing it is not a move of the user's: nothing is kept for it.
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(path), file);
    }

    // A move of the shown window is kept, in y-up points, for the next run.
    void aMoveOfTheShownWindowIsKept() {
        OffscreenWindowNotices notices;
        Services s;
        {
            auto controller = s.makeController();
            controller->showWindow(0);
            QVERIFY(QTest::qWaitForWindowExposed(&controller->window()));
            controller->window().setPosition(100, 150);
            QTRY_COMPARE(s.frames->frame(u"OrvOnboardingWindow"_s),
                         std::optional(QRectF(100, 70, 720, 580)));
        }
        finishTurnAndWrites();
        auto next = s.makeController();
        QCOMPARE(placedAt(*next), QPointF(100, 70));
    }

    // On the permissions step the first two dots are reached, the second the
    // wide one; the last two are narrow and faint. The welcome step has no
    // way back, the done step no "Skip for now".
    void theDotsAndButtonsFollowTheStep() {
        View v;
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        QVERIFY(v.shown(u"orv.onboarding.skip"_s));
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s), u"Get Started"_s);
        v.click(u"orv.onboarding.primary"_s);
        v.settle();
        QVERIFY(v.find(u"orv.onboarding.permissions"_s));
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s), u"Continue"_s);

        LauncherPalette* palette = LauncherPalette::of(v.fixture.engine());
        const QColor faint = palette->secondaryText();
        for (int dot = 0; dot < 4; ++dot) {
            const QQuickItem* item = v.find(u"orv.onboarding.dot."_s + QString::number(dot));
            QVERIFY(item);
            QCOMPARE(item->width(), dot == 1 ? 18.0 : 7.0);
            QCOMPARE(item->height(), 7.0);
            const QColor color = item->property("color").value<QColor>();
            if (dot <= 1) {
                QCOMPARE(color, palette->accent());
            } else {
                QCOMPARE(color.rgb(), faint.rgb());
                QVERIFY(qAbs(color.alphaF() - 0.3) < 0.01);
            }
        }

        v.click(u"orv.onboarding.primary"_s);
        v.click(u"orv.onboarding.primary"_s);
        v.settle();
        QVERIFY(v.find(u"orv.onboarding.done"_s));
        QVERIFY(!v.shown(u"orv.onboarding.skip"_s));
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s), u"Open Launcher"_s);
        QCOMPARE(v.finishes, 0);
        v.click(u"orv.onboarding.primary"_s);
        QCOMPARE(v.finishes, 1);
    }

    // "Skip for now" on the welcome step finishes at once.
    void skipOnWelcomeFinishes() {
        View v;
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        v.click(u"orv.onboarding.skip"_s);
        QCOMPARE(v.finishes, 1);
        QVERIFY(v.settings.record().onboardingCompleted);
        QCOMPARE(v.flow.step(), Step::Welcome);
    }

    // The welcome texts are hidden until the step has been up for 0.1 s on
    // the clock; the symbol shows from the start.
    void theWelcomeTextsFadeInOnTheClock() {
        View v;
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        const auto opacity = [&](const QString& name) {
            QQuickItem* item = v.find(name);
            qreal shown = item ? item->opacity() : -1;
            for (QQuickItem* parent = item ? item->parentItem() : nullptr; parent;
                 parent = parent->parentItem())
                shown *= parent->opacity();
            return shown;
        };
        QCOMPARE(v.text(u"orv.onboarding.welcome.title"_s), u"Welcome to Orv"_s);
        // Three steps follow the welcome: as many as the dots after its own.
        QCOMPARE(v.text(u"orv.onboarding.welcome.steps"_s), u"Three short steps to set it up."_s);
        QVERIFY(v.find(u"orv.onboarding.dot.3"_s));
        QVERIFY(!v.find(u"orv.onboarding.dot.4"_s));
        QCOMPARE(opacity(u"orv.onboarding.welcome.symbol"_s), 1.0);
        for (const QString& name :
             {u"orv.onboarding.welcome.title"_s, u"orv.onboarding.welcome.tagline"_s,
              u"orv.onboarding.welcome.steps"_s})
            QCOMPARE(opacity(name), 0.0);
        v.clock.advance(std::chrono::milliseconds(99));
        QCOMPARE(opacity(u"orv.onboarding.welcome.title"_s), 0.0);
        v.clock.advance(std::chrono::milliseconds(1));
        for (const QString& name :
             {u"orv.onboarding.welcome.title"_s, u"orv.onboarding.welcome.tagline"_s,
              u"orv.onboarding.welcome.steps"_s})
            QTRY_COMPARE(opacity(name), 1.0);
    }

    // The four rows in their order with three dividers between them, each
    // as its status says: "Grant" without a status, the green check alone
    // when granted, no button when denied (nothing Orv could open changes
    // it). Appearing probes once.
    void thePermissionRowsFollowTheStatuses_data() {
        QTest::addColumn<QList<PermissionStatus>>("statuses");
        QTest::addColumn<QStringList>("buttons");
        using S = PermissionStatus;
        const QString grant = u"Grant"_s;
        QTest::newRow("no statuses") << QList<S>{} << QStringList{grant, grant, grant, grant};
        QTest::newRow("granted and denied")
            << QList<S>{S::Granted, S::NotDetermined, S::Denied, S::Granted}
            << QStringList{QString(), grant, QString(), QString()};
    }
    void thePermissionRowsFollowTheStatuses() {
        QFETCH(QList<PermissionStatus>, statuses);
        QFETCH(QStringList, buttons);
        View v;
        const QList<Permission> order{Permission::Accessibility, Permission::FullDiskAccess,
                                      Permission::Calendars, Permission::ScreenRecording};
        for (int row = 0; row < statuses.size(); ++row)
            v.probe->setStatus(order.at(row), statuses.at(row));
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        // Nothing is probed before a status is read.
        QCOMPARE(v.probe->totalProbeCount(), 0);
        v.flow.advanceOnboardingStep();
        v.settle();
        // As the step came on screen its rows' first read probed all seven,
        // and the step's own re-check all seven again.
        QCOMPARE(v.probe->totalProbeCount(), 14);
        QCOMPARE(v.text(u"orv.onboarding.permissions.title"_s), u"Grant a few permissions"_s);

        QStringList titles;
        qreal previousY = -1;
        for (int row = 0; row < 4; ++row) {
            const QString name = u"orv.onboarding.permission."_s + shownPermissions.at(row);
            const QQuickItem* entry = v.find(name);
            QVERIFY2(entry, qPrintable(name));
            QVERIFY(entry->mapToScene(QPointF()).y() > previousY);
            previousY = entry->mapToScene(QPointF()).y();
            titles << v.text(name + u".title"_s);
            const QString button = buttons.at(row);
            QCOMPARE(v.shown(name + u".button"_s), !button.isEmpty());
            if (!button.isEmpty())
                QCOMPARE(v.find(name + u".button"_s)->property("text").toString(), button);
            QCOMPARE(v.shown(name + u".granted"_s),
                     row < statuses.size() && statuses.at(row) == PermissionStatus::Granted);
        }
        QCOMPARE(titles, (QStringList{u"Sending Keys (XTEST)"_s, u"Your Files"_s, u"Calendars"_s,
                                      u"Reading the Screen"_s}));
        QCOMPARE(v.text(u"orv.onboarding.permission.calendars.detail"_s),
                 u"The ~/.calendars folder: today's events, Join Next Meeting."_s);
        int dividers = 0;
        for (const QQuickItem* divider : v.fixture.findAll(u"orv.onboarding.permissions.divider"_s))
            dividers += divider->isVisible() ? 1 : 0;
        QCOMPARE(dividers, 3);
    }

    // "Grant" asks for the permission and the row follows the answer; a
    // refused row offers nothing to press but says what to change by hand.
    void theRowButtonsActThroughTheService() {
        View v;
        v.probe->setStatus(Permission::Calendars, PermissionStatus::Denied);
        v.probe->setStatusAfterRequest(Permission::ScreenRecording, PermissionStatus::Granted);
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        v.flow.advanceOnboardingStep();
        v.settle();
        v.click(u"orv.onboarding.permission.screenRecording.button"_s);
        QTRY_COMPARE(v.probe->requests(), QList<Permission>{Permission::ScreenRecording});
        QTRY_VERIFY(v.shown(u"orv.onboarding.permission.screenRecording.granted"_s));
        QVERIFY(!v.shown(u"orv.onboarding.permission.screenRecording.button"_s));

        QVERIFY(!v.shown(u"orv.onboarding.permission.calendars.button"_s));
        QVERIFY(!v.shown(u"orv.onboarding.permission.calendars.granted"_s));
        QCOMPARE(v.text(u"orv.onboarding.permission.calendars.hint"_s),
                 u"Orv can't read ~/.calendars. Make it readable, then re-check."_s);
        QVERIFY(!v.shown(u"orv.onboarding.permission.screenRecording.hint"_s));
        QCOMPARE(v.probe->requests().size(), 1);
    }

    // The `claude` step's status row in each login state, read afresh as
    // the step appears: symbol, text, tint and the path of the tool found.
    void theClaudeStepShowsTheLoginState_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tint");
        QTest::newRow("not installed") << false << false << u"exclamationmark.triangle.fill"_s
                                       << u"Claude Code not found"_s << u"red"_s;
        QTest::newRow("logged out") << true << false << u"person.crop.circle.badge.questionmark"_s
                                    << u"Installed, not yet logged in"_s << u"orange"_s;
        QTest::newRow("logged in") << true << true << u"checkmark.seal.fill"_s
                                   << u"Claude detected — you're set"_s << u"green"_s;
    }
    void theClaudeStepShowsTheLoginState() {
        QFETCH(bool, installed);
        QFETCH(bool, loggedIn);
        QFETCH(QString, symbol);
        QFETCH(QString, text);
        QFETCH(QString, tint);
        View v;
        const QString tool = v.environment.root() + u"/orv-fake-claude"_s;
        ScopedEnvironmentVariable path("ORV_CLAUDE_PATH", QFile::encodeName(tool));
        QVERIFY(v.load());
        // Put in place after the service looked: only the step's check sees it.
        if (installed)
            QVERIFY(makeExecutable(tool));
        if (loggedIn)
            QVERIFY(makeCredentials(v.environment.home()));
        v.walkTo(Step::ClaudeCLI);
        QCOMPARE(v.text(u"orv.onboarding.claude.title"_s), u"Connect Claude"_s);
        QCOMPARE(v.find(u"orv.onboarding.claude.status.symbol"_s)->property("name").toString(),
                 symbol);
        QCOMPARE(v.text(u"orv.onboarding.claude.status.text"_s), text);
        QCOMPARE(v.claudeStep.statusTint(), tint);
        QCOMPARE(v.shown(u"orv.onboarding.claude.status.path"_s), installed);
        if (installed)
            QCOMPARE(v.text(u"orv.onboarding.claude.status.path"_s), tool);
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s),
                 loggedIn ? u"Continue"_s : u"Skip Claude"_s);
    }

    // A login made in a terminal meanwhile: "Re-check" turns the row green
    // and the footer's "Skip Claude" into "Continue", on the same step.
    void aRecheckFindsANewLogin() {
        View v;
        const QString tool = v.environment.root() + u"/orv-fake-claude"_s;
        QVERIFY(makeExecutable(tool));
        ScopedEnvironmentVariable path("ORV_CLAUDE_PATH", QFile::encodeName(tool));
        QVERIFY(v.load());
        v.walkTo(Step::ClaudeCLI);
        QCOMPARE(v.text(u"orv.onboarding.claude.status.text"_s), u"Installed, not yet logged in"_s);
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s), u"Skip Claude"_s);
        QVERIFY(makeCredentials(v.environment.home()));
        v.click(u"orv.onboarding.claude.recheck"_s);
        QCOMPARE(v.text(u"orv.onboarding.claude.status.text"_s), u"Claude detected — you're set"_s);
        QCOMPARE(v.text(u"orv.onboarding.primary.title"_s), u"Continue"_s);
        QCOMPARE(v.flow.step(), Step::ClaudeCLI);
    }

    // A copy button puts exactly its command on the clipboard, as plain
    // text and nothing else; the command is never run.
    void aCopyLeavesExactlyTheCommand_data() {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("command");
        QTest::newRow("npm") << u"orv.onboarding.claude.npm"_s
                             << u"npm install -g @anthropic-ai/claude-code"_s;
        QTest::newRow("brew") << u"orv.onboarding.claude.brew"_s << u"brew install claude-code"_s;
        QTest::newRow("login") << u"orv.onboarding.claude.login"_s << u"claude /login"_s;
    }
    void aCopyLeavesExactlyTheCommand() {
        QFETCH(QString, snippet);
        QFETCH(QString, command);
        View v;
        QVERIFY(v.load());
        v.clipboard.setText(u"what was there"_s);
        v.walkTo(Step::ClaudeCLI);
        QQuickItem* copy = nullptr;
        for (QQuickItem* button : v.fixture.findAll(u"orv.onboarding.snippet.copy"_s)) {
            for (QQuickItem* parent = button; parent && !copy; parent = parent->parentItem())
                copy = parent->objectName() == snippet ? button : nullptr;
        }
        QVERIFY(copy);
        QTest::mouseClick(v.fixture.window(), Qt::LeftButton, {},
                          copy->mapToScene(copy->boundingRect().center()).toPoint());
        QCOMPARE(v.clipboard.text(), std::optional(command));
        QVERIFY(v.launcher.launches.isEmpty());
    }

    // The link opens the set-up page for the user's action; with nothing to
    // open web addresses, one line says so.
    void theLinkOpensTheSetupPage() {
        View v;
        QVERIFY(v.load());
        v.walkTo(Step::ClaudeCLI);
        v.eventTime.time = 31;
        v.click(u"orv.onboarding.claude.docs"_s);
        QTRY_COMPARE(v.launcher.openedUrls.size(), 1);
        QCOMPARE(v.launcher.openedUrls.first().url,
                 QUrl(u"https://docs.anthropic.com/en/docs/claude-code/setup"_s));
        QCOMPARE(v.launcher.openedUrls.first().timestamp, 31u);

        v.launcher.openUrlSucceeds = false;
        const LogCapture log;
        v.click(u"orv.onboarding.claude.docs"_s);
        QTRY_COMPARE(log.lines(), QStringList{u"orv: could not open "
                                              u"https://docs.anthropic.com/en/docs/claude-code/"
                                              u"setup"_s});
    }

    // A 300-character path of the tool stays on one line, shortened.
    void aLongPathStaysOnOneLine() {
        View v;
        QString folder = v.environment.root();
        while (folder.size() < 290)
            folder += u"/abcdefghijklmnopqrstuvwxyz"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString tool = folder + u"/claude"_s;
        QVERIFY(makeExecutable(tool));
        ScopedEnvironmentVariable path("ORV_CLAUDE_PATH", QFile::encodeName(tool));
        QVERIFY(v.load());
        v.walkTo(Step::ClaudeCLI);
        QQuickItem* shown = v.find(u"orv.onboarding.claude.status.path"_s);
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), tool);
        QCOMPARE(shown->property("lineCount").toInt(), 1);
        QVERIFY(shown->property("truncated").toBool());
        const QQuickItem* row = v.find(u"orv.onboarding.claude.status"_s);
        QVERIFY(shown->mapToItem(row, QPointF(shown->width(), 0)).x() <= row->width());
    }

    // The done step's hot-key rows through a fake hook: the `claude`
    // combination recorded for the launcher, refused as in use, is saved
    // with "Already in use"; another refusal says "Couldn't bind"; a reset
    // after it saves the default and, bound, clears the note.
    void theDoneStepRebindsTheHotkeys() {
        View v;
        QVERIFY(v.load());
        v.walkTo(Step::Done);
        QCOMPARE(v.text(u"orv.onboarding.done.title"_s), u"You're all set"_s);
        HotkeyRows& rows = *v.doneStep.hotkeyRows();
        // Every global hot key a first start binds, the focus one too.
        QCOMPARE(rows.rowCount(), 3);
        QCOMPARE(rows.data(rows.index(0), HotkeyRows::TitleRole).toString(), u"Open Launcher"_s);
        QCOMPARE(rows.data(rows.index(1), HotkeyRows::TitleRole).toString(), u"Open Claude"_s);
        QCOMPARE(rows.data(rows.index(2), HotkeyRows::TitleRole).toString(), u"Toggle Focus"_s);
        QVERIFY(v.find(u"orv.onboarding.hotkey.2"_s));
        rows.record(2, KeyCombo{3, 0x180000});
        QCOMPARE(v.focusChanges, QList<KeyCombo>{(KeyCombo{3, 0x180000})});
        QCOMPARE(v.settings.record().focusHotkey, (KeyCombo{3, 0x180000}));

        const KeyCombo claudeCombo = v.settings.record().claudeHotkey;
        v.launcherAnswer = HotkeyManager::AlreadyBound{claudeCombo, u"orv.claude.open"_s};
        rows.record(0, claudeCombo);
        QCOMPARE(v.launcherChanges, QList<KeyCombo>{claudeCombo});
        QCOMPARE(v.settings.record().launcherHotkey, claudeCombo);
        QCOMPARE(rows.note(0), u"Already in use"_s);
        // The launcher row's recorder shows it.
        const QQuickItem* note = v.fixture.findAll(u"orv.hotkeyRecorder.note"_s).value(0);
        QVERIFY(note);
        QTRY_COMPARE(note->property("text").toString(), u"Already in use"_s);

        v.launcherAnswer = HotkeyManager::RegistrationFailed{{}};
        rows.record(0, KeyCombo{40, 0x180000});
        QCOMPARE(rows.note(0), u"Couldn't bind"_s);

        v.launcherAnswer.reset();
        rows.reset(0);
        QCOMPARE(v.settings.record().launcherHotkey, SettingsRecord::defaults().launcherHotkey);
        QCOMPARE(v.launcherChanges.last(), SettingsRecord::defaults().launcherHotkey);
        QCOMPARE(rows.note(0), QString());
        QCOMPARE(rows.note(1), QString());
        QVERIFY(v.claudeChanges.isEmpty());
    }

    // While a row records, Return is the recorder's (a key without a
    // modifier is passed over), not the footer's; once recorded, Return
    // finishes again.
    void returnWhileRecordingStaysWithTheRecorder() {
        View v;
        QVERIFY(v.load());
        v.fixture.window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(v.fixture.window()));
        v.walkTo(Step::Done);
        QQuickItem* row = v.find(u"orv.onboarding.hotkey.0"_s);
        QVERIFY(row);
        auto* recorder = row->findChild<QQuickItem*>(u"orv.hotkeyRecorder.button"_s);
        QVERIFY(recorder);
        QTest::mouseClick(v.fixture.window(), Qt::LeftButton, {},
                          recorder->mapToScene(recorder->boundingRect().center()).toPoint());
        QTRY_VERIFY(row->property("recording").toBool());
        v.fixture.keyClick(Qt::Key_Return);
        QCOMPARE(v.finishes, 0);
        v.fixture.keyClick(Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(v.launcherChanges, QList<KeyCombo>{(KeyCombo{49, 0x100000})});
        QTRY_VERIFY(!row->property("recording").toBool());
        v.fixture.keyClick(Qt::Key_Return);
        QCOMPARE(v.finishes, 1);
    }

    // Showing the done step marks the login question asked, on disk, even
    // when the switch is never touched.
    void showingTheDoneStepMarksTheLoginPrompted() {
        View v;
        QVERIFY(v.load());
        v.walkTo(Step::ClaudeCLI);
        QVERIFY(!v.settings.record().launchAtLoginPrompted);
        v.walkTo(Step::Done);
        finishTurnAndWrites();
        const QJsonObject written =
            QJsonDocument::fromJson(readFileBytes(v.settings.filePath())).object();
        QCOMPARE(written.value(u"launchAtLoginPrompted"_s), QJsonValue(true));
    }

    // The login switch shows the state read back, and the line only after a
    // failed call: on with success; off and silent when the item waits for
    // approval; on, with the line, when switching off fails.
    void theLoginSwitchShowsTheStateReadBack_data() {
        using Status = LoginItemService::Status;
        QTest::addColumn<Status>("before");
        QTest::addColumn<Status>("afterRegister");
        QTest::addColumn<Status>("afterUnregister");
        QTest::addColumn<bool>("unregisterFails");
        QTest::addColumn<bool>("shownOn");
        QTest::addColumn<QString>("line");
        QTest::newRow("on") << Status::notRegistered << Status::enabled << Status::notRegistered
                            << false << true << QString();
        QTest::newRow("waits for approval") << Status::notRegistered << Status::requiresApproval
                                            << Status::notRegistered << false << false << QString();
        QTest::newRow("off fails") << Status::enabled << Status::enabled << Status::enabled << true
                                   << true << u"Could not update login item"_s;
    }
    void theLoginSwitchShowsTheStateReadBack() {
        QFETCH(LoginItemService::Status, before);
        QFETCH(LoginItemService::Status, afterRegister);
        QFETCH(LoginItemService::Status, afterUnregister);
        QFETCH(bool, unregisterFails);
        QFETCH(bool, shownOn);
        QFETCH(QString, line);
        View v;
        v.loginItem.setStatus(before);
        v.loginItem.statusAfterRegister = afterRegister;
        v.loginItem.statusAfterUnregister = afterUnregister;
        if (unregisterFails)
            v.loginItem.unregisterError = u"Permission denied"_s;
        QVERIFY(v.load());
        v.walkTo(Step::Done);
        const QString name = u"orv.onboarding.done.loginSwitch"_s;
        QCOMPARE(v.find(name)->property("checked").toBool(),
                 before == LoginItemService::Status::enabled);
        v.click(name);
        QCOMPARE(v.find(name)->property("checked").toBool(), shownOn);
        QCOMPARE(v.shown(u"orv.onboarding.done.loginError"_s), !line.isEmpty());
        QCOMPARE(v.doneStep.loginError(), line);
        QCOMPARE(v.loginItem.registerCalls + v.loginItem.unregisterCalls, 1);
    }

    // Pictures to look at, drawn with the machine's icons: every step in
    // light and dark (at 2x under the "_2x" run), the permissions in every
    // status, the tool installed but logged out, the launcher's hot key
    // refused as in use.
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("step");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            QTest::newRow(qPrintable(u"welcome-"_s + theme)) << theme << int(Step::Welcome);
            QTest::newRow(qPrintable(u"permissions-"_s + theme)) << theme << int(Step::Permissions);
            QTest::newRow(qPrintable(u"claude-"_s + theme)) << theme << int(Step::ClaudeCLI);
            QTest::newRow(qPrintable(u"done-"_s + theme)) << theme << int(Step::Done);
        }
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(int, step);
        View v;
        ViewKitServices::install(v.fixture.engine(), m_icons);
        LauncherPalette* palette = LauncherPalette::of(v.fixture.engine());
        palette->setThemeID(theme);
        v.probe->setStatus(Permission::Accessibility, PermissionStatus::Granted);
        v.probe->setStatus(Permission::Calendars, PermissionStatus::Denied);
        QVERIFY2(v.load(), qPrintable(v.fixture.errors()));
        palette->styleWindow(v.fixture.window());
        // The tool found, not logged in.
        const QString tool = v.environment.root() + u"/bin/claude"_s;
        QVERIFY(QDir().mkpath(v.environment.root() + u"/bin"_s));
        QVERIFY(makeExecutable(tool));
        ScopedEnvironmentVariable path("ORV_CLAUDE_PATH", QFile::encodeName(tool));
        v.walkTo(Step(step));
        // The launcher's combination refused on the done step.
        v.launcherAnswer =
            HotkeyManager::AlreadyBound{KeyCombo{49, 0x0A0000}, u"orv.claude.open"_s};
        if (step == int(Step::Done))
            v.doneStep.hotkeyRows()->record(0, KeyCombo{49, 0x0A0000});
        v.clock.advance(OnboardingFlow::welcomeRevealDelay);
        runPostedEvents();
        QVERIFY(
            !v.fixture.saveScreenshot(u"onboarding-"_s + QString::fromUtf8(QTest::currentDataTag()))
                 .isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(OnboardingWindowTest)
#include "tst_OnboardingWindow.moc"
