// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopApplicationScanner.h"
#include "ScopedEnvironmentVariable.h"

#include <QDir>

using namespace Qt::StringLiterals;

using Orv::DesktopApplication;
using Orv::DesktopApplicationScanner;
using Orv::DesktopEntryFilter;
using Orv::DesktopLocale;
using Orv::Testing::applicationEntry;
using Orv::Testing::writeTextFile;

// Runs the scanner over real folders of desktop files and checks which applications it lists,
// under which ids, in which order and with which program. init() lays out a user, a system and a
// vendor folder with competing entries, and folders() hands them over in order of precedence.
// Tests that need other trees write their own below the same temporary root. PATH is part of the
// input, since an entry whose program cannot be found is not listed; init() sets it, and some
// tests replace it for a while. The tests on large trees also compare the number of open
// descriptors before and after a scan.
class DesktopApplicationScannerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::TestEnvironment>();
        m_user = m_environment->dataHome() + u"/applications"_s;
        // Works as a path because the environment's data dirs hold a single folder; a
        // colon-separated list would have to be split first.
        m_system = m_environment->dataDirs() + u"/applications"_s;
        m_vendor = m_environment->root() + u"/vendor/applications"_s;
        // Every program the entries below run is installed: one that is not
        // hides its entry.
        const QString bin = m_environment->root() + u"/programs"_s;
        // These names must cover the Exec of each entry that is expected in a result. They also
        // cover the refused ones, such as "daemon" and "plasma", so that those are refused for
        // their own keys and not for a missing program.
        for (const char* program : {"editor", "chat", "mail", "konsole", "deep", "daemon", "plasma",
                                    "secret", "linked", "app"})
            QVERIFY(!Orv::Testing::writeProgram(bin, QString::fromLatin1(program)).isEmpty());
        m_path = std::make_unique<Orv::Testing::ScopedEnvironmentVariable>("PATH",
                                                                           QFile::encodeName(bin));

        // The user's copy replaces the system's, which replaces the vendor's.
        write(m_user, u"org.example.Editor.desktop"_s, applicationEntry("My Editor", "editor"));
        write(m_system, u"org.example.Editor.desktop"_s, applicationEntry("Editor", "editor"));
        // Also serves the test that scans the vendor folder alone, where this copy has no rival
        // and is listed.
        write(m_vendor, u"org.example.Editor.desktop"_s, applicationEntry("Old Editor", "editor"));
        // Hidden=true in the user's folder hides the system's entry.
        write(m_user, u"org.example.Chat.desktop"_s,
              "[Desktop Entry]\nType=Application\nName=Chat\nHidden=true\n");
        write(m_system, u"org.example.Chat.desktop"_s, applicationEntry("Chat", "chat"));
        // A malformed file counts as absent: the system's copy stands.
        write(m_user, u"org.example.Mail.desktop"_s, "[Desktop Entry]\nType=Application\nbroken\n");
        write(m_system, u"org.example.Mail.desktop"_s, applicationEntry("Mail", "mail"));
        // Ids of entries in subfolders.
        write(m_system, u"kde4/konsole.desktop"_s, applicationEntry("Konsole", "konsole"));
        write(m_system, u"vendor/tools/deep.desktop"_s, applicationEntry("Deep", "deep"));
        // Not launchable here: their ids are decided against.
        write(m_system, u"org.example.Daemon.desktop"_s,
              applicationEntry("Daemon", "daemon", "NoDisplay=true\n"));
        write(m_system, u"org.example.Plasma.desktop"_s,
              applicationEntry("Plasma", "plasma", "OnlyShowIn=KDE;\n"));
        // Launchable by itself, yet never expected: the system's NoDisplay copy has already
        // decided this id. If refused entries did not mask later folders, this one would surface.
        write(m_vendor, u"org.example.Daemon.desktop"_s, applicationEntry("Daemon", "daemon"));
        // Passed by: hidden names, other extensions, a folder link loop.
        write(m_system, u".secret.desktop"_s, applicationEntry("Secret", "secret"));
        write(m_system, u"readme.txt"_s, "not an entry");
        // The link points back to the folder that holds it. Following it without a check for loops
        // would find the same files again under ids such as "zloop-kde4-konsole.desktop", and then
        // deeper ones without end.
        QVERIFY(QFile::link(m_system, m_system + u"/zloop"_s));
        // An entry reached through a link keeps the link's path.
        const QString target = writeTextFile(m_environment->root(), u"elsewhere/real.desktop"_s,
                                             applicationEntry("Linked", "linked"));
        // The id comes from the link's name as well: the entry is expected as
        // "org.example.Linked.desktop", not as "real.desktop".
        QVERIFY(QFile::link(target, m_vendor + u"/org.example.Linked.desktop"_s));
    }

    void cleanup() {
        // Undone in the reverse order of init(): PATH is restored before the environment that
        // holds its folder goes away.
        m_path.reset();
        m_environment.reset();
    }

    void scanAll_appliesPrecedenceAndFilters() {
        const DesktopApplicationScanner scanner(DesktopLocale(), DesktopEntryFilter({u"GNOME"_s}));
        QStringList found;
        // Joins id, name and path into one string, so a single comparison shows which copy of an
        // entry won. "My Editor" with the user's path proves that neither the system's nor the
        // vendor's copy was read in its place.
        for (const DesktopApplication& application : scanner.scanAll(folders()))
            found.append(application.id + u" = "_s + application.entry.name + u" @ "_s +
                         application.path);
        // The order is part of the contract: folders by precedence, then names sorted within each.
        // In the system folder, "kde4" comes before "org.example.Mail.desktop" and that before
        // "vendor", so files and subfolders are sorted together.
        QCOMPARE(
            found,
            (QStringList{
                u"org.example.Editor.desktop = My Editor @ "_s + m_user +
                    u"/org.example.Editor.desktop"_s,
                u"kde4-konsole.desktop = Konsole @ "_s + m_system + u"/kde4/konsole.desktop"_s,
                u"org.example.Mail.desktop = Mail @ "_s + m_system + u"/org.example.Mail.desktop"_s,
                u"vendor-tools-deep.desktop = Deep @ "_s + m_system +
                    u"/vendor/tools/deep.desktop"_s,
                u"org.example.Linked.desktop = Linked @ "_s + m_vendor +
                    u"/org.example.Linked.desktop"_s,
            }));
    }

    void scan_reportsMaskedIdsAndHonoursGivenOnes() {
        const DesktopApplicationScanner scanner(DesktopLocale(), DesktopEntryFilter({u"GNOME"_s}));
        QStringList found;
        const auto collect = [&found](const DesktopApplication& application) {
            found.append(application.id);
            return true;
        };
        // The result holds the ids that were decided against, not those passed to the visitor:
        // Chat is hidden by the user, Daemon has NoDisplay and Plasma is for KDE only. Mail is not
        // among them, since its malformed user copy decides nothing and the system's copy is
        // accepted.
        const QSet<QString> masked = scanner.scan({m_user, m_system}, {}, collect);
        QCOMPARE(masked,
                 (QSet<QString>{u"org.example.Chat.desktop"_s, u"org.example.Daemon.desktop"_s,
                                u"org.example.Plasma.desktop"_s}));

        // A later scan of other folders keeps those ids out.
        found.clear();
        // Ids given as masked are not reported again, so the vendor's Daemon yields neither a
        // visit nor a masked id. Editor is visited although the first scan accepted it too:
        // accepted ids are not in the returned set, so a caller that scans in parts has to keep
        // track of them itself.
        QCOMPARE(scanner.scan({m_vendor}, masked, collect), QSet<QString>());
        QCOMPARE(found,
                 (QStringList{u"org.example.Editor.desktop"_s, u"org.example.Linked.desktop"_s}));
    }

    void scan_endsWhenTheVisitorSaysSo() {
        const DesktopApplicationScanner scanner(DesktopLocale(), DesktopEntryFilter({u"GNOME"_s}));
        int calls = 0;
        // The visitor returns true to go on and false to stop. The first call gives 1 < 2 and goes
        // on, the second gives 2 < 2 and stops, so the remaining entries of the five in these
        // folders must not reach it.
        scanner.scan(folders(), {}, [&calls](const DesktopApplication&) { return ++calls < 2; });
        QCOMPARE(calls, 2);
    }

    // The program of Exec is looked up along PATH as the scan starts.
    void scan_findsTheProgramOfExec_data() {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QString>("executable"); // below the test root; "": not listed
        QTest::newRow("in PATH") << QByteArray("tool %U") << u"bin/tool"_s;
        QTest::newRow("behind env") << QByteArray("env A=1 B=2 tool") << u"bin/tool"_s;
        // ROOT stands for the test root, which is not known while the rows are built. "opt" is not
        // put on PATH, so this program can be found only by its absolute path.
        QTest::newRow("absolute") << QByteArray("ROOT/opt/app") << u"opt/app"_s;
        QTest::newRow("not installed: not listed") << QByteArray("missing") << u""_s;
    }

    void scan_findsTheProgramOfExec() {
        QFETCH(QByteArray, exec);
        QFETCH(QString, executable);
        const QString root = m_environment->root();
        Orv::Testing::writeProgram(root, u"bin/tool"_s);
        Orv::Testing::writeProgram(root, u"opt/app"_s);
        const QString folder = root + u"/only/applications"_s;
        write(folder, u"app.desktop"_s,
              applicationEntry("App", exec.replace("ROOT", QFile::encodeName(root))));
        // Replaces the PATH of init() until the method ends, which leaves "bin" as the only folder
        // searched.
        const Orv::Testing::ScopedEnvironmentVariable path("PATH",
                                                           QFile::encodeName(root + u"/bin"_s));
        const DesktopApplicationScanner scanner{DesktopLocale(), DesktopEntryFilter()};
        const QList<DesktopApplication> found = scanner.scanAll({folder});
        if (executable.isEmpty()) {
            QVERIFY(found.isEmpty());
            return;
        }
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].executable, std::optional(root + u'/' + executable));
    }

    // One scanner serves many scans: each looks programs up along PATH as it
    // is when that scan starts, never along an answer kept from before.
    void scan_looksProgramsUpInThePathOfEachScan_data() {
        QTest::addColumn<QString>("firstPath"); // folders below the test root
        QTest::addColumn<QString>("secondPath");
        QTest::addColumn<bool>("installBetween"); // "late/tool" written after the first scan
        QTest::addColumn<QString>("firstFound");  // below the test root; "": not listed
        QTest::addColumn<QString>("secondFound");
        QTest::newRow("unchanged") << u"a"_s << u"a"_s << false << u"a/tool"_s << u"a/tool"_s;
        QTest::newRow("other folder") << u"a"_s << u"b"_s << false << u"a/tool"_s << u"b/tool"_s;
        // Both folders hold a "tool", so only their order in PATH decides: "a:b" must find a/tool
        // and "b:a" must find b/tool.
        QTest::newRow("folder put first")
            << u"a:b"_s << u"b:a"_s << false << u"a/tool"_s << u"b/tool"_s;
        QTest::newRow("folder dropped") << u"a"_s << u"empty"_s << false << u"a/tool"_s << u""_s;
        QTest::newRow("installed meanwhile")
            << u"late"_s << u"late"_s << true << u""_s << u"late/tool"_s;
        // In the first scan "late" has no tool, so the search goes on to a/tool. Once late/tool is
        // written, the earlier folder wins. A kept answer, whether "not in late" or "tool is
        // a/tool", would fail here.
        QTest::newRow("installed in a folder listed before")
            << u"late:a"_s << u"late:a"_s << true << u"a/tool"_s << u"late/tool"_s;
    }

    void scan_looksProgramsUpInThePathOfEachScan() {
        QFETCH(QString, firstPath);
        QFETCH(QString, secondPath);
        QFETCH(bool, installBetween);
        QFETCH(QString, firstFound);
        QFETCH(QString, secondFound);
        const QString root = m_environment->root();
        Orv::Testing::writeProgram(root, u"a/tool"_s);
        Orv::Testing::writeProgram(root, u"b/tool"_s);
        // Created before the first scan, so that installing later only adds a file to a folder
        // that PATH already named and that already existed.
        QVERIFY(QDir(root).mkpath(u"late"_s));
        QVERIFY(QDir(root).mkpath(u"empty"_s));
        const QString folder = root + u"/only/applications"_s;
        write(folder, u"app.desktop"_s, applicationEntry("App", "tool %U"));
        // Turns the short form of a row into a real PATH: "late:a" becomes the absolute paths of
        // both folders below the root, joined by a colon in the same order.
        const auto pathOf = [&root](const QString& folders) {
            QStringList absolute;
            for (const QString& name : folders.split(u':'))
                absolute.append(root + u'/' + name);
            return QFile::encodeName(absolute.join(u':'));
        };
        const auto expected = [&root](const QString& found) {
            return found.isEmpty() ? std::optional<QString>() : std::optional(root + u'/' + found);
        };

        // Shared by both scans on purpose. A new scanner for each would have nothing left over
        // from the first, and the test would prove nothing.
        const DesktopApplicationScanner scanner{DesktopLocale(), DesktopEntryFilter()};
        const auto executableNow = [&](const QString& path) {
            // Lives only as long as this call, so the variable covers the whole scan and the
            // second call sets its own value afresh.
            const Orv::Testing::ScopedEnvironmentVariable variable("PATH", pathOf(path));
            const QList<DesktopApplication> found = scanner.scanAll({folder});
            // An entry whose program is not found is not listed.
            if (found.isEmpty())
                return std::optional<QString>();
            // A number of entries other than one gives "?", which no expected value can equal, as
            // those are absolute paths or nothing. The comparison then fails instead of reading an
            // arbitrary entry.
            return found.size() == 1 ? found[0].executable : std::optional<QString>(u"?"_s);
        };
        QCOMPARE(executableNow(firstPath), expected(firstFound));
        if (installBetween)
            Orv::Testing::writeProgram(root, u"late/tool"_s);
        QCOMPARE(executableNow(secondPath), expected(secondFound));
    }

    // Past the first few folders, files are opened by their whole path: a
    // tree of many folders is read whole, in order, and leaves nothing open.
    void scan_readsATreeOfManyFolders() {
        const QString folder = m_environment->root() + u"/tree/applications"_s;
        QStringList expected;
        for (int i = 0; i < 150; ++i) {
            // Zero-padded to three digits so that the order by name equals the order by number:
            // "f002" sorts before "f010", while "f2" would sort after "f10".
            const QString sub = u"f%1"_s.arg(i, 3, 10, QChar(u'0'));
            write(folder + u'/' + sub, u"app.desktop"_s, applicationEntry("App", "app"));
            expected.append(sub + u"-app.desktop"_s);
            // Holds for 0, 3, up to 147, so 50 of the 150 folders get a nested one, and 200 ids
            // are expected. "app.desktop" sorts before "inner", hence the order of the two
            // appends.
            if (i % 3 == 0) {
                write(folder + u'/' + sub + u"/inner"_s, u"deep.desktop"_s,
                      applicationEntry("Deep", "deep"));
                expected.append(sub + u"-inner-deep.desktop"_s);
            }
        }
        scanFindsInOrderLeavingNothingOpen(folder, expected);
    }

    // Files are read on several threads: folders of many files with
    // subfolders among them are read whole, in listing order, and no file is
    // left open, also when the visitor stops in the middle of a folder.
    void scan_readsLargeNestedFoldersInOrderAndClosesEveryFile() {
        const QString folder = m_environment->root() + u"/many/applications"_s;
        QStringList expected;
        // Writes `count` numbered files and appends their names to `expected`. The calls below
        // therefore have to be made in listing order, since nothing sorts the list afterwards.
        // `subfolder` starts with a slash, which mid(1) drops for the id.
        const auto addFiles = [&](const QString& subfolder, const QString& prefix, int count) {
            for (int i = 0; i < count; ++i) {
                const QString name = prefix + u"%1.desktop"_s.arg(i, 3, 10, QChar(u'0'));
                write(folder + subfolder, name, applicationEntry("App", "app"));
                expected.append(subfolder.isEmpty() ? name : subfolder.mid(1) + u'/' + name);
            }
        };
        // Listing order: "a…" files, folder "b", "c…" files, folder "d" (with
        // its own folder "e" among its files), "f…" files.
        addFiles({}, u"a"_s, 70);
        addFiles(u"/b"_s, u"x"_s, 3);
        addFiles({}, u"c"_s, 5);
        addFiles(u"/d"_s, u"m"_s, 40);
        // "n" sorts between the "m" and "z" files of "d", so the scan has to leave that folder
        // midway, read the nested one and come back.
        addFiles(u"/d/n"_s, u"y"_s, 40);
        addFiles(u"/d"_s, u"z"_s, 40);
        addFiles({}, u"f"_s, 50);
        // Ids join their folders with dashes: "d/n/y000.desktop" becomes "d-n-y000.desktop".
        for (QString& id : expected)
            id.replace(u'/', u'-');

        scanFindsInOrderLeavingNothingOpen(folder, expected);

        const qsizetype openBefore = openDescriptors();
        const DesktopApplicationScanner scanner{DesktopLocale(), DesktopEntryFilter()};

        // Each number stops at a different place: 1 at the very first file, 60 among the 70 "a"
        // files, 72 at the second of the three files in "b", and 100 at m021 in "d", since 78
        // entries come before that folder.
        for (const int stopAfter : {1, 60, 72, 100}) {
            int calls = 0;
            scanner.scan({folder}, {},
                         [&](const DesktopApplication&) { return ++calls < stopAfter; });
            QCOMPARE(calls, stopAfter);
            // Compared right after scan() returns: files that were opened ahead of the visitor
            // have to be closed by then, not at some later time or when the scanner is destroyed.
            QCOMPARE(openDescriptors(), openBefore);
        }
    }

    void scan_missingFoldersFindNothing() {
        const DesktopApplicationScanner scanner{DesktopLocale(), DesktopEntryFilter()};
        // A folder that does not exist is no error: the scan skips it and the list stays empty.
        QVERIFY(scanner.scanAll({u"/nonexistent/applications"_s, u""_s}).isEmpty());
    }

    void desktopFileId_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("id");
        QTest::newRow("top level") << u"/usr/share/applications"_s
                                   << u"/usr/share/applications/org.gnome.Nautilus.desktop"_s
                                   << u"org.gnome.Nautilus.desktop"_s;
        // The trailing slash of the folder must not change the id, and the separator between
        // subfolder and file becomes a dash.
        QTest::newRow("subfolder")
            << u"/usr/share/applications/"_s << u"/usr/share/applications/kde4/foo.desktop"_s
            << u"kde4-foo.desktop"_s;
        // The folder's text is a prefix of this path, but the match ends inside the name
        // "applications2". The comparison has to respect the boundary between folders.
        QTest::newRow("outside the folder")
            << u"/usr/share/applications"_s << u"/usr/share/applications2/foo.desktop"_s << u""_s;
        QTest::newRow("not a desktop file") << u"/a"_s << u"/a/foo.txt"_s << u""_s;
        QTest::newRow("bare suffix") << u"/a"_s << u"/a/.desktop"_s << u""_s;
    }

    void desktopFileId() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, id);
        QCOMPARE(DesktopApplicationScanner::desktopFileId(folder, path), id);
    }

