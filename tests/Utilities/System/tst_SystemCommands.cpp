// SPDX-License-Identifier: GPL-3.0-or-later
// The system commands over a fake SystemControl: each starts its operation
// and none makes the launcher wait for it.

#include "OrvTest.h"
#include "Platform/fake/FakeSystemControl.h"
#include "SearchFakes.h"
#include "Utilities/System/SystemCommandsFeature.h"
#include "Utilities/System/SystemProvider.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Orv::AnyCommandArgument;
using Orv::CommandID;
using Orv::FakeSystemControl;
using namespace Orv::Testing;

namespace {

// Installs the feature into registries of its own, one set per test. The feature is the last
// member and so is destroyed first, while the registries and the control it was installed with
// still exist.
struct Fixture {
    Orv::ContributionRegistry contributions;
    Orv::CommandRegistry commands;
    FakeSystemControl control;
    std::unique_ptr<Orv::SystemCommandsFeature> feature;

    explicit Fixture(std::optional<QString> desktopLockKeys = std::nullopt) {
        // Set before the install, so the keys are in place whenever the feature reads them.
        // nullopt stands for a desktop without lock keys.
        control.setLockScreenShortcut(std::move(desktopLockKeys));
        feature = Orv::SystemCommandsFeature::install(contributions, commands, control);
    }

    // Looks the command up anew on each call, which lets QTRY_COMPARE poll it until a changed
    // subtitle appears.
    std::optional<QString> lockCommandSubtitle() const {
        return commands.command(CommandID(u"orv.system.lockScreen"_s))->subtitle();
    }

    // Waits until the command returns, which is not the same as the operation being done: a held
    // operation is still pending afterwards.
    void perform(const QString& id, std::optional<AnyCommandArgument> argument = std::nullopt) {
        QCoro::waitFor(commands.perform({CommandID(id), std::move(argument)}));
    }
};

} // namespace

class SystemCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows feed command_startsItsOperation further down. id and operation are separate columns
    // because the names can differ: "sleep" calls suspend, and "ejectAll" calls ejectAllDisks.
    void command_startsItsOperation_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("sleep") << u"orv.system.sleep"_s << u"suspend"_s << u"Sleep"_s
                               << u"Put the computer to sleep right now"_s;
        QTest::newRow("restart") << u"orv.system.restart"_s << u"restart"_s << u"Restart"_s
                                 << u"Restart the computer (asks each app to quit first)"_s;
        QTest::newRow("shutdown") << u"orv.system.shutdown"_s << u"shutDown"_s << u"Shut Down"_s
                                  << u"Shut the computer down (asks each app to quit first)"_s;
        // The plain subtitle is right here because that test's fixture has no lock keys and never
        // becomes active.
        QTest::newRow("lockScreen") << u"orv.system.lockScreen"_s << u"lockScreen"_s
                                    << u"Lock Screen"_s << u"Lock immediately"_s;
        // The command list's subtitle differs from the row's here.
        QTest::newRow("logOut") << u"orv.system.logOut"_s << u"logOut"_s << u"Log Out"_s
                                << u"End the current session (confirms first)"_s;
        QTest::newRow("emptyTrash")
            << u"orv.system.emptyTrash"_s << u"emptyTrash"_s << u"Empty Trash"_s
            << u"Permanently delete every item in the Trash"_s;
        QTest::newRow("toggleDarkMode")
            << u"orv.system.toggleDarkMode"_s << u"toggleDarkMode"_s << u"Toggle Dark Mode"_s
            << u"Flip the system appearance between Light and Dark"_s;
        QTest::newRow("toggleHiddenFiles")
            << u"orv.system.toggleHiddenFiles"_s << u"toggleHiddenFiles"_s
            << u"Toggle Hidden Files"_s << u"Show / hide dot-files in the file choosers"_s;
        QTest::newRow("ejectAll") << u"orv.system.ejectAll"_s << u"ejectAllDisks"_s
                                  << u"Eject All Disks"_s
                                  << u"Unmount every removable / external volume"_s;
        QTest::newRow("quitAllApps")
            << u"orv.system.quitAllApps"_s << u"quitAllApplications"_s << u"Quit All Apps"_s
            << u"Politely terminate every other running app"_s;
    }
    // The lock row and command name the keys the desktop locks with, once
    // read (when Orv first becomes active), and no key at all where it has
    // none.
    void lockScreen_namesTheDesktopsOwnKeys_data() {
        QTest::addColumn<std::optional<QString>>("desktopKeys");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("GNOME's Super+L")
            << std::optional(u"Super+L"_s) << u"Lock immediately — same as Super+L"_s;
        QTest::newRow("no lock keys") << std::optional<QString>() << u"Lock immediately"_s;
    }
    void lockScreen_namesTheDesktopsOwnKeys() {
        QFETCH(std::optional<QString>, desktopKeys);
        QFETCH(QString, subtitle);
        Fixture f(desktopKeys);
        // Starts the reading of the keys; without this call the subtitle would stay at its plain
        // form.
        f.feature->applicationBecameActive();
        // The reading may finish after the call above has returned, so the check is repeated while
        // the event loop runs. Once it passes, the row found below can be compared directly.
        QTRY_COMPARE(f.lockCommandSubtitle(), std::optional(subtitle));
        const Orv::SearchResultList rows = QCoro::waitFor(
            f.contributions.providers().constFirst()->search(Orv::SearchQuery(u"lock"_s)));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.constFirst()->subtitle(), std::optional(subtitle));
    }

    // Reading the keys runs a settings tool: the launch leaves it for the
    // first time Orv becomes active, and later activations do not run it
    // again.
    void lockKeys_readOnceAtTheFirstActivation() {
        Fixture f(u"Super+L"_s);
        // Gives anything the install might have queued a chance to run, so the zero reads below
        // show that the launch itself reads nothing.
        drainEventLoop();
        QCOMPARE(f.control.lockScreenShortcutReads(), 0);
        QCOMPARE(f.lockCommandSubtitle(), std::optional(u"Lock immediately"_s));

        f.feature->applicationBecameActive();
        // Waits for the first reading to arrive before activating again, so the second activation
        // meets keys that are already known.
        QTRY_COMPARE(f.lockCommandSubtitle(),
                     std::optional(u"Lock immediately — same as Super+L"_s));
        f.feature->applicationBecameActive();
        // A second reading would have the chance to run here and raise the count to 2.
        drainEventLoop();
        QCOMPARE(f.control.lockScreenShortcutReads(), 1);
    }

    void command_startsItsOperation() {
        QFETCH(QString, id);
        QFETCH(QString, operation);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        Fixture f;
        const std::shared_ptr<Orv::Command> command = f.commands.command(CommandID(id));
        QVERIFY(command);
        QCOMPARE(command->title(), title);
        QCOMPARE(command->subtitle(), std::optional<QString>(subtitle));
        QVERIFY(command->showsInCommandList());

        // The argument plays no part.
        f.perform(id);
        // The operation must appear twice in the calls, once for each perform, whether or not an
        // argument came along.
        f.perform(id, AnyCommandArgument(u"ignored"_s));
        QCOMPARE(f.control.calls(), (QStringList{operation, operation}));
    }

    void registration_addsTheProviderAndACommandForEveryRow() {
        Fixture f;
        QCOMPARE(f.contributions.providers().size(), 1);
        const auto& provider = f.contributions.providers().constFirst();
        QCOMPARE(provider->id(), u"orv.system"_s);
        QCOMPARE(provider->priority(), 35);
        // The count guards against extra listed commands, while the loop below makes sure that
        // each row of the provider has its command.
        QCOMPARE(f.commands.listedCommands().size(), 10);
        for (const Orv::SystemActionResult& row : Orv::SystemProvider::standardActions())
            QVERIFY2(f.commands.command(row.commandID()), qPrintable(row.commandID().value));
    }

    void perform_returnsBeforeTheOperationFinishes() {
        Fixture f;
        // While holding, the fake records a call but leaves the operation unfinished until
        // release(). If the command waited for it, perform would never return, since release()
        // comes only afterwards.
        f.control.setHolding(true);
        f.perform(u"orv.system.emptyTrash"_s);
        QCOMPARE(f.control.calls(), QStringList{u"emptyTrash"_s});
        // One operation still held after perform has returned is the proof that the command did
        // not wait.
        QCOMPARE(f.control.heldCount(), 1);
        f.control.release();
        QCOMPARE(f.control.heldCount(), 0);
    }

    // From typing to the desktop: the row is found after the model's delay for
    // its tier, Return hides the panel while the desktop is still busy, and the
    // use is recorded under the row's doubled key.
    void submittingARow_startsTheOperationAndHidesThePanel() {
        SearchHarness h;
        FakeSystemControl control;
        // The feature goes into the harness's registries, so the search model there finds its rows
        // and runs its commands.
        const auto feature =
            Orv::SystemCommandsFeature::install(h.contributions, h.commands, control);
        h.search(u"sleep"_s);
        // The harness's clock moves only by hand. Advancing it 100 ms passes the model's delay,
        // and draining the loop then lets the results arrive.
        h.clock.advance(100ms);
        drainEventLoop();
        QCOMPARE(h.model.results().size(), 1);
        QCOMPARE(h.model.results().constFirst()->id(), u"orv.system.row.orv.system.sleep"_s);

        // Held before submitting, so submit() can return true only if it does not wait for the
        // suspend to finish.
        control.setHolding(true);
        QVERIFY(QCoro::waitFor(h.model.submit()));
        QCOMPARE(control.calls(), QStringList{u"suspend"_s});
        QCOMPARE(control.heldCount(), 1);
        // The key is "orv.system." followed by the full command ID "orv.system.sleep", which is
        // why the prefix stands twice.
        QCOMPARE(h.usage.stats().value(u"orv.system.orv.system.sleep"_s).count, 1);
        control.release();
    }
};

ORV_TEST_MAIN(SystemCommandsTest)
#include "tst_SystemCommands.moc"
