// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageRecorder.h"
#include "DesktopFiles.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "ScopedEnvironmentVariable.h"
#include "Utilities/Apps/AppCacheService.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Orv::AppCacheService;
using Orv::AppEntry;
using Orv::AppFolderScan;
using Orv::AppIndexSources;
using Orv::AppScanCollector;
using Orv::FakeClock;

namespace {

// Drives AppCacheService with two scripted scans and checks when its list changes, when a refresh
// starts and how it ends. A test fills a ScriptedScans, builds a service on a FakeClock, calls
// refreshInstalledApps and waits until refreshTask is no longer valid, which marks the end of the
// refresh. The folder scan comes first and publishes its result, then the export scan adds to it.
// The scans run on worker threads, so tests follow them through atomic counters and hold them at a
// gate. Ages and the watchdog are tested by advancing the clock. The desktopFolders test swaps the
// script for the real scans over files it writes.
AppEntry installed(const QString& name) {
    AppEntry entry;
    entry.id = u"installed:"_s + name;
    entry.name = name;
    // The name doubles as the identifier, so entries with different names count as different
    // applications; "Files" gets the id "installed:Files".
    entry.bundleIdentifier = name;
    entry.iconPath = u"/apps/"_s + name + u".desktop"_s;
    entry.kind = Orv::AppKind::installed(QUrl::fromLocalFile(*entry.iconPath));
    return entry;
}

// Keeps the order of the list, so comparing the result checks the sorting too.
QStringList names(const QList<AppEntry>& entries) {
    QStringList result;
    for (const AppEntry& entry : entries)
        result.append(entry.name);
    return result;
}

// Two scans that return what the test sets and that can be held at a gate
// on their worker thread. Shared with the worker threads, so locked.
struct ScriptedScans {
    // Guards the plain fields below. The tests set them before they start a refresh; the scans
    // read them on their own threads.
    QMutex mutex;
    QList<AppEntry> folderEntries;
    QSet<QString> maskedIds;
    QList<AppEntry> exportEntries;
    // What the export scan was last called with, kept so a test can compare it with maskedIds.
    QSet<QString> maskedIdsGiven;
    bool holdFolders = false;
    bool holdExportsUntilStopped = false;
    // Starts with no permits, so a held folder scan blocks until the test calls release(); one
    // release lets one scan through.
    QSemaphore folderGate;
    std::atomic<int> folderScans{0};
    std::atomic<int> exportScans{0};
    // Raised at the end of either scan. No scan is running once it equals folderScans plus
    // exportScans, which is what cleanup waits for.
    std::atomic<int> scansEnded{0};
    std::atomic<bool> exportReadOne{false};

    // Both lambdas take a copy of the shared pointer, so this object outlives a service that is
    // destroyed while a scan is still on its thread.
    AppIndexSources sources(const std::shared_ptr<ScriptedScans>& self) {
        AppIndexSources sources;
        sources.scanFolders = [self] {
            // Counted before the gate, so a test that sees the number rise knows the scan has
            // begun and may be held.
            ++self->folderScans;
            bool hold;
            {
                // The lock ends with this block. Waiting at the gate with the mutex held would
                // block everyone else who needs it for as long as the gate stays shut.
                const QMutexLocker lock(&self->mutex);
                hold = self->holdFolders;
            }
            if (hold)
                self->folderGate.acquire();
            const QMutexLocker lock(&self->mutex);
            ++self->scansEnded;
            return AppFolderScan{self->folderEntries, self->maskedIds};
        };
        // Hands its entries over one at a time through the collector instead of returning a list,
        // so what was read before a stop can still be used.
        sources.scanExports = [self](const QSet<QString>& masked, AppScanCollector& collector) {
            ++self->exportScans;
            QList<AppEntry> entries;
            bool hold;
            {
                // Copies everything it needs, so the slow part below runs without the lock.
                const QMutexLocker lock(&self->mutex);
                self->maskedIdsGiven = masked;
                entries = self->exportEntries;
                hold = self->holdExportsUntilStopped;
            }
            // Holding needs at least one entry, because takeFirst() must not be called on an empty
            // list.
            if (hold && !entries.isEmpty()) {
                // One entry read, then stuck until the watchdog gives up on it;
                // what comes after that is not used.
                collector.append(entries.takeFirst());
                // Set after the append, so a test that sees it can rely on the first entry being
                // in the collector.
                self->exportReadOne = true;
                while (!collector.isStopped())
                    QThread::msleep(1);
            }
            // After a hold this still appends the rest, by then to a stopped collector. With Atlas
            // and Late scripted, Late arrives here and must not show up in the list.
            for (const AppEntry& entry : entries)
                collector.append(entry);
            ++self->scansEnded;
        };
        return sources;
    }
};

} // namespace

class AppCacheServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so the counters start at
    // zero every time.
    void init() { m_scans = std::make_shared<ScriptedScans>(); }

    // A test that holds the folder scan has to release the gate itself, or the counters stay apart
    // and this wait times out.
    void cleanup() {
        // No worker thread may outlive its test's objects.
        QTRY_COMPARE(m_scans->scansEnded.load(),
                     m_scans->folderScans.load() + m_scans->exportScans.load());
        m_scans.reset();
    }

    // The slot copies the list at every signal, so both stages can be compared afterwards and not
    // just the final state.
    void refresh_publishesAfterEachScan() {
        m_scans->folderEntries = {installed(u"Files"_s)};
        m_scans->exportEntries = {installed(u"Atlas"_s)};
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        QList<QStringList> published;
        connect(&service, &AppCacheService::installedAppsChanged, this,
                [&] { published.append(names(service.installedApps())); });

        service.refreshInstalledApps(true);
        // The handle is valid as soon as the call returns, before any scan has delivered.
        QVERIFY(service.refreshTask().isValid());
        QVERIFY(service.installedApps().isEmpty()); // nothing waits for the scans
        QTRY_VERIFY(!service.refreshTask().isValid());
        // Atlas was read last but stands first: neither entry has a usage date, so the names
        // decide.
        QCOMPARE(published, (QList<QStringList>{{u"Files"_s}, {u"Atlas"_s, u"Files"_s}}));
        QCOMPARE(service.lastRefreshAt(), std::optional(clock.now()));
    }

    void refresh_notifiesOnlyRealChanges() {
        m_scans->folderEntries = {installed(u"Files"_s)};
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        QSignalSpy changes(&service, &AppCacheService::installedAppsChanged);
        service.refreshInstalledApps(true);
        QTRY_VERIFY(!service.refreshTask().isValid());
        QCOMPARE(changes.size(), 1); // the second scan added nothing

        service.refreshInstalledApps(true);
        QTRY_VERIFY(!service.refreshTask().isValid());
        // Shows that the second refresh really scanned, so the unchanged signal count comes from
        // comparing lists and not from a skipped refresh.
        QCOMPARE(m_scans->folderScans.load(), 2);
        QCOMPARE(changes.size(), 1); // the same list again

        // The folder stage yields the same list again and stays silent; the export stage adds
        // Atlas and signals once, which makes 1 + 1 = 2.
        m_scans->exportEntries = {installed(u"Atlas"_s)};
        service.refreshInstalledApps(true);
        QTRY_VERIFY(!service.refreshTask().isValid());
        QCOMPARE(changes.size(), 2);
    }

    // The limit is tested from both sides: an index aged 599 s is still fresh, at exactly 600 s it
    // is stale. An empty index does not count as fresh, whatever its age.
    void unforcedRefresh_data() {
        QTest::addColumn<bool>("emptyIndex");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("starts");
        QTest::newRow("fresh at once") << false << 0 << false;
        QTest::newRow("fresh at 599 s") << false << 599 << false;
        QTest::newRow("stale at 600 s") << false << 600 << true;
        QTest::newRow("empty index is retried at 10 s") << true << 10 << true;
        QTest::newRow("empty index is retried at once") << true << 0 << true;
    }

    void unforcedRefresh() {
        QFETCH(bool, emptyIndex);
        QFETCH(int, secondsLater);
        QFETCH(bool, starts);
        if (!emptyIndex)
            m_scans->folderEntries = {installed(u"Files"_s)};
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        service.refreshInstalledApps(false); // never refreshed: starts
        QVERIFY(service.refreshTask().isValid());
        QTRY_VERIFY(!service.refreshTask().isValid());

        // The clock stood still during the first refresh, so the index is now exactly secondsLater
        // old.
        clock.advance(std::chrono::seconds(secondsLater));
        service.refreshInstalledApps(false);
        // Read directly after the call, before events run, so a valid handle means this very call
        // started a refresh.
        QCOMPARE(service.refreshTask().isValid(), starts);
        QTRY_VERIFY(!service.refreshTask().isValid());
        QCOMPARE(m_scans->folderScans.load(), starts ? 2 : 1);
    }

    // The first refresh is parked at the gate, which makes sure it is still running when the other
    // two calls arrive.
    void refreshWhileOneRuns_doesNothing() {
        m_scans->holdFolders = true;
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        service.refreshInstalledApps(true);
        const Orv::TaskHandle<> running = service.refreshTask();
        QTRY_COMPARE(m_scans->folderScans.load(), 1);

        service.refreshInstalledApps(true);
        service.refreshInstalledApps(false);
        // Gives anything the two calls may have queued a chance to run before the checks.
        Orv::Testing::runPostedEvents();
        // The same handle, not cancelled: even a forced call neither replaces nor restarts the
        // running refresh.
        QVERIFY(service.refreshTask() == running);
        QVERIFY(!running.isCancelled());

        m_scans->folderGate.release();
        QTRY_VERIFY(!service.refreshTask().isValid());
        QCOMPARE(m_scans->folderScans.load(), 1);
        QCOMPARE(m_scans->exportScans.load(), 1);
    }

    // Two entries are scripted so that one is read before the stop and one comes after it.
    void watchdog_goesOnWithWhatTheSecondScanRead() {
        m_scans->folderEntries = {installed(u"Files"_s)};
        m_scans->exportEntries = {installed(u"Atlas"_s), installed(u"Late"_s)};
        m_scans->holdExportsUntilStopped = true;
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        service.refreshInstalledApps(true);
        QTRY_COMPARE(names(service.installedApps()), QStringList{u"Files"_s});
        // Atlas has to be in the collector before the clock moves; otherwise the watchdog could
        // stop the scan with nothing read.
        QTRY_VERIFY(m_scans->exportReadOne.load());

        // One millisecond short of the limit the refresh must still be waiting; the next advance
        // reaches it exactly.
        clock.advance(AppCacheService::exportScanWatchdog - 1ms);
        Orv::Testing::runPostedEvents();
        QVERIFY(service.refreshTask().isValid());

        clock.advance(1ms);
        QTRY_VERIFY(!service.refreshTask().isValid());
        QCOMPARE(names(service.installedApps()), (QStringList{u"Atlas"_s, u"Files"_s}));
        // A refresh that the watchdog cut short still counts as done and is dated at the moment it
        // ended.
        QCOMPARE(service.lastRefreshAt(), std::optional(clock.now()));
    }

    // A second scan that ends as its end is being awaited: with empty
    // sources it returns at once, so the wait meets it finishing on its
    // thread. Several services refresh over and over side by side; every
    // refresh must end, with the process alive.
    void refreshesWhoseSecondScanEndsAtOnce() {
        m_scans->folderEntries = {installed(u"Files"_s)};
        FakeClock clock;
        std::vector<std::unique_ptr<AppCacheService>> services;
        // All eight share one clock and one script, so their scans also compete for the same
        // mutex.
        for (int made = 0; made < 8; ++made)
            services.push_back(std::make_unique<AppCacheService>(clock, m_scans->sources(m_scans)));
        int started = 0;
        QDeadlineTimer stalled(30s);
        // Checked once per round over the services, so up to seven more may start: started ends
        // between 20000 and 20007.
        while (started < 20000) {
            for (const auto& service : services) {
                // A call on a busy service would do nothing, and counting it would break the last
                // comparison.
                if (service->refreshTask().isValid())
                    continue;
                service->refreshInstalledApps(true);
                ++started;
                // Rearmed at each start, so the 30 s measure a standstill and not the length of
                // the whole run.
                stalled.setRemainingTime(30s);
            }
            QVERIFY2(!stalled.hasExpired(), "a refresh did not end");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        for (const auto& service : services)
            QTRY_VERIFY(!service->refreshTask().isValid());
        // One export scan for each refresh started: none was skipped and none ran twice.
        QCOMPARE(m_scans->exportScans.load(), started);
    }

    void secondScan_isToldTheMaskedIds() {
        m_scans->maskedIds = {u"org.example.Hidden.desktop"_s};
        FakeClock clock;
        AppCacheService service(clock, m_scans->sources(m_scans));
        service.refreshInstalledApps(true);
        QTRY_VERIFY(!service.refreshTask().isValid());
        // The field was written on a worker thread, so it is read under the lock.
        const QMutexLocker lock(&m_scans->mutex);
        QCOMPARE(m_scans->maskedIdsGiven, m_scans->maskedIds);
    }

    void serviceGoneDuringAScan_refreshEndsQuietly() {
        m_scans->holdFolders = true;
        FakeClock clock;
        auto service = std::make_unique<AppCacheService>(clock, m_scans->sources(m_scans));
        service->refreshInstalledApps(true);
        // The scan must be on its thread before the service goes, or the test would not cover a
        // service destroyed in the middle of one.
        QTRY_COMPARE(m_scans->folderScans.load(), 1);
        // The gate is still shut here, so a destructor that waited for the scan would hang.
        service.reset();
        m_scans->folderGate.release();
        QTRY_COMPARE(m_scans->scansEnded.load(), 1);
        // Lets whatever the finished scan posted arrive; with the service gone it must not lead to
        // the export scan.
        Orv::Testing::runPostedEvents();
        QCOMPARE(m_scans->exportScans.load(), 0);
    }

    // The real scans over fixture folders: XDG precedence first, then the
    // exported folders, merged by the duplicate rule. Copies of one id share
    // its usage date, so the one met first stays (Mail of the system folder).
    void desktopFolders_data() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QStringList>("expected");
        // Mail leads because it is the one with a usage date; the others follow by name.
        QTest::newRow("C") << u"C"_s
                           << QStringList{u"Mail@system"_s, u"Konsole@system"_s,
                                          u"My Editor@user"_s, u"Only GNOME@system"_s,
                                          u"Viewer@export"_s};
        // Name[de] applies to de_DE.UTF-8 as well, so Mail becomes Post and My Editor becomes Mein
        // Editor.
        QTest::newRow("de_DE") << u"de_DE.UTF-8"_s
                               << QStringList{u"Post@system"_s, u"Konsole@system"_s,
                                              u"Mein Editor@user"_s, u"Only GNOME@system"_s,
                                              u"Viewer@export"_s};
    }

    void desktopFolders() {
        QFETCH(QString, localeName);
        QFETCH(QStringList, expected);
        Orv::Testing::TestEnvironment environment;
        const QString user = environment.dataHome() + u"/applications"_s;
        const QString system = environment.dataDirs() + u"/applications"_s;
        const QString exported = environment.root() + u"/flatpak/exports/share/applications"_s;
        const QString bin = environment.root() + u"/bin"_s;
        // Put on the mail program as its file times, so an index that dated entries by their
        // program files would fail the checks at the end.
        const QDateTime used(QDate(2026, 1, 2), QTime(3, 4), Qt::UTC);
        QVERIFY(Orv::Testing::setFileTimes(Orv::Testing::writeProgram(bin, u"mail"_s), used, used));
        // Entries whose program is missing are not listed: every one is there.
        for (const char* program :
             {"editor", "chat", "konsole", "daemon", "plasma", "gnome", "viewer"})
            QVERIFY(!Orv::Testing::writeProgram(bin, QString::fromLatin1(program)).isEmpty());
        // Programs are looked up in this folder alone while the test runs, whatever the machine
        // has installed.
        const Orv::Testing::ScopedEnvironmentVariable path("PATH", QFile::encodeName(bin));

        using Orv::Testing::applicationEntry;
        const auto write = [](const QString& folder, const QString& name,
                              const QByteArray& content) {
            return !Orv::Testing::writeTextFile(folder, name, content).isEmpty();
        };
        // The user's folder is listed before the system's, so this entry hides the System Editor
        // with the same id.
        QVERIFY(write(user, u"org.example.Editor.desktop"_s,
                      applicationEntry("My Editor", "editor", "Name[de]=Mein Editor\n")));
        // Hidden=true masks the id: the Chat entries in the system folder and in the exported
        // folder must both stay out.
        QVERIFY(write(user, u"org.example.Chat.desktop"_s,
                      "[Desktop Entry]\nType=Application\nName=Chat\nHidden=true\n"));
        // Has neither Type nor Exec and must not be listed.
        QVERIFY(write(user, u"broken.desktop"_s, "[Desktop Entry]\nName=Broken\n"));
        QVERIFY(write(system, u"org.example.Editor.desktop"_s,
                      applicationEntry("System Editor", "editor")));
        QVERIFY(write(system, u"org.example.Chat.desktop"_s, applicationEntry("Chat", "chat")));
        // Lies in a subfolder, which becomes part of its identifier: kde4/konsole.desktop gives
        // kde4-konsole.
        QVERIFY(write(system, u"kde4/konsole.desktop"_s, applicationEntry("Konsole", "konsole")));
        QVERIFY(write(system, u"daemon.desktop"_s,
                      applicationEntry("Daemon", "daemon", "NoDisplay=true\n")));
        // The filter is made for GNOME, so this entry is left out and the OnlyShowIn=GNOME one
        // below is kept.
        QVERIFY(write(system, u"plasma.desktop"_s,
                      applicationEntry("Plasma", "plasma", "OnlyShowIn=KDE;\n")));
        QVERIFY(write(system, u"gnome.desktop"_s,
                      applicationEntry("Only GNOME", "gnome", "OnlyShowIn=GNOME;\n")));
        QVERIFY(write(system, u"org.example.Mail.desktop"_s,
                      applicationEntry("Mail", "mail", "Name[de]=Post\n")));
        QVERIFY(write(exported, u"org.example.Mail.desktop"_s,
                      applicationEntry("Mail", "mail", "Name[de]=Post\n")));
        QVERIFY(write(exported, u"org.example.Chat.desktop"_s, applicationEntry("Chat", "chat")));
        // Found in the exported folder alone, so it proves that entries of the second scan reach
        // the list.
        QVERIFY(
            write(exported, u"org.example.Viewer.desktop"_s, applicationEntry("Viewer", "viewer")));

        FakeClock clock;
        // Mail was run through Orv; the others never were.
        Orv::UsageRecorder usage(clock, environment.dataHome() + u"/usage.json"_s);
        // Usage is recorded under the entry's full id, with the "installed:" prefix.
        usage.recordUsage(u"installed:org.example.Mail"_s);
        AppCacheService service(clock, AppIndexSources::desktopFolders(
                                           Orv::ApplicationFolders{{user, system}, {exported}},
                                           Orv::DesktopLocale(localeName),
                                           Orv::DesktopEntryFilter({u"GNOME"_s})));
        // Connected before the refresh, so the list is dated from the recorder.
        service.followUsage(usage);
        service.refreshInstalledApps(true);
        QTRY_VERIFY(!service.refreshTask().isValid());

        QStringList found;
        for (const AppEntry& entry : service.installedApps()) {
            // A path under neither of the first two folders counts as exported. This tells which
            // copy of an entry was kept.
            const QString folder = entry.iconPath->startsWith(user)     ? u"user"_s
                                   : entry.iconPath->startsWith(system) ? u"system"_s
                                                                        : u"export"_s;
            found.append(entry.name + u'@' + folder);
        }
        QCOMPARE(found, expected);
        const AppEntry& mail = service.installedApps().first();
        QCOMPARE(mail.id, u"installed:org.example.Mail"_s);
        // The clock was not advanced after recordUsage, so the date equals now().
        QCOMPARE(mail.lastUsedDate, std::optional(clock.now()));
        // The program's own times date nothing.
        for (const AppEntry& entry : service.installedApps().sliced(1))
            QVERIFY2(!entry.lastUsedDate, qPrintable(entry.name));
        QCOMPARE(service.installedApps().at(1).bundleIdentifier, std::optional(u"kde4-konsole"_s));
    }

private:
    // Shared because the scans on the worker threads hold it too.
    std::shared_ptr<ScriptedScans> m_scans;
};

ORV_TEST_MAIN(AppCacheServiceTest)
#include "tst_AppCacheService.moc"
