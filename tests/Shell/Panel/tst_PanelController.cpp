// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchModel.h"
#include "Core/Storage/StoreFolder.h"
#include "FakePanelSurface.h"
#include "OrvTest.h"
#include "Platform/fake/FakeScreens.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "SearchServices.h"
#include "Shell/Panel/PanelController.h"
#include "Shell/Updates/UpdateManager.h"
#include "StoreFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Orv;
using Orv::Testing::FakePanelSurface;

namespace {

using Positions = QHash<QString, LauncherPanelPosition>;

// 1512 × 982 with a 38-point menu bar; its key is "display-1".
const ScreenDescription laptop{1, {0, 0, 1512, 982}, {0, 0, 1512, 944}};
// A monitor right of it without EDID.
const ScreenDescription external{std::nullopt, {1512, 0, 1920, 1080}, {1512, 0, 1920, 1080}};
// A screen with a display number is keyed by that number, so its position would survive a change
// of resolution.
const QString laptopKey = QStringLiteral("display-1");
// Without a number the key is built from the frame: origin x and y, then width and height. A
// screen that moves or changes size therefore gets a new key.
const QString externalKey = QStringLiteral("frame-1512-0-1920x1080");

// Y grows upwards and a frame's origin is its bottom-left corner. Centred, x is (1512 - 680) / 2 =
// 416. With the top edge 200 below the visible top, y is 944 - 200 - 520 = 224.
const QRectF laptopDefault(416, 224, 680, 520);
// The same rule on the second screen: x is 1512 + (1920 - 680) / 2 = 2132 and y is 1080 - 200 -
// 520 = 360.
const QRectF externalDefault(2132, 360, 680, 520);

// The path is looked up on each call, while a test's fixture is alive. A constant at namespace
// scope would be computed before any fixture had set up its folder.
QString settingsFile() {
    return StoreFolder::filePath(u"settings.json");
}

// Two modes made from the same id are equal in every field set here, which the test of showing an
// equal mode twice relies on.
LauncherMode mode(const QString& id) {
    LauncherMode m;
    m.id = id;
    m.displayName = id;
    m.ownerProviderID = QStringLiteral("orv.test.provider");
    return m;
}

// A controller over a fake window on fake screens, with real stores in a
// private folder.
struct Fixture {
    // Declared first, so it is set up before the stores in the services are created and outlives
    // them when the fixture is destroyed.
    Orv::Testing::StoreTestEnvironment environment;
    Orv::Testing::SearchServices services;

    explicit Fixture(const QList<ScreenDescription>& screenList = {laptop, external},
                     QStringList arguments = {}) {
        // Screens and pointer are set before the controller is created, so it never sees an empty
        // screen list. The pointer at (700, 500) is on the laptop, which makes that the default
        // target.
        screens.setScreens(screenList);
        screens.setPointerLocation({700, 500});
        // All members exist by the time this body runs, including those declared further down, so
        // handing out references to them and the address of the update manager is valid here.
        controller = std::make_unique<PanelController>(
            PanelController::Services{services.contributions, services.commands, services.usage,
                                      services.aliases, services.settings, services.clock, screens,
                                      &updates, std::move(arguments)},
            [this](SearchModel&, QSizeF size) {
                createdSize = size;
                auto surface = std::make_unique<FakePanelSurface>();
                // The controller owns the surface, and the fixture keeps only a plain pointer for
                // driving and inspecting it. The pointer is valid as long as the controller lives.
                window = surface.get();
                return surface;
            });
    }
    // The controller goes first, and then the events it may have left behind run while the stores
    // and screens are still alive. Work posted by a controller that is gone must do no harm.
    ~Fixture() {
        controller.reset();
        Orv::Testing::runPostedEvents();
    }

    // Puts positions in place as if from an earlier session. The write is finished before
    // returning, so whatever reaches the file later comes from the step under test.
    void remember(const Positions& positions) {
        services.settings.updateRecord(
            [&](SettingsRecord& record) { record.launcherPanelPositions = positions; });
        Orv::Testing::finishTurnAndWrites();
    }
    // Reads the record in memory. Tests that care about the disk read the settings file as well.
    Positions positions() const { return services.settings.record().launcherPanelPositions; }
    SearchModel& model() const { return controller->searchModel(); }

