// SPDX-License-Identifier: GPL-3.0-or-later
// The feature docs/architecture.md's recipe A builds, installed the way the
// program installs one: before the panel exists, pasting through the panel
// handle. Reached through the launcher's own views, its row draws its typed
// row data, and Return pastes the face where the user was.

#include "../Shell/Panel/FakePanelSurface.h"
#include "Core/Launcher/PanelHandle.h"
#include "Core/Search/SearchModel.h"
#include "EventLoop.h"
#include "Kaomoji/Faces/FacesInstall.h"
#include "LauncherViews/LauncherSearch.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/fake/FakeScreens.h"
#include "RowFakes.h"
#include "SearchFakes.h"
#include "SearchServices.h"
#include "Shell/Panel/PanelController.h"
#include "StoreFiles.h"

#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

// Runs the faces feature end to end over fakes: typing in the launcher finds a face, its own QML
// row draws it, and Return hides the panel and pastes. Fixture wires the parts in the program's
// order, with the faces installed before the controller exists and the panel handle attached to it
// afterwards. The test then drives the view with keys and the paste delay with the services'
// clock. The plugin imports link in the QML modules that the views load by name.
Q_IMPORT_QML_PLUGIN(Orv_KaomojiPlugin)
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The faces installed first, then the panel, over a fake window on one
// screen, drawn by the launcher's content view.
struct Fixture {
    // Members are built from the top down and destroyed from the bottom up, so the environment
    // comes before the services and outlives them.
    StoreTestEnvironment environment;
    SearchServices services;
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    FakeScreens screens;
    // Handed to installFaces while it still has no controller behind it; attach supplies one
    // later.
    PanelHandle panel;
    // Borrowed: the controller's surface factory sets it and gives the ownership away, so it must
    // not be used once the controller is gone.
    FakePanelSurface* window = nullptr;
    std::unique_ptr<PanelController> controller;
    std::unique_ptr<LauncherSearch> search;
    std::unique_ptr<QmlViewFixture> view = viewWithFakeIcons();

    Fixture() {
        // recipe: begin installLine
        installFaces(services.contributions, services.commands,
                     pasteServicesThrough(panel, clipboard, keystroke, services.clock));
        // recipe: end installLine
        screens.setScreens({{1, {0, 0, 1512, 982}, {0, 0, 1512, 944}}});
        // Inside the only screen, which spans 1512 by 982.
        screens.setPointerLocation({700, 500});
        controller =
            std::make_unique<PanelController>(PanelController::Services{services.contributions,
                                                                        services.commands,
                                                                        services.usage,
                                                                        services.aliases,
                                                                        services.settings,
                                                                        services.clock,
                                                                        screens,
                                                                        nullptr,
                                                                        {}},
                                              [this](SearchModel&, QSizeF) {
                                                  auto surface =
                                                      std::make_unique<FakePanelSurface>();
                                                  // Taken before the return, which moves the surface
                                                  // out of this function.
                                                  window = surface.get();
                                                  return surface;
                                              });
        // From here on a paste that goes through the handle reaches this controller.
        panel.attach(*controller, controller->handleCalls());
        // Built over the controller's own search model, so what is typed in the view searches the
        // panel's model.
        search =
            std::make_unique<LauncherSearch>(controller->searchModel(), services.contributions);
    }
    // Takes things down from the user to the used: the view draws `search`, and `search` works on
    // the controller's model. Posted events run last, while the services and fakes they may touch
    // still exist.
    ~Fixture() {
        view.reset();
        search.reset();
        controller.reset();
        runPostedEvents();
    }

    // Returns false when the QML does not load, leaving the reason in the view's errors. On
    // success the search field has the focus, without which the test's key clicks would not reach
    // it.
    bool load() {
        if (!view->load("import Orv.LauncherViews\nContentView {}",
                        {{u"search"_s, QVariant::fromValue(search.get())}}, QSize(680, 520)))
            return false;
        view->find(u"orv.searchField"_s)->forceActiveFocus();
        return true;
    }
    // A missing item gives an empty string, so a comparison fails with a readable message instead
    // of a null dereference.
    QString text(const QString& name) const {
        const QQuickItem* item = view->find(name);
        return item ? item->property("text").toString() : QString();
    }
};

} // namespace

class KaomojiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFaceIsPastedWhereTheUserWas() {
        Fixture f;
        f.controller->showPanel(1234);
        QVERIFY(f.window->isVisible());
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // "shr" is part of "shrug" and of no other name in the table.
        f.view->keyClicks(u"shr"_s);
        drainEventLoop();

        // Its own row, drawn from its typed row data.
        QTRY_VERIFY(f.view->find(u"example.kaomoji.row"_s));
        QCOMPARE(f.text(u"example.kaomoji.row.name"_s), u"shrug"_s);
        QCOMPARE(f.text(u"example.kaomoji.row.face"_s), u"¯\\_(ツ)_/¯"_s);
        // A row can exist and hold the right texts yet take no space, which the checks above would
        // not notice.
        QVERIFY(f.view->find(u"example.kaomoji.row"_s)->height() > 0);

        f.view->keyClick(Qt::Key_Return);
        drainEventLoop();
        QVERIFY(!f.window->isVisible());
        // The panel is already hidden, but the paste is still waiting for the clock, which moves
        // only when the test advances it.
        QCOMPARE(f.keystroke.posted, 0);
        // Advancing by exactly the delay is enough to let the paste finish.
        f.services.clock.advance(pasteDelayAfterHiding);
        drainEventLoop();
        QCOMPARE(f.clipboard.text(), std::optional(u"¯\\_(ツ)_/¯"_s));
        QCOMPARE(f.keystroke.posted, 1);
    }
};

ORV_GUI_TEST_MAIN(KaomojiTest)
#include "tst_Kaomoji.moc"
