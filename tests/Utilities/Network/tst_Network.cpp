// SPDX-License-Identifier: GPL-3.0-or-later
// The Wi-Fi rows and commands over a fake Wi-Fi.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "OrvTest.h"
#include "Platform/fake/FakeWifi.h"
#include "Utilities/Network/NetworkActionResult.h"
#include "Utilities/Network/NetworkInstall.h"

using namespace Orv;

// QTest::addColumn and QFETCH carry Wifi::State through Qt's metatype system, and this macro
// registers it for them. It has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(Orv::Wifi::State)

namespace {

// The tables below vary these members: the first is false where there is no Wi-Fi device, the
// second is the radio switch, the third the joined network. A fourth, left at its default here, is
// passed as false for the rows without NetworkManager.
const Wifi::State connectedHome{true, true, u"Home"_qs};
const QString toggleRow = u"Toggle Wi-Fi"_qs;
const QString settingsRow = u"Open Wi-Fi Settings"_qs;

} // namespace

// Drives the network rows and commands from outside: a test sets the fake's state, then either
// searches the installed provider or performs a command by its id, and compares the rows, the
// recorded requests or the reported failure. Qt Test pairs each slot with the _data slot of the
// same name and runs it once per table row.
class NetworkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every table row, so recorded requests and the settings
    // count start afresh and no state leaks between rows.
    void init() {
        m_wifi = std::make_unique<FakeWifi>();
        m_wifi->setState(connectedHome);
        m_contributions = std::make_unique<ContributionRegistry>();
        m_commands = std::make_unique<CommandRegistry>();
        installNetwork(*m_contributions, *m_commands, *m_wifi);
    }

    void keepsTheRowsTheQueryMatches_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        // The lists are compared in order, so this also fixes that the toggle row comes before the
        // settings row.
        const QStringList both{toggleRow, settingsRow};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("blank") << u"   "_qs << QStringList{};
        for (const QString& keyword :
             {u"wifi"_qs, u"Wi-Fi"_qs, u"wireless"_qs, u"network"_qs, u"net"_qs}) {
            // The keyword goes through "%s" because addRow takes a printf-style format.
            QTest::addRow("%s", qPrintable(keyword)) << keyword << both;
        }
        QTest::newRow("toggle") << u"toggle"_qs << QStringList{toggleRow};
        QTest::newRow("open") << u"open"_qs << QStringList{settingsRow};
        QTest::newRow("air") << u"air"_qs << QStringList{toggleRow};
        QTest::newRow("airport") << u"airport"_qs << QStringList{toggleRow};
        QTest::newRow("pass") << u"pass"_qs << QStringList{settingsRow};
        QTest::newRow("connect") << u"connect"_qs << QStringList{settingsRow};
        // Two characters are enough here because "fi" begins a word of "Wi-Fi" once the hyphen
        // splits it.
        QTest::newRow("fi: a title word") << u"fi"_qs << both;
        QTest::newRow("ifi: contained, 3 characters") << u"ifi"_qs << both;
        // "if" lies inside "wifi" just as "ifi" does, but it begins no word and has only two
        // characters, so neither row is kept.
        QTest::newRow("if: too short to be contained") << u"if"_qs << QStringList{};
        // "Open Wi-Fi Settings" contains this text apart from case, yet no row is expected: a
        // query spanning several words isn't matched as a piece of the title.
        QTest::newRow("wi-fi settings") << u"wi-fi settings"_qs << QStringList{};
        QTest::newRow("wifi settings") << u"wifi settings"_qs << QStringList{};
        // The subtitle names the network, but only titles and keywords select.
        QTest::newRow("home") << u"home"_qs << QStringList{};
    }
    void keepsTheRowsTheQueryMatches() {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        const SearchQuery searchQuery(query);
        QStringList got;
        for (const auto& result : search(searchQuery)) {
            got.append(result->title());
            // A kept row must also score above zero for the same query, so that selecting and
            // ranking agree. The title is printed to show which row failed.
            QVERIFY2(result->score(searchQuery) > 0, qPrintable(result->title()));
        }
        QCOMPARE(got, titles);
    }

    void toggleRowTellsTheState_data() {
        QTest::addColumn<Wifi::State>("state");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<ResultIcon>("icon");
        const ResultIcon on = ResultIcon::tile(u"wifi"_qs, TileTint::Blue);
        const ResultIcon off = ResultIcon::tile(u"wifi.slash"_qs, TileTint::Gray);
        const QString offText = u"Currently off \u2014 Enter to turn on"_qs;
        QTest::newRow("connected") << connectedHome << u"On \u00b7 connected to Home"_qs << on;
        QTest::newRow("not associated")
            << Wifi::State{true, true, {}} << u"On \u00b7 not associated"_qs << on;
        QTest::newRow("off") << Wifi::State{true, false, {}} << offText << off;
        // The radio switch is on, but there is nothing to switch.
        QTest::newRow("no Wi-Fi device") << Wifi::State{false, true, {}} << offText << off;
        // The fourth member decides the subtitle here: with the first three alone, the row would
        // read as off.
        QTest::newRow("no NetworkManager")
            << Wifi::State{false, false, {}, false}
            << u"Wi-Fi can't be controlled (NetworkManager isn't running)"_qs << off;
    }
    void toggleRowTellsTheState() {
        QFETCH(Wifi::State, state);
        QFETCH(QString, subtitle);
        QFETCH(ResultIcon, icon);
        // The provider was installed while the state was connectedHome, so the rows must follow a
        // later change rather than keep what they saw at installation.
        m_wifi->setState(state);
        const SearchResultList results = search(SearchQuery(u"wifi"_qs));
        // QCOMPARE returns from the test on a mismatch, which keeps the indexing below in range.
        QCOMPARE(results.size(), 2);
        QCOMPARE(results[0]->subtitle(), subtitle);
        QCOMPARE(results[0]->icon(), icon);
        // The settings row is expected to look the same in every state.
        QCOMPARE(results[1]->subtitle(), u"Browse + connect to networks (handles passwords)"_qs);
        QCOMPARE(results[1]->icon(),
                 ResultIcon::tile(u"antenna.radiowaves.left.and.right"_qs, TileTint::Indigo));
    }

    void rowsRunTheirCommands() {
        const SearchResultList results = search(SearchQuery(u"wifi"_qs));
        // The id is "orv.network.row." followed by the command's id, and the usage key is
        // "orv.network." followed by it, hence the repeated "orv.network".
        QCOMPARE(results[0]->id(), u"orv.network.row.orv.network.toggleWiFi"_qs);
        QCOMPARE(results[0]->usageKey(), u"orv.network.orv.network.toggleWiFi"_qs);
        QCOMPARE(results[0]->primaryInvocation().id, CommandID("orv.network.toggleWiFi"));
        QVERIFY(!results[0]->primaryInvocation().argument);
        QCOMPARE(results[0]->primaryActionTitle(), u"Open"_qs);
        QVERIFY(!results[0]->keepsPanelOpen());
        QCOMPARE(results[1]->id(), u"orv.network.row.orv.network.openWiFiSettings"_qs);
        QCOMPARE(results[1]->usageKey(), u"orv.network.orv.network.openWiFiSettings"_qs);
        QCOMPARE(results[1]->primaryInvocation().id, CommandID("orv.network.openWiFiSettings"));
    }

    // A toggle that cannot happen (no device, no NetworkManager, a refusal)
    // tells the user rather than close the panel as if it had.
    void toggleSwitchesToTheOppositeState_data() {
        QTest::addColumn<Wifi::State>("state");
        QTest::addColumn<bool>("accepted"); // whether the system takes a request
        // The on/off values asked of the fake, in order: starting from on, one toggle gives
        // {false}.
        QTest::addColumn<QList<bool>>("requests");
        QTest::addColumn<QString>("reported"); // empty: none
        const QString couldNotTurnOn = u"Couldn't turn Wi-Fi on"_qs;
        QTest::newRow("on") << connectedHome << true << QList<bool>{false} << QString();
        QTest::newRow("off") << Wifi::State{true, false, {}} << true << QList<bool>{true}
                             << QString();
        // A refused request is still recorded, so the list matches the accepted case and only the
        // reported text differs.
        QTest::newRow("on, refused")
            << connectedHome << false << QList<bool>{false} << u"Couldn't turn Wi-Fi off"_qs;
        QTest::newRow("off, refused")
            << Wifi::State{true, false, {}} << false << QList<bool>{true} << couldNotTurnOn;
        // The system would accept a request, but the empty list shows that the command must give
        // up before making one.
        QTest::newRow("no Wi-Fi device")
            << Wifi::State{false, false, {}} << true << QList<bool>{} << couldNotTurnOn;
        QTest::newRow("no NetworkManager")
            << Wifi::State{false, false, {}, false} << true << QList<bool>{} << couldNotTurnOn;
    }
    void toggleSwitchesToTheOppositeState() {
        QFETCH(Wifi::State, state);
        QFETCH(bool, accepted);
        QFETCH(QList<bool>, requests);
        QFETCH(QString, reported);
        m_wifi->setState(state);
        m_wifi->acceptsRequests = accepted;
        // waitFor runs an event loop until the coroutine finishes, so the requests are complete
        // when they are compared.
        const std::optional<QString> failure = QCoro::waitFor(
            m_commands->performReportingFailure({"orv.network.toggleWiFi", std::nullopt}));
        QCOMPARE(m_wifi->enableRequests(), requests);
        // No failure becomes an empty string, matching the table's empty "reported" column.
        QCOMPARE(failure.value_or(QString()), reported);
    }

    void settingsCommandOpensTheSettings() {
        QCoro::waitFor(m_commands->perform({"orv.network.openWiFiSettings", std::nullopt}));
        QCOMPARE(m_wifi->settingsOpened(), 1);
    }

    void registersTheProviderAndCommands() {
        // Exactly one provider is expected, which is what lets search() use the first one.
        QCOMPARE(m_contributions->providers().size(), 1);
        QCOMPARE(m_contributions->providers()[0]->id(), u"orv.network"_qs);
        QCOMPARE(m_contributions->providers()[0]->priority(), 33);
        const auto toggle = m_commands->command("orv.network.toggleWiFi");
        const auto settings = m_commands->command("orv.network.openWiFiSettings");
        // Both lookups are checked before they are dereferenced below.
        QVERIFY(toggle && settings);
        QCOMPARE(toggle->title(), u"Toggle Wi-Fi"_qs);
        // The command's own subtitle is fixed text, unlike the toggle row's, which follows the
        // Wi-Fi state.
        QCOMPARE(toggle->subtitle(), u"Turn the Wi-Fi radio on or off"_qs);
        QCOMPARE(settings->title(), u"Open Wi-Fi Settings"_qs);
        QCOMPARE(settings->subtitle(),
                 u"Browse, connect, and enter passwords for Wi-Fi networks"_qs);
    }

private:
    // Needs init() to have installed a provider, since constFirst() requires a non-empty list.
    // Blocking until the search ends also keeps a temporary query passed by the caller alive
    // throughout.
    SearchResultList search(const SearchQuery& query) {
        return QCoro::waitFor(m_contributions->providers().constFirst()->search(query));
    }

    // Declared first so that it is destroyed last: members go in reverse order, and what is
    // installed in the registries works on this fake by reference.
    std::unique_ptr<FakeWifi> m_wifi;
    std::unique_ptr<ContributionRegistry> m_contributions;
    std::unique_ptr<CommandRegistry> m_commands;
};

// The class has Q_OBJECT in a .cpp file, so its moc file is included below, after the full class
// definition.
ORV_TEST_MAIN(NetworkTest)
#include "tst_Network.moc"
