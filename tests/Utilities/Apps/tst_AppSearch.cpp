// SPDX-License-Identifier: GPL-3.0-or-later
// The application search over a fake index, fake running applications and a
// fake launcher: the boosts, the merge of running and installed entries, the
// rows' subtitles and location labels, the provider's order and the two
// commands with their log lines.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Storage/XdgBaseDirectories.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeAppWindows.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/fake/FakeRunningApps.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "Utilities/Apps/AppCacheService.h"
#include "Utilities/Apps/AppLocationLabel.h"
#include "Utilities/Apps/AppSearchMerge.h"
#include "Utilities/Apps/AppSearchResult.h"
#include "Utilities/Apps/AppsInstall.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>

using namespace Orv;
using namespace std::chrono_literals;

// The tests run the real cache, provider and commands on top of fakes, wired together by
// installApps in init. Queries go in through the registered provider and invocations through the
// command registry. Installed applications come from m_installed, which the cache's folder scan
// returns, so a test fills it first and then refreshes or searches; running ones are set directly
// on the fake. Asynchronous work is awaited with QCoro::waitFor or the QTRY macros, and waiting
// times pass by advancing m_clock.
Q_DECLARE_METATYPE(AppEntry)

namespace {

// The fakes are built for this user, and the running applications and processes of the tests carry
// it too.
constexpr uint ownUid = 1000;

AppEntry installed(const QString& name, std::optional<QString> bundleID,
                   std::optional<QDateTime> lastUsed = {}, QString path = {}) {
    // The default lies in the first system data folder, so such entries get the location label
    // "Applications". The file itself is not created.
    if (path.isEmpty())
        path = XdgBaseDirectories::dataDirs().first() + u"/applications/"_qs +
               bundleID.value_or(name) + u".desktop"_qs;
    AppEntry entry;
    // Without a bundle identifier the path makes the id.
    entry.id = u"installed:"_qs + bundleID.value_or(path);
    entry.name = name;
    entry.bundleIdentifier = bundleID;
    entry.iconPath = path;
    entry.lastUsedDate = lastUsed;
    entry.kind = AppKind::installed(QUrl::fromLocalFile(path));
    return entry;
}

// Sets no icon path and no usage date. Without a bundle identifier the pid makes the id, as in
// "running:pid:4312".
AppEntry running(const QString& name, std::optional<QString> bundleID, qint32 pid) {
    AppEntry entry;
    entry.id = bundleID ? u"running:"_qs + *bundleID : u"running:pid:"_qs + QString::number(pid);
    entry.name = name;
    entry.bundleIdentifier = bundleID;
    entry.kind = AppKind::running(pid);
    return entry;
}

RunningApp runningApp(qint32 pid, QString name, QString desktopID) {
    RunningApp app;
    app.pid = pid;
    // Derived from the pid, 300 giving 3000. A test that wants the process to be recognised must
    // enter the same start time in m_reader.
    app.startTime = quint64(pid) * 10;
    app.uid = ownUid;
    app.name = std::move(name);
    app.desktopID = std::move(desktopID);
    // For pid 300 these are 30000 and 30001, the windows an activation is expected to name.
    app.windows = {quint32(pid) * 100, quint32(pid) * 100 + 1};
    return app;
}

QStringList ids(const QList<AppEntry>& entries) {
    QStringList list;
    for (const AppEntry& entry : entries)
        list.append(entry.id);
    return list;
}

// Both lie before the fake clock's start, 9:00 on 1 January 2026 going by the subtitle rows.
// lastWeek is exactly seven days earlier, hence "1 wk. ago".
const QDateTime yesterday = QDateTime(QDate(2025, 12, 31), QTime(9, 0), Qt::UTC);
const QDateTime lastWeek = QDateTime(QDate(2025, 12, 25), QTime(9, 0), Qt::UTC);

} // namespace

class AppSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_reader = std::make_unique<FakeProcessReader>();
        // The fake applications and windows read the same process table, so a process set once in
        // m_reader is seen by both.
        m_apps = std::make_unique<FakeRunningApps>(*m_reader, ownUid);
        m_windows = std::make_unique<FakeAppWindows>(*m_reader, ownUid);
        m_installed = {};
        AppIndexSources sources;
        // Runs on a worker and reads m_installed without a lock, so tests change that list while
        // no scan is running.
        sources.scanFolders = [this] {
            ++m_folderScans;
            return AppFolderScan{m_installed, {}};
        };
        // Adds nothing, so the list is complete after the folder scan.
        sources.scanExports = [](const QSet<QString>&, AppScanCollector&) {};
        m_folderScans = 0;
        m_cache = std::make_unique<AppCacheService>(m_clock, sources);
        m_contributions = std::make_unique<ContributionRegistry>();
        m_commands = std::make_unique<CommandRegistry>();
        m_launcher = std::make_unique<FakeApplicationLauncher>();
        // The time a launch has to carry; launchesOrFallsBack looks for it.
        m_eventTime.time = 4242;
        installApps(*m_contributions, *m_commands,
                    {*m_cache, *m_apps, *m_windows, *m_launcher, m_eventTime, m_clock});
    }

    void cleanup() {
        // No scan may still run on a worker when the fixture goes.
        QTRY_VERIFY(!m_cache->refreshTask().isValid());
    }

    // A running entry leads by 100 for an exact match, by 90 for a prefix and by 40 in the tiers
    // below; without a match both stay at 0. The lead does not lift a row over a better match
    // everywhere: a running prefix match at 1070 stays below an installed exact one at 1120.
    void boostsRunningAboveInstalledAtEveryTier_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("runningScore");
        QTest::addColumn<double>("installedScore");
        QTest::newRow("exact") << u"Safari"_qs << u"safari"_qs << 1220.0 << 1120.0;
        QTest::newRow("prefix") << u"Safari"_qs << u"saf"_qs << 1070.0 << 980.0;
        QTest::newRow("word prefix") << u"Visual Studio Code"_qs << u"studio"_qs << 860.0 << 820.0;
        QTest::newRow("acronym") << u"Visual Studio Code"_qs << u"vsc"_qs << 800.0 << 760.0;
        QTest::newRow("substring") << u"Safari"_qs << u"far"_qs << 660.0 << 620.0;
        QTest::newRow("no match") << u"Safari"_qs << u"xyz"_qs << 0.0 << 0.0;
    }

    void boostsRunningAboveInstalledAtEveryTier() {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(double, runningScore);
        QFETCH(double, installedScore);
        // Both rows have the same name and identifier, so the kind alone makes the difference in
        // score.
        const AppSearchResult runningRow(running(name, u"org.vendor.App"_qs, 300), m_clock);
        const AppSearchResult installedRow(installed(name, u"org.vendor.App"_qs), m_clock);
        // The row trims and lower-cases the query itself.
        const SearchQuery typed(u"  "_qs + query.toUpper() + u"\n"_qs);
        // In the first row the query handed over is two spaces, SAFARI and a line break.
        QCOMPARE(runningRow.score(typed), runningScore);
        QCOMPARE(installedRow.score(typed), installedScore);
    }

    void mergesRunningAndInstalled_data() {
        QTest::addColumn<QList<AppEntry>>("runningEntries");
        QTest::addColumn<QList<AppEntry>>("installedEntries");
        QTest::addColumn<QStringList>("expected");
        // The running entry wins although it has no date and the installed one was used yesterday.
        QTest::newRow("running hides its installed entry")
            << QList{running(u"Safari"_qs, u"org.vendor.Safari"_qs, 300)}
            << QList{installed(u"Safari"_qs, u"org.vendor.Safari"_qs, yesterday)}
            << QStringList{u"running:org.vendor.Safari"_qs};
        // Tool and tool meet as "tool"; the id of the result shows that the running one was kept.
        QTest::newRow("without ids, names meet in lower case")
            << QList{running(u"Tool"_qs, std::nullopt, 4312)}
            << QList{installed(u"tool"_qs, std::nullopt)} << QStringList{u"running:pid:4312"_qs};
        // The identifiers differ in case, so the equal names are not consulted and both entries
        // stay.
        QTest::newRow("ids keep their case")
            << QList{running(u"Editor"_qs, u"org.Editor"_qs, 10)}
            << QList{installed(u"Editor"_qs, u"org.editor"_qs)}
            << QStringList{u"running:org.Editor"_qs, u"installed:org.editor"_qs};
        QTest::newRow("of two installed, the first stays")
            << QList<AppEntry>{}
            << QList{installed(u"Mail"_qs, u"org.Mail"_qs, yesterday),
                     installed(u"Mail Old"_qs, u"org.Mail"_qs, lastWeek)}
            << QStringList{u"installed:org.Mail"_qs};
        // Both have the id "running:org.Term", so the ids cannot tell which one stayed; the test
        // compares the pid for this row.
        QTest::newRow("of two running, the later stays")
            << QList{running(u"Term"_qs, u"org.Term"_qs, 11),
                     running(u"Term"_qs, u"org.Term"_qs, 12)}
            << QList<AppEntry>{} << QStringList{u"running:org.Term"_qs};
        // Running gives no advantage in the merged order: beta stands between alpha and Gamma by
        // its name.
        QTest::newRow("dated first, newest first, then by name")
            << QList{running(u"beta"_qs, u"b"_qs, 20)}
            << QList{installed(u"Gamma"_qs, u"g"_qs), installed(u"Old"_qs, u"o"_qs, lastWeek),
                     installed(u"alpha"_qs, u"a"_qs), installed(u"New"_qs, u"n"_qs, yesterday)}
            << QStringList{u"installed:n"_qs, u"installed:o"_qs, u"installed:a"_qs, u"running:b"_qs,
                           u"installed:g"_qs};
    }

    void mergesRunningAndInstalled() {
        QFETCH(QList<AppEntry>, runningEntries);
        QFETCH(QList<AppEntry>, installedEntries);
        QFETCH(QStringList, expected);
        const QList<AppEntry> merged =
            mergeRunningAndInstalledApps(runningEntries, installedEntries);
        QCOMPARE(ids(merged), expected);
        // The running entry is the one kept, pid and all.
        for (const AppEntry& entry : merged) {
            // Compares whole entries, so a running entry mixed with fields of its installed twin
            // would fail.
            if (entry.kind.kind() == AppKind::Case::running)
                QVERIFY(runningEntries.contains(entry));
        }
        if (QTest::currentDataTag() == QByteArrayLiteral("of two running, the later stays"))
            QCOMPARE(merged.first().kind.pid(), 12);
    }

    void labelsTheLocation_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system data dir")
            << u"/usr/share/applications/org.gnome.Maps.desktop"_qs << u"Applications"_qs;
        // A subfolder below applications still belongs to the data folder.
        QTest::newRow("second system data dir, subfolder id")
            << u"/usr/local/share/applications/kde4/foo.desktop"_qs << u"Applications"_qs;
        // The user's own data folder is not among the system ones, so it is shown as a path below
        // home.
        QTest::newRow("user data home") << u"/home/ana/.local/share/applications/tool.desktop"_qs
                                        << u"~/.local/share/applications"_qs;
        // Shortens to /usr/share/applications before it is compared.
        QTest::newRow("uncleaned path")
            << u"/usr/share/./applications/../applications/a.desktop"_qs << u"Applications"_qs;
        QTest::newRow("right in home") << u"/home/ana/tool.desktop"_qs << u"~"_qs;
        QTest::newRow("below home")
            << u"/home/ana/Downloads/apps/tool.desktop"_qs << u"~/Downloads/apps"_qs;
        // /home/anabel begins with the text /home/ana, so the comparison has to stop at a folder
        // boundary.
        QTest::newRow("a sibling of home is not below it")
            << u"/home/anabel/tool.desktop"_qs << u"/home/anabel"_qs;
        QTest::newRow("Flatpak export")
            << u"/var/lib/flatpak/exports/share/applications/org.app.desktop"_qs << u"Flatpak"_qs;
        // The Flatpak rule goes before the shortening with "~", and in the next row before the
        // data folder that contains the export.
        QTest::newRow("Flatpak export of the user")
            << u"/home/ana/.local/share/flatpak/exports/share/applications/org.app.desktop"_qs
            << u"Flatpak"_qs;
        QTest::newRow("Flatpak export listed as a data dir")
            << u"/usr/local/share/flatpak/exports/share/applications/org.app.desktop"_qs
            << u"Flatpak"_qs;
        QTest::newRow("Snap export")
            << u"/var/lib/snapd/desktop/applications/firefox_firefox.desktop"_qs << u"Snap"_qs;
        // Begins with the text /usr/share/applications but is another folder, so it keeps its full
        // path.
        QTest::newRow("applications folder without a data dir")
            << u"/usr/share/applications-extra/a.desktop"_qs << u"/usr/share/applications-extra"_qs;
        QTest::newRow("Setapp") << u"/opt/Setapp/tool.desktop"_qs << u"Setapp"_qs;
    }

    void labelsTheLocation() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // One data folder is given with a closing slash and one without; both have to match.
        QCOMPARE(
            bundleLocationLabel(path, u"/home/ana"_qs, {u"/usr/local/share"_qs, u"/usr/share/"_qs}),
            expected);
    }

    void subtitlesSayWhereAndWhen_data() {
        QTest::addColumn<AppEntry>("entry");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("actionTitle");
        // Taken from the same source as the default paths of installed(), so the label does not
        // depend on the data folders of the machine.
        const QString system = XdgBaseDirectories::dataDirs().first() + u"/applications/"_qs;
        // Two hours before the clock's 9:00.
        const QDateTime twoHoursAgo = QDateTime(QDate(2026, 1, 1), QTime(7, 0), Qt::UTC);
        QTest::newRow("running") << running(u"Safari"_qs, u"org.vendor.Safari"_qs, 300)
                                 << u"Running"_qs << u"Switch"_qs;
        QTest::newRow("installed, used two hours ago")
            << installed(u"Safari"_qs, u"s"_qs, twoHoursAgo, system + u"s.desktop"_qs)
            << u"Applications · Used 2 hr. ago"_qs << u"Open"_qs;
        // Without a date the separating dot goes as well.
        QTest::newRow("installed, never used")
            << installed(u"Safari"_qs, u"s"_qs, std::nullopt, system + u"s.desktop"_qs)
            << u"Applications"_qs << u"Open"_qs;
        // Expects the full path, so the test's data home must lie outside the home folder; below
        // it the label would begin with "~".
        QTest::newRow("in the user's data home")
            << installed(u"Tool"_qs, u"t"_qs, std::nullopt,
                         XdgBaseDirectories::dataHome() + u"/applications/t.desktop"_qs)
            << XdgBaseDirectories::dataHome() + u"/applications"_qs << u"Open"_qs;
        QTest::newRow("in Downloads, never used")
            << installed(u"Tool"_qs, u"t"_qs, std::nullopt,
                         QDir::homePath() + u"/Downloads/tools/t.desktop"_qs)
            << u"~/Downloads/tools"_qs << u"Open"_qs;
        // Five minutes after the clock's 9:00: a date in the future is worded as such and not
        // hidden.
        QTest::newRow("used in the future (clock set back)")
            << installed(u"Tool"_qs, u"t"_qs, QDateTime(QDate(2026, 1, 1), QTime(9, 5), Qt::UTC),
                         system + u"t.desktop"_qs)
            << u"Applications · Used in 5 min."_qs << u"Open"_qs;
    }

    void subtitlesSayWhereAndWhen() {
        QFETCH(AppEntry, entry);
        QFETCH(QString, subtitle);
        QFETCH(QString, actionTitle);
        const AppSearchResult row(entry, m_clock);
        QCOMPARE(row.subtitle(), subtitle);
        QCOMPARE(row.primaryActionTitle(), actionTitle);
        QCOMPARE(row.id(), entry.id);
        // Usage is counted under the entry's id, which is why the tests record it as
        // "installed:org.vim.Vim".
        QCOMPARE(row.usageKey(), entry.id);
        QVERIFY(row.ranksByUsage());
        QVERIFY(!row.keepsPanelOpen());
        QVERIFY(row.actions().isEmpty());
    }

    // One row is asked before and after the file is removed. The answer changes, so the icon must
    // not be settled when the row is made.
    void showsTheFileIconWhileTheFileExists() {
        const QString path = QDir::homePath() + u"/tool.desktop"_qs;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty file is enough; what counts here is that it exists.
        file.close();
        const AppSearchResult row(installed(u"Tool"_qs, u"t"_qs, std::nullopt, path), m_clock);
        QCOMPARE(row.icon(), ResultIcon::file(QUrl::fromLocalFile(path)));
        QVERIFY(QFile::remove(path));
        QCOMPARE(row.icon(), ResultIcon::systemSymbol(u"app.dashed"_qs));
        // A running entry has no icon path at all and gets the same symbol as a missing file.
        const AppSearchResult noPath(running(u"Tool"_qs, std::nullopt, 7), m_clock);
        QCOMPARE(noPath.icon(), ResultIcon::systemSymbol(u"app.dashed"_qs));
    }

    void invokesTheCommandOfItsKind() {
        const CommandInvocation switchTo =
            AppSearchResult(running(u"Safari"_qs, u"s"_qs, 300), m_clock).primaryInvocation();
        QCOMPARE(switchTo.id, CommandID("orv.apps.activateRunning"));
        // The argument's type matters as much as its value: activateRunning takes a qint32, and a
        // qint64 of the same number is ignored.
        QVERIFY(commandArgument<qint32>(switchTo.argument));
        QCOMPARE(*commandArgument<qint32>(switchTo.argument), 300);
        const AppEntry entry = installed(u"Safari"_qs, u"s"_qs);
        const CommandInvocation open = AppSearchResult(entry, m_clock).primaryInvocation();
        QCOMPARE(open.id, CommandID("orv.apps.launchInstalled"));
        QVERIFY(commandArgument<QUrl>(open.argument));
        // The URL comes from the entry's kind and points to its .desktop file.
        QCOMPARE(*commandArgument<QUrl>(open.argument), entry.kind.bundleURL());
    }

    void blankQueryAsksNothing() {
        // Something is there to be found, so the empty answer is due to the blank query.
        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"s"_qs)});
        const SearchResultList results = QCoro::waitFor(provider().search(SearchQuery(u"   "_qs)));
        QVERIFY(results.isEmpty());
        // A blank query does not start a refresh either, although the index has not been read yet.
        QVERIFY(!m_cache->refreshTask().isValid());
        QCOMPARE(m_folderScans.load(), 0);
    }

    void searchMergesRanksAndRefreshes() {
        // Safari also runs and will hide this entry, Safe Notes stays as an installed match, and
        // Maps does not match "saf".
        m_installed = {installed(u"Safari"_qs, u"org.vendor.Safari"_qs, yesterday),
                       installed(u"Safe Notes"_qs, u"org.notes"_qs, lastWeek),
                       installed(u"Maps"_qs, u"org.maps"_qs, lastWeek)};
        m_cache->refreshInstalledApps(true);
        QTRY_COMPARE(m_cache->installedApps().size(), 3);
        // The list is filled after the folder scan, but the refresh goes on with the second one;
        // the searches should start after both.
        QTRY_VERIFY(!m_cache->refreshTask().isValid());
        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"org.vendor.Safari"_qs),
                                runningApp(400, u"Safari Helper"_qs, u"org.helper"_qs)});

        const SearchResultList results =
            QCoro::waitFor(provider().search(SearchQuery(u" SAF "_qs)));
        QStringList rows;
        for (const auto& result : results)
            rows.append(result->id() + u" "_qs + result->subtitle().value_or(QString()));
        // Equal prefix scores: the running ones before the dated installed
        // one that the merged order puts first; among them, the merged order.
        QCOMPARE(rows, (QStringList{u"running:org.vendor.Safari Running"_qs,
                                    u"running:org.helper Running"_qs,
                                    u"installed:org.notes Applications · Used 1 wk. ago"_qs}));
        // Still the one scan the test asked for: the search found a fresh index.
        QCOMPARE(m_folderScans.load(), 1);

        // A fresh index is not scanned again; a stale one is.
        QCoro::waitFor(provider().search(SearchQuery(u"maps"_qs)));
        QCOMPARE(m_folderScans.load(), 1);
        // An age of exactly freshFor already counts as stale.
        m_clock.advance(AppCacheService::freshFor);
        QCoro::waitFor(provider().search(SearchQuery(u"maps"_qs)));
        // Waited for, because a search over a stale but filled index need not wait for the scan it
        // starts.
        QTRY_COMPARE(m_folderScans.load(), 2);
    }

    // Typed before the launch's scan has read the folders, the first search
    // waits for it rather than answer that nothing is installed.
    void theFirstSearchWaitsForTheIndex() {
        // No refresh is called in this test: the search itself has to start the scan.
        m_installed = {installed(u"Safari"_qs, u"org.vendor.Safari"_qs)};
        QVERIFY(!m_cache->isIndexRead());
        QStringList ids;
        for (const auto& result : QCoro::waitFor(provider().search(SearchQuery(u"saf"_qs))))
            ids.append(result->id());
        QCOMPARE(ids, QStringList{u"installed:org.vendor.Safari"_qs});
        QVERIFY(m_cache->isIndexRead());
    }

    // The "Used …" text tells the user's runs through Orv, not the
    // program's file times (a scanned date is ignored once usage is followed).
    void theUsedTextComesFromOrvsOwnUsage() {
        UsageRecorder usage(m_clock, QDir::home().filePath(u"usage.json"_qs));
        // Connected before the scan, so yesterday's date from the scanned entry is ignored from
        // the start.
        m_cache->followUsage(usage);
        m_installed = {installed(u"Vim"_qs, u"org.vim.Vim"_qs, yesterday)};
        m_cache->refreshInstalledApps(true);
        QTRY_COMPARE(m_cache->installedApps().size(), 1);
        QTRY_VERIFY(!m_cache->refreshTask().isValid());
        // Gives an empty text unless there is exactly one row, so a missing row fails the
        // comparison instead of reaching first() on an empty list.
        const auto subtitle = [this] {
            const SearchResultList results =
                QCoro::waitFor(provider().search(SearchQuery(u"vim"_qs)));
            return results.size() == 1 ? results.first()->subtitle().value_or(QString())
                                       : QString();
        };
        // The scanned entry says yesterday, yet no usage is shown because none was recorded.
        QCOMPARE(subtitle(), u"Applications"_qs);

        // What the launcher records when the row is run.
        usage.recordUsage(u"installed:org.vim.Vim"_qs);
        // No refresh was asked for in between: a recorded use reaches the next search by itself.
        QCOMPARE(subtitle(), u"Applications · Used now"_qs);
        // The text is worked out against the clock at each search. 14 minutes also exceed the 600
        // s an index stays fresh, so this search starts a refresh, which cleanup waits for.
        m_clock.advance(std::chrono::minutes(14));
        QCOMPARE(subtitle(), u"Applications · Used 14 min. ago"_qs);
    }

    // Searches keep the merged, indexed applications between keystrokes;
    // a change of either list shows in the very next search.
    void theNextSearchSeesAChangeOfEitherList() {
        // The queries grow as they would while typing, sa, saf, safa, so each search meets what
        // the one before has kept.
        const auto idsFor = [this](const QString& typed) {
            QStringList found;
            for (const auto& result : QCoro::waitFor(provider().search(SearchQuery(typed))))
                found.append(result->id());
            return found;
        };
        m_installed = {installed(u"Safari"_qs, u"org.vendor.Safari"_qs)};
        m_cache->refreshInstalledApps(true);
        QTRY_VERIFY(!m_cache->refreshTask().isValid());
        QCOMPARE(idsFor(u"sa"_qs), QStringList{u"installed:org.vendor.Safari"_qs});

        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"org.vendor.Safari"_qs)});
        QCOMPARE(idsFor(u"saf"_qs), QStringList{u"running:org.vendor.Safari"_qs});
        // With the running entry gone, the installed one it had hidden must come back.
        m_apps->setRunningApps({});
        QCOMPARE(idsFor(u"safa"_qs), QStringList{u"installed:org.vendor.Safari"_qs});

        // Changed after the refresh has ended, so no scan is reading the list.
        m_installed.append(installed(u"Sanity"_qs, u"org.sanity"_qs));
        // Forced, because the index is still fresh and an unforced call would not scan.
        m_cache->refreshInstalledApps(true);
        QTRY_VERIFY(!m_cache->refreshTask().isValid());
        // Neither was used, so the order is by name.
        QCOMPARE(idsFor(u"sa"_qs),
                 (QStringList{u"installed:org.vendor.Safari"_qs, u"installed:org.sanity"_qs}));
    }

    void searchWithoutMatchReturnsNothing() {
        // An application is present, so the empty answer means that nothing matched.
        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"s"_qs)});
        QVERIFY(QCoro::waitFor(provider().search(SearchQuery(u"zzz"_qs))).isEmpty());
    }

    void registersProviderThenCommands() {
        QCOMPARE(m_contributions->providers().size(), 1);
        QCOMPARE(provider().id(), u"orv.apps.search"_qs);
        QCOMPARE(provider().priority(), 0);
        QVERIFY(m_contributions->renderers().isEmpty());
        const auto launch = m_commands->command(CommandID("orv.apps.launchInstalled"));
        const auto activate = m_commands->command(CommandID("orv.apps.activateRunning"));
        // Checked before the two are dereferenced below.
        QVERIFY(launch && activate);
        QCOMPARE(launch->title(), u"Launch Installed"_qs);
        QCOMPARE(activate->title(), u"Activate Running"_qs);
        QVERIFY(launch->showsInCommandList() && activate->showsInCommandList());
    }

    void launchesOrFallsBack_data() {
        QTest::addColumn<bool>("fileExists");
        // The program the entry's Exec line starts.
        QTest::addColumn<QString>("program");
        // Makes the fake launcher refuse with "no such program", the text that appears in the log
        // lines below.
        QTest::addColumn<bool>("launchFails");
        QTest::addColumn<bool>("openFails");
        QTest::addColumn<int>("launches");
        QTest::addColumn<int>("opens");
        QTest::addColumn<QStringList>("log");
        // What the run reports to the user; empty for nothing.
        QTest::addColumn<QString>("failure");
        // The test builds the same path again; the expected log lines contain it.
        const QString path = QDir::homePath() + u"/tool.desktop"_qs;
        QTest::newRow("started") << true << u"sh"_qs << false << false << 1 << 0 << QStringList()
                                 << QString();
        // Neither the launcher nor the opener is asked. The entry cannot be read, so the message
        // takes the name from the file, "tool"; the later rows say "Vim" from its Name line.
        QTest::newRow("missing file")
            << false << u"sh"_qs << false << false << 0 << 0
            << QStringList{u"orv: launch failed, desktop entry does not exist at "_qs + path}
            << u"Couldn't open tool"_qs;
        // sh has to be an installed program, otherwise the opener would be left out. Once the
        // opener succeeds the user is told nothing, and the log keeps the reason.
        QTest::newRow("start fails, opener works")
            << true << u"sh"_qs << true << false << 1 << 1
            << QStringList{u"orv: starting the application failed for "_qs + path +
                           u": no such program. Falling back to the desktop's opener (gio)."_qs}
            << QString();
        QTest::newRow("both fail")
            << true << u"sh"_qs << true << true << 1 << 1
            << QStringList{u"orv: starting the application failed for "_qs + path +
                               u": no such program. Falling back to the desktop's opener (gio)."_qs,
                           u"orv: the desktop's opener (gio) failed too for "_qs + path}
            << u"Couldn't open Vim"_qs;
        // The opener would start the same program: it is not asked, and
        // the user hears at once (an opener that answers late, or claims
        // success, kept the panel silent).
        QTest::newRow("the program is not installed")
            << true << u"/nonexistent/orv-vim"_qs << true << false << 1 << 0
            << QStringList{u"orv: starting the application failed for "_qs + path +
                           u": no such program. Its program /nonexistent/orv-vim is not installed."_qs}
            << u"Couldn't open Vim"_qs;
    }

    void launchesOrFallsBack() {
        QFETCH(bool, fileExists);
        QFETCH(QString, program);
        QFETCH(bool, launchFails);
        QFETCH(bool, openFails);
        QFETCH(int, launches);
        QFETCH(int, opens);
        QFETCH(QStringList, log);
        QFETCH(QString, failure);
        const QString path = QDir::homePath() + u"/tool.desktop"_qs;
        // Removes what an earlier row may have left behind if it failed halfway.
        QFile::remove(path);
        if (fileExists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The Exec line names the row's program, which decides after a failed start whether
            // the opener is tried.
            file.write("[Desktop Entry]\nType=Application\nName=Vim\nExec=" + program.toUtf8() +
                       "\n");
        }
        if (launchFails)
            m_launcher->launchError = u"no such program"_qs;
        m_launcher->openFileSucceeds = !openFails;

        // Created after the preparations, so the lines it collects come from the command.
        Testing::LogCapture capture;
        const std::optional<QString> reported = QCoro::waitFor(
            m_commands->performReportingFailure({CommandID("orv.apps.launchInstalled"),
                                                 AnyCommandArgument(QUrl::fromLocalFile(path))}));
        QCOMPARE(reported.value_or(QString()), failure);
        QCOMPARE(m_launcher->launches.size(), launches);
        // Guarded, since first() needs a launch to be there. The launch has to carry the path and
        // the event time 4242 set in init.
        if (launches > 0)
            QCOMPARE(m_launcher->launches.first(), (FakeApplicationLauncher::Launch{path, 4242}));
        // Makes a list that holds the path as many times as the opener should have been asked: an
        // empty list for 0, one path for 1.
        QCOMPARE(m_launcher->openedFiles, QStringList(opens, path));
        QCOMPARE(capture.lines(), log);
        QFile::remove(path);
    }

    void commandsIgnoreWrongArguments() {
        // Pid 300 is listed and its process matches, so the activation below can fail for no other
        // reason than the type of its argument.
        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"s"_qs)});
        m_reader->set(300, {3000, ownUid, {}});
        Testing::LogCapture capture;
        // No argument, a text in place of a URL, and a qint64 in place of a qint32.
        const QList<CommandInvocation> invocations{
            {CommandID("orv.apps.launchInstalled"), std::nullopt},
            {CommandID("orv.apps.launchInstalled"), AnyCommandArgument(u"/tmp/x.desktop"_qs)},
            {CommandID("orv.apps.activateRunning"), std::nullopt},
            {CommandID("orv.apps.activateRunning"), AnyCommandArgument(qint64(300))},
        };
        for (const CommandInvocation& invocation : invocations)
            QCoro::waitFor(m_commands->perform(invocation));
        QVERIFY(m_launcher->launches.isEmpty());
        QVERIFY(m_apps->activations().isEmpty());
        // Wrong arguments are dropped without a log line.
        QVERIFY(capture.lines().isEmpty());
    }

    void activatesOnlyAListedApplication_data() {
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<quint64>("startTimeNow");
        QTest::addColumn<QList<QList<quint32>>>("activations");
        // The start time 3000 equals 300 * 10 from runningApp, so the process is the listed one,
        // and its two windows are activated.
        QTest::newRow("listed") << 300 << quint64(3000) << QList<QList<quint32>>{{30000, 30001}};
        // Process 301 exists but is not among the listed applications, which is not enough.
        QTest::newRow("quit since") << 301 << quint64(3010) << QList<QList<quint32>>{};
        // The pid is listed, but its process started at 9999 and not at 3000, so it is another
        // one.
        QTest::newRow("pid reused by another process")
            << 300 << quint64(9999) << QList<QList<quint32>>{};
    }

    void activatesOnlyAListedApplication() {
        QFETCH(qint32, pid);
        QFETCH(quint64, startTimeNow);
        QFETCH(QList<QList<quint32>>, activations);
        m_apps->setRunningApps({runningApp(300, u"Safari"_qs, u"s"_qs)});
        m_reader->set(pid, {startTimeNow, ownUid, {}});
        // Started without waiting: the test has to move the clock while the command is pending.
        QCoro::Task<> activating =
            m_commands->perform({CommandID("orv.apps.activateRunning"), AnyCommandArgument(pid)});
        // The window manager never answers: the command gives up after the wait.
        m_clock.advance(activationWait);
        QCoro::waitFor(std::move(activating));
        QCOMPARE(m_apps->activations(), activations);
    }

    // The panel hides once the command returns, and hiding hands the keyboard
    // back to the window it showed over: the command waits for the window
    // manager to bring the application to the front first.
    void activationReturnsOnceTheApplicationIsInFront_data() {
        QTest::addColumn<bool>("frontBefore");
        QTest::addColumn<std::optional<qint32>>("broughtToFront"); // none: nothing comes
        QTest::addColumn<bool>("waitsItOut");
        QTest::newRow("comes to the front") << false << std::optional<qint32>(300) << false;
        // Nothing changes in this row, so the command must look at the present front window and
        // not wait for a change alone.
        QTest::newRow("already in front") << true << std::optional<qint32>() << false;
        // Another application coming to the front must not end the wait.
        QTest::newRow("another application comes first")
            << false << std::optional<qint32>(301) << true;
        QTest::newRow("the window manager never answers")
            << false << std::optional<qint32>() << true;
    }
    void activationReturnsOnceTheApplicationIsInFront() {
        QFETCH(bool, frontBefore);
        QFETCH(std::optional<qint32>, broughtToFront);
        QFETCH(bool, waitsItOut);
        const RunningApp safari = runningApp(300, u"Safari"_qs, u"s"_qs);
        const RunningApp mail = runningApp(301, u"Mail"_qs, u"m"_qs);
        m_apps->setRunningApps({safari, mail});
        // Pid 300 alone needs a process, as Mail is never activated here.
        m_reader->set(300, {3000, ownUid, {}});
        if (frontBefore)
            m_windows->setFrontmostApp(safari);
        QCoro::Task<> activating = m_commands->perform(
            {CommandID("orv.apps.activateRunning"), AnyCommandArgument(qint32(300))});
        // The request has gone out before anything comes to the front; what is still pending is
        // the wait for its effect.
        QCOMPARE(m_apps->activations().size(), 1);
        if (broughtToFront)
            m_windows->setFrontmostApp(*broughtToFront == 300 ? safari : mail);
        if (!waitsItOut) {
            // The clock is not moved in these rows, so the command can end by the front window and
            // not by its time limit.
            QTRY_VERIFY(activating.isReady());
            return;
        }
        m_clock.advance(activationWait - 1ms);
        // Lets a command that gave up too early finish, so the next check would notice it.
        QCoreApplication::processEvents();
        QVERIFY(!activating.isReady());
        // The last millisecond reaches activationWait exactly and ends the wait.
        m_clock.advance(1ms);
        QTRY_VERIFY(activating.isReady());
    }

private:
    // Needs init to have run, because installApps registers the provider that is taken here.
    SearchProvider& provider() { return *m_contributions->providers().first(); }

    // Not reset by init, so advances add up over the test functions. The tests that compare with
    // fixed dates do so before the first advance; keep that order when adding one.
    FakeClock m_clock;
    FakeUserEventTime m_eventTime;
    std::unique_ptr<FakeAppWindows> m_windows;
    // What the next folder scan returns; a change shows after a refresh.
    QList<AppEntry> m_installed;
    // Raised by the scan on its worker and read by the tests, hence atomic.
    std::atomic<int> m_folderScans{0};
    std::unique_ptr<FakeProcessReader> m_reader;
    std::unique_ptr<FakeRunningApps> m_apps;
    std::unique_ptr<AppCacheService> m_cache;
    std::unique_ptr<ContributionRegistry> m_contributions;
    std::unique_ptr<CommandRegistry> m_commands;
    std::unique_ptr<FakeApplicationLauncher> m_launcher;
};

ORV_TEST_MAIN(AppSearchTest)
#include "tst_AppSearch.moc"