    FakeScreens screens;
    // Takes the clock from the services, so it has to be declared after them.
    UpdateManager updates{std::make_unique<FakeUpdateFramework>(), services.clock};
    FakePanelSurface* window = nullptr;
    QSizeF createdSize;
    std::unique_ptr<PanelController> controller;
};

} // namespace

// The tests push the controller from two sides: through its own methods, as a hot key would, and
// through the fake window's user actions, which reach it by the listener. They then compare the
// window's frame, visibility and activation times, the model's query and the stored positions.
class PanelControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Creation alone must neither show nor place the panel. The default place is worked out only
    // when it is shown or reset.
    void createdHiddenAtTheOrigin() {
        Fixture f;
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.window->frame(), QRectF(0, 0, 680, 520));
        QCOMPARE(f.createdSize, QSizeF(680, 520));
    }

    // With 800 × 600 and no margin, x is (1512 - 800) / 2 = 356 and y is 944 - 0 - 600 = 344.
    void sizeAndMarginComeFromTheLaunchOptions() {
        Fixture f({laptop}, {QStringLiteral("orv"), QStringLiteral("--uitest-panel-size"),
                             QStringLiteral("800x600"), QStringLiteral("--uitest-panel-top-margin"),
                             QStringLiteral("0")});
        QCOMPARE(f.createdSize, QSizeF(800, 600));
        f.controller->showPanel();
        QCOMPARE(f.window->frame(), QRectF(356, 344, 800, 600));
    }

    void showPanelPlacesOnThePointersScreenFreshWithTheKeyPressTime_data() {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("laptop") << QPointF(700, 500) << laptopDefault;
        QTest::newRow("external") << QPointF(2000, 10) << externalDefault;
    }
    void showPanelPlacesOnThePointersScreenFreshWithTheKeyPressTime() {
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, expected);
        Fixture f;
        // Text left from before must be gone once the panel is shown, so the empty query checked
        // at the end proves a reset.
        f.model().setQuery(QStringLiteral("left over"));
        f.screens.setPointerLocation(pointer);
        f.controller->showPanel(1234);
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->frame(), expected);
        QCOMPARE(f.window->activations, QList<quint32>{1234});
        QCOMPARE(f.model().query(), QString());
    }

    // The controller's own placements are never the user's choice: a stored
    // position used clamped stays as stored, and no entry appears for a
    // screen the user never moved the panel on.
    void controllerPlacementsNeverWriteThePositions() {
        Fixture f;
        // -5000 is left of the laptop, so the panel is shown at x 0 while the stored value has to
        // stay -5000. The y of 100 already fits.
        f.remember({{laptopKey, {-5000, 100}}});
        f.controller->showPanel();
        QCOMPARE(f.window->frame(), QRectF(0, 100, 680, 520));
        f.screens.setScreens({laptop, external}); // a refit
        // The panel is visible and on screen, so this toggle hides it. The next one shows it
        // again, now on the external screen under the pointer.
        f.controller->togglePanel();
        f.screens.setPointerLocation({2000, 10});
        f.controller->togglePanel();
        QCOMPARE(f.window->frame(), externalDefault);
        f.controller->showPanel(mode(QStringLiteral("orv.mode.a")));
        // The laptop goes away, but the panel sits on the external screen, so this refit has
        // nothing to move or store.
        f.screens.setScreens({external});
        // A position written by mistake would reach the file here. The test then checks both the
        // record in memory and the file.
        Orv::Testing::finishTurnAndWrites();
        QCOMPARE(f.positions(), (Positions{{laptopKey, {-5000, 100}}}));
        const QJsonObject stored =
            QJsonDocument::fromJson(Orv::Testing::readFileBytes(settingsFile())).object();
        QCOMPARE(stored.value(u"launcherPanelPositions"),
                 QJsonValue(QJsonObject{{laptopKey, QJsonObject{{QStringLiteral("x"), -5000},
                                                                {QStringLiteral("y"), 100}}}}));
    }

    void theUsersMoveIsRemembered_data() {
        QTest::addColumn<QRectF>("movedTo");
        QTest::addColumn<Positions>("expected");
        // The same positions that the test function stores before the move, so the rows expecting
        // no change can compare against them.
        const Positions before{{laptopKey, {10, 10}}};
        QTest::newRow("on the laptop")
            << QRectF(100, 50, 680, 520) << Positions{{laptopKey, {100, 50}}};
        // The highest y that keeps the whole panel in the visible frame is 944 - 520 = 424.
        QTest::newRow("hanging over the top: clamped")
            << QRectF(100, 700, 680, 520) << Positions{{laptopKey, {100, 424}}};
        // From x 1400 the panel covers 112 points of the laptop and 568 of the external screen.
        // The larger share decides the key, and x is clamped to that screen's left edge at 1512.
        QTest::newRow("mostly on the external screen: added under its key")
            << QRectF(1400, 0, 680, 520)
            << Positions{{laptopKey, {10, 10}}, {externalKey, {1512, 0}}};
        QTest::newRow("off every screen: nothing") << QRectF(9000, 0, 680, 520) << before;
        QTest::newRow("the same place: unchanged") << QRectF(10, 10, 680, 520) << before;
    }
    void theUsersMoveIsRemembered() {
        QFETCH(QRectF, movedTo);
        QFETCH(Positions, expected);
        Fixture f;
        f.remember({{laptopKey, {10, 10}}});
        f.controller->showPanel();
        f.window->userMoves(movedTo);
        QCOMPARE(f.positions(), expected);
    }

    // The frame lies well inside the laptop, so being hidden is the only reason for storing
    // nothing.
    void aHiddenPanelRemembersNothing() {
        Fixture f;
        f.window->userMoves(QRectF(100, 50, 680, 520));
        QCOMPARE(f.positions(), Positions{});
    }

    // The reset also places a hidden panel, without showing it. The empty map must be written as
    // an empty object, or the old positions would return on the next load.
    void resetForgetsEveryPositionAndCentres() {
        Fixture f;
        f.remember({{laptopKey, {100, 50}}, {externalKey, {1600, 0}}});
        f.controller->resetPanelPosition();
        QCOMPARE(f.positions(), Positions{});
        QCOMPARE(f.window->frame(), laptopDefault);
        QVERIFY(!f.window->isVisible());
        Orv::Testing::finishTurnAndWrites();
        const QJsonObject stored =
            QJsonDocument::fromJson(Orv::Testing::readFileBytes(settingsFile())).object();
        QCOMPARE(stored.value(u"launcherPanelPositions"), QJsonValue(QJsonObject{}));
    }

    // No settings file exists in a fresh folder, so even a write of unchanged settings would be
    // noticed here.
    void resetWithNothingRememberedWritesNothing() {
        Fixture f;
        f.controller->resetPanelPosition();
        Orv::Testing::finishTurnAndWrites();
        QVERIFY(!QFile::exists(settingsFile()));
    }

    // Only the first toggle is a show, so only its time 1 is recorded. The hide must not ask for
    // the keyboard with time 2.
    void toggleHidesAShownPanelAndResets() {
        Fixture f;
        f.controller->togglePanel(1);
        f.model().setQuery(QStringLiteral("term"));
        f.controller->togglePanel(2);
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.model().query(), QString());
        QCOMPARE(f.window->activations, QList<quint32>{1});
    }

    void contentsDismissalHidesAndResets() {
        Fixture f;
        f.controller->showPanel(1);
        f.model().setQuery(QStringLiteral("term"));
        f.window->contentAsksToHide();
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.model().query(), QString());
    }

    // The panel's place left every screen (the user dragged it away, its
    // screen went): the hot key brings it back where it can be seen, with
    // the query the user typed.
    void toggleBringsBackAShownPanelThatIsOffScreen() {
        Fixture f;
        f.controller->togglePanel(1);
        f.model().setQuery(QStringLiteral("term"));
        f.window->userMoves(QRectF(9000, 0, 680, 520));
        // The pointer moves to the other screen first, so the result shows that the panel returns
        // to where the pointer is and not to where it was last seen.
        f.screens.setPointerLocation({2000, 10});
        f.controller->togglePanel(2);
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->frame(), externalDefault);
        QCOMPARE(f.model().query(), QStringLiteral("term"));
        // Bringing the panel back counts as a show: it takes the keyboard again with the second
        // key press's time.
        QCOMPARE(f.window->activations, (QList<quint32>{1, 2}));
    }

    void screenChangeRefitsAShownPanelOnly() {
        Fixture f;
        f.screens.setPointerLocation({2000, 10});
        f.controller->showPanel();
        QCOMPARE(f.window->frame(), externalDefault);
        // The external screen is unplugged: back to the pointer's screen.
        f.screens.setPointerLocation({700, 500});
        f.screens.setScreens({laptop});
        QCOMPARE(f.window->frame(), laptopDefault);
        // Still on screen after a work-area change: clamped, not recentred.
        f.window->userMoves(QRectF(800, 0, 680, 520));
        f.screens.setScreens({{1, {0, 0, 1400, 982}, {0, 100, 1400, 844}}});
        QCOMPARE(f.window->frame(), QRectF(720, 100, 680, 520));
        // Refits move the panel without activating it, so a screen change never takes the keyboard
        // from another window.
        QCOMPARE(f.window->activations.size(), 1);

        // Once hidden, the panel keeps its frame even though its screen is gone. The next show
        // decides its place.
        f.controller->hidePanel();
        f.screens.setScreens({external});
        QCOMPARE(f.window->frame(), QRectF(720, 100, 680, 520));
    }

    void showingAModeKeepsThePanelsPlaceAndAnEqualModesState() {
        Fixture f;
        // Right after start the panel's (0, 0) place is on the laptop: kept.
        f.controller->showPanel(mode(QStringLiteral("orv.mode.a")), 5);
        QCOMPARE(f.window->frame(), QRectF(0, 0, 680, 520));
        QCOMPARE(f.model().currentMode()->id, QStringLiteral("orv.mode.a"));
        f.model().setQuery(QStringLiteral("typed"));

        // Showing the mode that is already current must leave its typed text alone, while the
        // different mode below starts with an empty query. Each call still activates the window
        // with its own time.
        f.controller->showPanel(mode(QStringLiteral("orv.mode.a")), 6);
        QCOMPARE(f.model().query(), QStringLiteral("typed"));

        f.controller->showPanel(mode(QStringLiteral("orv.mode.b")), 7);
        QCOMPARE(f.model().currentMode()->id, QStringLiteral("orv.mode.b"));
        QCOMPARE(f.model().query(), QString());
        QCOMPARE(f.window->activations, (QList<quint32>{5, 6, 7}));

        // A place that is no longer visible gives way to the default one.
        f.window->userMoves(QRectF(9000, 0, 680, 520));
        f.controller->showPanel(mode(QStringLiteral("orv.mode.b")));
        QCOMPARE(f.window->frame(), laptopDefault);
    }

    // What a drag by the handle ends with: the snapped origin, or the
    // panel's own when it snapped nothing, is what is remembered.
    void dragSnapsAndRemembers_data() {
        QTest::addColumn<QRectF>("draggedTo");
        QTest::addColumn<QRectF>("expected");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("guides");
        // The panel's centre is 426 + 340 = 766, 10 from the screen's 756, and its top edge is 219
        // + 520 = 739, 5 from the guide at 744. Both snap, which gives (416, 224).
        QTest::newRow("near the centre and the top guide: both")
            << QRectF(426, 219, 680, 520) << laptopDefault << laptopKey << true;
        // The centre at 440, the top edge at 570 and the middle at 310 are all far from 756, 744
        // and 472.
        QTest::newRow("off every guide: its own place")
            << QRectF(100, 50, 680, 520) << QRectF(100, 50, 680, 520) << laptopKey << false;
        // The centre at 2480 is 8 from 2472 and the top edge at 870 is 10 from 880, so the panel
        // lands on that screen's default place.
        QTest::newRow("on the external screen: its guides")
            << QRectF(2140, 350, 680, 520) << externalDefault << externalKey << true;
    }
    void dragSnapsAndRemembers() {
        QFETCH(QRectF, draggedTo);
        QFETCH(QRectF, expected);
        QFETCH(QString, key);
        QFETCH(bool, guides);
        Fixture f;
        f.controller->showPanel();
        // The fake only reports the drag and does not move itself, so the frame compared next is
        // the one the controller set.
        f.window->userDrags(draggedTo);
        QCOMPARE(f.window->frame(), expected);
        // The position is stored during the drag already, before the button is released.
        QCOMPARE(f.positions().value(key), (LauncherPanelPosition{expected.x(), expected.y()}));
        QCOMPARE(f.window->guides.has_value(), guides);
        if (guides)
            QCOMPARE(f.window->guides->screen, key == laptopKey ? laptop : external);
        // Releasing the button must clear the guides whether or not any were shown.
        f.window->userReleases();
        QVERIFY(!f.window->guides);
    }

    void guidesShowOnlyTheLinesThatSnapped() {
        Fixture f;
        f.controller->showPanel();
        f.window->userDrags(QRectF(426, 0, 680, 520)); // the centre only
        QCOMPARE(f.window->guides->verticalX, std::optional<double>(756));
        QCOMPARE(f.window->guides->horizontalY, std::nullopt);
        f.window->userDrags(QRectF(0, 219, 680, 520)); // the top guide only
        QCOMPARE(f.window->guides->verticalX, std::nullopt);
        QCOMPARE(f.window->guides->horizontalY, std::optional<double>(744));
        f.window->userDrags(QRectF(0, 0, 680, 520)); // nothing: hidden, drag goes on
        QVERIFY(!f.window->guides);
        f.window->userDrags(QRectF(426, 0, 680, 520));
        QVERIFY(f.window->guides);
        // Hiding in the middle of a drag must take the guides down too, since no release has been
        // reported that would do it.
        f.controller->hidePanel();
        QVERIFY(!f.window->guides);
    }

    void lostKeyboard_data() {
        QTest::addColumn<bool>("inMode");
        QTest::addColumn<bool>("updating");
        QTest::addColumn<bool>("otherOrvWindowIsKey");
        QTest::addColumn<bool>("hides");
        // The first row is the plain case that hides. Each row after it changes one condition, and
        // that alone must keep the panel open.
        QTest::newRow("at the root") << false << false << false << true;
        QTest::newRow("inside a mode") << true << false << false << false;
        QTest::newRow("while an update runs") << false << true << false << false;
        QTest::newRow("another Orv window took the keyboard") << false << false << true << false;
    }
    void lostKeyboard() {
        QFETCH(bool, inMode);
        QFETCH(bool, updating);
        QFETCH(bool, otherOrvWindowIsKey);
        QFETCH(bool, hides);
        Fixture f;
        if (inMode)
            f.controller->showPanel(mode(QStringLiteral("orv.mode.a")));
        else
            f.controller->showPanel();
        // The typed text shows which path was taken: hiding resets the query, staying open keeps
        // it.
        f.model().setQuery(QStringLiteral("typed"));
        if (updating)
            f.updates.noteInstalling();
        f.window->loseKeyboard();
        // Nothing happens in the turn that reported the loss: the window
        // that took the keyboard may not be known yet.
        f.window->otherWindowIsKey = otherOrvWindowIsKey;
        QVERIFY(f.window->isVisible());
        Orv::Testing::runPostedEvents();
        QCOMPARE(f.window->isVisible(), !hides);
        QCOMPARE(f.model().query(), hides ? QString() : QStringLiteral("typed"));
    }
};

ORV_TEST_MAIN(PanelControllerTest)
#include "tst_PanelController.moc"