private:
    // Highest precedence first: the first folder that decides an id keeps later ones from deciding
    // it again.
    QStringList folders() const { return {m_user, m_system, m_vendor}; }

    // On Linux this folder has one link for each open descriptor of the process. Listing it adds
    // its own entries to the count, equally each time, so only the difference between two calls
    // means anything.
    static qsizetype openDescriptors() { return QDir(u"/proc/self/fd"_s).count(); }

    // Scans `folder` whole: it finds the ids `expected`, in that order, and
    // leaves no file open.
    static void scanFindsInOrderLeavingNothingOpen(const QString& folder,
                                                   const QStringList& expected) {
        // Taken before the scanner exists, so descriptors held by the scanner itself would show up
        // as well as those left over from the scan.
        const qsizetype openBefore = openDescriptors();
        const DesktopApplicationScanner scanner{DesktopLocale(), DesktopEntryFilter()};
        QStringList found;
        for (const DesktopApplication& application : scanner.scanAll({folder}))
            found.append(application.id);
        QCOMPARE(found, expected);
        QCOMPARE(openDescriptors(), openBefore);
    }

    // QVERIFY returns from the function it stands in, so a failed write marks the test as failed
    // but the caller still goes on to its next line.
    static void write(const QString& folder, const QString& name, const QByteArray& content) {
        QVERIFY(!writeTextFile(folder, name, content).isEmpty());
    }

    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
    // Declared after m_environment, so it would also be destroyed first if cleanup() had not reset
    // it.
    std::unique_ptr<Orv::Testing::ScopedEnvironmentVariable> m_path;
    QString m_user;
    QString m_system;
    QString m_vendor;
};

ORV_TEST_MAIN(DesktopApplicationScannerTest)
#include "tst_DesktopApplicationScanner.moc"
