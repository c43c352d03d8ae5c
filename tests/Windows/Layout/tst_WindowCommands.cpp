// SPDX-License-Identifier: GPL-3.0-or-later
// The window layout rows and commands over the fake window layer: which
// rows a query finds, what a row runs, what a command asks of the frontmost
// application's focused window, and what it tells the user when it cannot.

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "OrvTest.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeScreens.h"
#include "SearchFakes.h"
#include "Windows/Layout/WindowActionResult.h"
#include "Windows/Layout/WindowCommandTable.h"
#include "Windows/Layout/WindowLayoutInstall.h"
#include "Windows/Layout/WindowsProvider.h"

#include <QCoro/QCoroTask>

using namespace Orv;

namespace {

constexpr uint ownUid = 1000;
const ScreenDescription primary{1, QRectF(0, 0, 1920, 1080), QRectF(0, 70, 1920, 985)};
const ScreenDescription second{2, QRectF(1920, 0, 2560, 1440), QRectF(1920, 0, 2560, 1415)};

// The editor (501) frontmost with one window on the main screen, the
// commands over it.
struct Desktop {
    Desktop() {
        screens.setScreens({primary, second});
        editor.pid = 501;
        editor.startTime = 5010;
        editor.uid = ownUid;
        editor.name = QStringLiteral("Editor");
        editor.windows = {41};
        processes.set(editor.pid, {editor.startTime, ownUid, {}});
        window.id = 41;
        window.pid = editor.pid;
        window.frame = QRectF(100, 200, 800, 600);
        appWindows.setWindows({window});
        appWindows.setFrontmostApp(editor);
        appWindows.setActiveWindow(41);
        installWindowLayout(contributions, commands, WindowServices{appWindows, screens});
    }
    // Runs the command `id` to its end, as the launcher does; what it
    // reported to the user, none when it worked.
    std::optional<QString> run(const CommandID& id) {
        return QCoro::waitFor(commands.command(id)->performReportingFailure(std::nullopt));
    }

    RunningApp editor;
    AppWindow window;
    FakeScreens screens;
    FakeProcessReader processes;
    FakeAppWindows appWindows{processes, ownUid};
    ContributionRegistry contributions;
    CommandRegistry commands;
};

QStringList titlesFound(WindowsProvider& provider, const QString& query) {
    QStringList titles;
    for (const auto& result : QCoro::waitFor(provider.search(SearchQuery(query))))
        titles.append(result->title());
    return titles;
}

} // namespace

class WindowCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The subtitles rank, never select: "snap" is a keyword of the halves
    // only, though the quarters' subtitles say it.
    void queriesFindTheirRows_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("snap") << u"snap"_qs
                              << QStringList{u"Left Half"_qs, u"Right Half"_qs, u"Top Half"_qs,
                                             u"Bottom Half"_qs};
        QTest::newRow("corner") << u"  Corner\n"_qs
                                << QStringList{u"Top Left Quarter"_qs, u"Top Right Quarter"_qs,
                                               u"Bottom Left Quarter"_qs,
                                               u"Bottom Right Quarter"_qs};
        QTest::newRow("third") << u"third"_qs
                               << QStringList{u"Left Third"_qs, u"Center Third"_qs,
                                              u"Right Third"_qs};
        QTest::newRow("display") << u"display"_qs
                                 << QStringList{u"Move to Next Display"_qs,
                                                u"Move to Previous Display"_qs};
        QTest::newRow("next") << u"next"_qs << QStringList{u"Move to Next Display"_qs};
        QTest::newRow("the title's beginning")
            << u"move to next display"_qs << QStringList{u"Move to Next Display"_qs};
        // Within the title but at none of its words' starts: not strong.
        QTest::newRow("words inside the title") << u"next display"_qs << QStringList{};
        QTest::newRow("blank") << u"   "_qs << QStringList{};
        QTest::newRow("a subtitle's word only") << u"leftmost"_qs << QStringList{};
    }
    void queriesFindTheirRows() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        WindowsProvider provider;
        QCOMPARE(titlesFound(provider, query), titles);
    }

    // The provider and every command are installed; a row runs its command
    // and keeps the doubled usage key stored usage depends on.
    void everyRowRunsItsCommand() {
        Desktop desktop;
        QCOMPARE(desktop.contributions.providers().size(), 1);
        const auto& provider = desktop.contributions.providers().constFirst();
        QCOMPARE(provider->id(), u"orv.windows"_qs);
        QCOMPARE(provider->priority(), 33);
        const QList<WindowCommandEntry>& table = windowCommandTable();
        QCOMPARE(table.size(), 15);
        for (const WindowCommandEntry& entry : table) {
            const auto command = desktop.commands.command(entry.id);
            QVERIFY2(command, qPrintable(entry.id.value));
            QCOMPARE(command->title(), entry.title);
            QCOMPARE(command->subtitle(), std::optional(entry.commandSubtitle));
            QVERIFY(command->showsInCommandList());
        }
        const WindowActionResult leftHalf(table.at(2));
        QCOMPARE(leftHalf.id(), u"orv.windows.row.orv.windows.leftHalf"_qs);
        QCOMPARE(leftHalf.usageKey(), u"orv.windows.orv.windows.leftHalf"_qs);
        QCOMPARE(leftHalf.subtitle(), std::optional(u"Snap to the left half"_qs));
        QCOMPARE(leftHalf.primaryInvocation().id, CommandID("orv.windows.leftHalf"));
        QCOMPARE(leftHalf.primaryActionTitle(), u"Open"_qs);
        QVERIFY(!leftHalf.keepsPanelOpen());
    }

    void aLayoutMovesAndSizesTheFocusedWindow() {
        Desktop desktop;
        QCOMPARE(desktop.run("orv.windows.leftHalf"), std::nullopt);
        QCOMPARE(desktop.appWindows.frameRequests(),
                 (QList{FakeAppWindows::FrameRequest{41, QRectF(0, 70, 960, 985), true}}));
        QCOMPARE(desktop.run("orv.windows.nextDisplay"), std::nullopt);
        QCOMPARE(desktop.appWindows.frameRequests().constLast().frame,
                 QRectF(2304, 212.25, 1792, 990.5));
    }

    // A window of fixed size moves once, and the user is told it did not
    // take its new frame (the launcher keeps its panel open to say so).
    void aRefusedSizeLeavesTheWindowMovedAndSaysSo() {
        Desktop desktop;
        desktop.appWindows.setFrameResponse(FakeAppWindows::FrameResponse::RefusesSize);
        QCOMPARE(desktop.run("orv.windows.maximize"), std::optional(u"Couldn't move Editor"_qs));
        QCOMPARE(desktop.appWindows.frameRequests().size(), 1);
    }

    // Nothing to act on: nothing moves, and the user is told.
    void withoutAWindowNothingMoves_data() {
        QTest::addColumn<bool>("frontmost");
        QTest::addColumn<bool>("window");
        QTest::newRow("no frontmost application") << false << true;
        QTest::newRow("no focused window") << true << false;
    }
    void withoutAWindowNothingMoves() {
        QFETCH(bool, frontmost);
        QFETCH(bool, window);
        Desktop desktop;
        if (!frontmost)
            desktop.appWindows.setFrontmostApp(std::nullopt);
        if (!window)
            desktop.appWindows.setWindows({});
        QCOMPARE(desktop.run("orv.windows.center"), std::optional(u"No window to move"_qs));
        QVERIFY(desktop.appWindows.frameRequests().isEmpty());
    }

    // Return on a layout row that finds nothing to move, in the launcher:
    // the panel stays open (the run does not ask to hide it) and its toast
    // says why, as for a window that would not move.
    void aFailedLayoutKeepsThePanelOpenWithItsToast_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no window") << false << u"No window to move"_qs;
        QTest::newRow("a refused frame") << true << u"Couldn't move Editor"_qs;
    }
    void aFailedLayoutKeepsThePanelOpenWithItsToast() {
        QFETCH(bool, window);
        QFETCH(QString, toast);
        Desktop desktop;
        if (!window)
            desktop.appWindows.setWindows({});
        desktop.appWindows.setFrameResponse(FakeAppWindows::FrameResponse::RefusesSize);
        Orv::Testing::AppsSearchHarness launcher;
        // The commands only: the row is published by hand.
        ContributionRegistry rowsElsewhere;
        installWindowLayout(rowsElsewhere, launcher.commands,
                            WindowServices{desktop.appWindows, desktop.screens});
        launcher.show(u"left half"_qs,
                      {std::make_shared<WindowActionResult>(windowCommandTable().at(2))});
        QCOMPARE(launcher.model.results().size(), 1);

        QVERIFY(!QCoro::waitFor(launcher.model.submit()));
        QVERIFY(launcher.model.toasts().current());
        QCOMPARE(launcher.model.toasts().current()->text, toast);
        QCOMPARE(launcher.model.toasts().current()->systemImage,
                 u"exclamationmark.triangle.fill"_qs);
    }
};

ORV_GUI_TEST_MAIN(WindowCommandsTest)
#include "tst_WindowCommands.moc"
