// SPDX-License-Identifier: GPL-3.0-or-later
// File search over a fake index and a private home folder with real files
// and times: the folder words, the index budget across a query's variants,
// what is never offered, the cut to twenty by last use, the rows' scores,
// subtitles and actions, and the four commands.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/ContributionRegistry.h"
#include "DesktopFiles.h"
#include "OrvTest.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeFileIndex.h"
#include "Platform/fake/FakeFileManager.h"
#include "Platform/fake/FakeUserEventTime.h"
#include "ScopedEnvironmentVariable.h"
#include "SearchFakes.h"
#include "Utilities/Files/FileResult.h"
#include "Utilities/Files/FileSearchCollection.h"
#include "Utilities/Files/FileSearchPaths.h"
#include "Utilities/Files/FileSearchProvider.h"
#include "Utilities/Files/FilesInstall.h"
#include "Utilities/Files/FolderAliases.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;
using namespace std::chrono_literals;

// Declared before any test uses it, as data of a column.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Orv::FileIndex::Availability)

namespace {

// The fixed moment that the fixture's clock starts at and file times are counted back from, so
// that ages such as "2 hr. ago" come out the same whatever day the tests run.
const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);

// Asked for anew at each call rather than kept, because each test run gets its own home and one
// test replaces HOME midway.
QString home() {
    return QDir::homePath();
}

// Makes the file (or, for a path ending in "/", the folder) below home with
// its folders, used at `used`; answers its absolute path.
QString makeFile(const QString& relative, const QDateTime& used = now.addDays(-1)) {
    QString path;
    // The trailing slash only chooses between folder and file. It is cut off before the path is
    // built, so makeFile("Downloads/") answers the same text as standardFolder("Downloads") and
    // the two can be compared.
    if (relative.endsWith(u'/')) {
        path = home() + u'/' + relative.chopped(1);
        QDir().mkpath(path);
    } else {
        path = writeTextFile(home(), relative, "some text\n");
        // The QtTest check macros leave the function with a plain return, which a function
        // answering a QString cannot do. Ending the whole program keeps a test from going on with
        // a file that was never written.
        if (path.isEmpty())
            qFatal("cannot write %s", qPrintable(relative));
    }
    // The times come last because writing the file sets them too. The first is the access time and
    // the second the modification time; here both are `used`, and ageIsTheLastAccess sets them
    // apart.
    if (!setFileTimes(path, used, used))
        qFatal("cannot date %s", qPrintable(path));
    return path;
}

// The path of a standard folder below home ("Downloads") or of the user's
// applications ("applications").
QString standardFolder(const QString& name) {
    // The applications folder is the one name that does not sit directly below home: it follows
    // XDG_DATA_HOME. The path is cleaned so that a doubled or trailing slash in the variable
    // cannot make the comparison differ.
    if (name == u"applications")
        return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME") + u"/applications"_s);
    return home() + u'/' + name;
}

// Lists the paths in the order of the results, which is what the ranking tests compare.
QStringList pathsOf(const SearchResultList& results) {
    QStringList paths;
    for (const auto& result : results) {
        // A result of another kind leaves a marker in its place instead of being skipped, so an
        // unexpected row makes the comparison fail rather than pass with a shorter list.
        const auto file = std::dynamic_pointer_cast<const FileResult>(result);
        paths.append(file ? file->path() : u"<not a file>"_s);
    }
    return paths;
}

// Everything the file commands act on, installed into fresh registries.
struct FileSearchFixture {
    // Members are destroyed in reverse order, so the registries declared further down go before
    // the fakes that their commands act on. Keep the fakes first when adding members.
    FakeFileIndex index;
    FakeApplicationLauncher launcher;
    FakeFileManager fileManager;
    FakeClipboard clipboard;
    FakeUserEventTime eventTime;
    FakeClock clock{now};
    ContributionRegistry contributions;
    CommandRegistry commands;

    FileSearchFixture() {
        // An arbitrary recognisable number: commandsActOnFileURLsOnly expects it in the request to
        // the file manager, which shows that the time of the user's event is handed on with a
        // reveal.
        eventTime.time = 777;
        installFiles(contributions, commands,
                     {index, launcher, fileManager, clipboard, eventTime, clock});
    }

    // Asks a provider of its own, not the registered one, so tests see the provider's own order
    // and cut without the launcher's scoring, dropping or delay. The index and clock are the
    // fixture's, so requests can be read from `index` afterwards.
    SearchResultList search(const QString& text) {
        FileSearchProvider provider(index, clock);
        // Blocks until the search has finished. The provider is a local variable, so the task must
        // not outlive this call.
        return QCoro::waitFor(provider.search(SearchQuery(text)));
    }
};

// The files installed into a launcher's registries over fakes.
struct LauncherFiles {
    FakeFileIndex index;
    FakeApplicationLauncher launcher;
    FakeFileManager fileManager;
    FakeClipboard clipboard;
    FakeUserEventTime eventTime;

    explicit LauncherFiles(SearchHarness& h) {
        // The clock is the harness's own, not a separate one: advancing h.clock moves the
        // launcher's delays and the files' ages together. The harness therefore has to exist
        // before this object.
        installFiles(h.contributions, h.commands,
                     {index, launcher, fileManager, clipboard, eventTime, h.clock});
    }
};

} // namespace

// Qt Test runs a `_data` function once, before init, and then init, the test and cleanup for each
// of its rows. No private home exists while rows are being written, so they name folders and files
// by short words or relative paths, and the test bodies turn these into absolute paths.
class FileSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // Must come before the link below, which is placed in the new environment's data folder. A
        // fresh environment for each row also means that files made by one row are never found by
        // the next.
        m_environment = std::make_unique<TestEnvironment>();
        // The kinds of the subtitles are the descriptions of the machine's
        // MIME database.
        QVERIFY(QFile::link(u"/usr/share/mime"_s, m_environment->dataDirs() + u"/mime"_s));
    }
    // Qt Test calls this after a failed test too, so the environment is taken down before the next
    // init builds another.
    void cleanup() { m_environment.reset(); }

    // The first word, row by row, that begins with a variant of the query
    // decides; the folder need not exist.
    void queryNamesAStandardFolder_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("folder"); // empty: none
        // "do" begins words of two folders, so this row pins the order of the table: Documents is
        // looked at first and wins.
        QTest::newRow("do: Documents before Downloads") << u"do"_s << u"Documents"_s;
        QTest::newRow("de: Downloads through descargas") << u"de"_s << u"Downloads"_s;
        QTest::newRow("vi: the videos folder") << u"vi"_s << u"Videos"_s;
        QTest::newRow("descargas") << u"descargas"_s << u"Downloads"_s;
        QTest::newRow("documentos") << u"documentos"_s << u"Documents"_s;
        // Case, accents and surrounding blanks are dropped before the words are compared, so "
        // PELÍCULAS " is treated like "peliculas".
        QTest::newRow("case, accents and blanks") << u"  PELÍCULAS "_s << u"Videos"_s;
        QTest::newRow("fotos") << u"fotos"_s << u"Pictures"_s;
        QTest::newRow("mus") << u"mus"_s << u"Music"_s;
        QTest::newRow("es: escritorio") << u"es"_s << u"Desktop"_s;
        QTest::newRow("apps: the user's applications") << u"apps"_s << u"applications"_s;
        QTest::newRow("no folder word") << u"report"_s << QString();
        // The comparison goes one way: the folder's word must begin with the query. "documentsx"
        // begins with "documents", but no word begins with "documentsx", so nothing is found.
        QTest::newRow("a word longer than the alias") << u"documentsx"_s << QString();
        QTest::newRow("blank") << u"   "_s << QString();
    }
    void queryNamesAStandardFolder() {
        QFETCH(QString, query);
        QFETCH(QString, folder);
        const std::optional<QString> found = folderNamedBy(expandQuery(query));
        // An empty column stands for "no folder"; returning here keeps the dereference below away
        // from an empty optional.
        if (folder.isEmpty()) {
            QCOMPARE(found, std::nullopt);
            return;
        }
        QCOMPARE(found, standardFolder(folder));
        // The two lookups must agree: a folder that a query can name must also be recognised when
        // its path is looked up for its words.
        QVERIFY(folderAliasWords(*found));
    }

    // The folders are the user's XDG directories, whatever their names.
    void followsTheUserDirectories() {
        // The file that maps standard folders to real ones on an XDG desktop. It lies in the
        // test's private configuration folder, so the machine's own mapping plays no part.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + u"/user-dirs.dirs"_s);
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\n");
        // Closing writes out the buffered text; the lookup below reads the file from disk and
        // could otherwise find it empty.
        dirs.close();
        QCOMPARE(folderNamedBy(expandQuery(u"de")), home() + u"/Descargas"_s);
        // The words belong to the role, not to the folder's name: the download folder is now
        // called Descargas and still answers to "downloads". The trailing slash shows that the
        // path is normalised before it is compared.
        QCOMPARE(folderAliasWords(home() + u"/Descargas/"_s),
                 (QStringList{u"downloads"_s, u"descargas"_s}));
        // Once the role has moved, a folder that merely has the usual name is an ordinary folder
        // without words.
        QCOMPARE(folderAliasWords(home() + u"/Downloads"_s), std::nullopt);
    }

    // Each variant asks for what is left of the 200; a path found twice is
    // kept once, at its first place.
    void variantsShareTheBudget_data() {
        QTest::addColumn<int>("onlyFirst");  // names only "documents" matches
        QTest::addColumn<int>("both");       // names both variants match
        QTest::addColumn<int>("onlySecond"); // names only "documentos" matches
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("collected");
        // The first variant finds 150, which leaves 200 - 150 = 50 to ask for. The second has 80
        // matches, of which 50 are taken, making 200.
        QTest::newRow("150, then 50 more") << 150 << 0 << 80 << QList{200, 50} << 200;
        // The first variant matches 250 names and is cut at 200. Nothing is left of the budget, so
        // the second variant is not asked at all.
        QTest::newRow("200 at once: no second query") << 250 << 0 << 10 << QList{200} << 200;
        // The first variant finds 1 + 2 = 3 paths, so the second may ask for 197. It finds 2 + 3 =
        // 5, two of them already held, and 6 different paths remain.
        QTest::newRow("duplicates once") << 1 << 2 << 3 << QList{200, 197} << 6;
        // A variant that finds nothing uses up nothing, so the second is asked for the full 200
        // again.
        QTest::newRow("nothing anywhere") << 0 << 0 << 0 << QList{200, 200} << 0;
    }
    void variantsShareTheBudget() {
        QFETCH(int, onlyFirst);
        QFETCH(int, both);
        QFETCH(int, onlySecond);
        QFETCH(QList<int>, asked);
        QFETCH(int, collected);
        const QString folder = home() + u"/w/"_s;
        // The index order is: names matching both words, then those of the first word, then those
        // of the second. Neither word contains the other ("documents" and "documentos" part after
        // "document"), so a name holding one of them matches that variant alone.
        QStringList paths;
        for (int i = 0; i < both; ++i)
            paths.append(folder + u"documents-documentos-%1"_s.arg(i));
        for (int i = 0; i < onlyFirst; ++i)
            paths.append(folder + u"documents-%1"_s.arg(i));
        for (int i = 0; i < onlySecond; ++i)
            paths.append(folder + u"documentos-%1"_s.arg(i));
        const FakeFileIndex index(paths);

        const QStringList found =
            collectIndexedPaths(index, expandQuery(u"documents"), home(), 200);

        QList<FakeFileIndex::Request> expected;
        const QStringList words{u"documents"_s, u"documentos"_s};
        // The length of `asked` is also the expected number of requests: a single entry means that
        // the second word must not be asked for. Each request is the word, the folder searched and
        // the limit.
        for (qsizetype i = 0; i < asked.size(); ++i)
            expected.append({words.at(i), home(), asked.at(i)});
        QCOMPARE(index.requests(), expected);
        QCOMPARE(found.size(), collected);
        // A set drops repeated paths, so equal sizes mean that no path was collected twice.
        QCOMPARE(QSet<QString>(found.cbegin(), found.cend()).size(), found.size());
        // What both variants find sits where the first variant put it.
        QCOMPARE(found.mid(0, both + std::min(onlyFirst, 200 - both)),
                 paths.mid(0, both + std::min(onlyFirst, 200 - both)));
    }

    // Hidden folders below home (caches, the trash, configuration), caches,
    // logs and build output never show; hidden folders above home do not
    // count.
    void offersOnlyTheUsersOwnFiles_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("searchable");
        // The two flags are separate questions. Hidden places, logs and the old trash folder are
        // withheld without being noisy; in these rows a noisy path is withheld as well. Noise also
        // costs a result points, as the scoring test shows.
        QTest::addColumn<bool>("noisy");
        const QString ana = u"/home/ana"_s;
        QTest::newRow("a document") << u"/home/ana/Documents/report.pdf"_s << ana << true << false;
        QTest::newRow("cache") << u"/home/ana/.cache/thumbnails/report.png"_s << ana << false
                               << false;
        QTest::newRow("trash") << u"/home/ana/.local/share/Trash/files/report.pdf"_s << ana << false
                               << false;
        QTest::newRow("dot file") << u"/home/ana/.zshrc"_s << ana << false << false;
        QTest::newRow("dot folder itself") << u"/home/ana/.config"_s << ana << false << false;
        // The dot folder lies above the home passed in. What remains below home is "notes.txt",
        // which has no hidden part.
        QTest::newRow("hidden above home")
            << u"/srv/.homes/ana/notes.txt"_s << u"/srv/.homes/ana"_s << true << false;
        // Nothing remains below home here, so there is no part that could be hidden.
        QTest::newRow("home itself") << u"/home/ana"_s << ana << true << false;
        QTest::newRow("node_modules")
            << u"/home/ana/app/node_modules/left-pad/index.js"_s << ana << false << true;
        QTest::newRow("logs") << u"/home/ana/Library/Logs/app.log"_s << ana << false << false;
        QTest::newRow("old trash folder") << u"/home/ana/x/.Trash/a.txt"_s << ana << false << false;
        QTest::newRow("caches") << u"/home/ana/Library/Caches/a"_s << ana << false << true;
        QTest::newRow("com.apple. name")
            << u"/home/ana/com.apple.dock.plist"_s << ana << false << true;
        // A dot hides a folder or file only as the first character of its name; the one in "v1.2"
        // does not.
        QTest::newRow("a dot inside a name")
            << u"/home/ana/v1.2/notes.txt"_s << ana << true << false;
    }
    void offersOnlyTheUsersOwnFiles() {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(bool, searchable);
        QFETCH(bool, noisy);
        // Home is passed to the first check because it judges the part below home; the second
        // looks at the path alone.
        QCOMPARE(isSearchablePath(path, home), searchable);
        QCOMPARE(isNoisyPath(path), noisy);
    }

    // A query of fewer than two characters asks nothing.
    void shortQueriesAskNothing_data() {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        // Blanks and the line break are trimmed before counting, which leaves the single letter
        // "d".
        QTest::newRow("a letter between blanks") << u"  d \n"_s;
        // This character is a surrogate pair, so QString::size() gives 2. The length has to be
        // counted in code points, or this query would reach the index.
        QTest::newRow("one character of two UTF-16 units") << u"𝄞"_s;
    }
    void shortQueriesAskNothing() {
        QFETCH(QString, query);
        FileSearchFixture f;
        // The file is named "d" so that the index holds a match for one of the queries; the empty
        // answer then comes from the length rule and not from an empty index.
        f.index.setPaths({makeFile(u"Documents/d"_s)});
        QVERIFY(f.search(query).isEmpty());
        QVERIFY(f.index.requests().isEmpty());
    }

    // Of thirty matches the twenty most recently used come back, newest
    // first; with a folder hit, the folder and nineteen files.
    void keepsTheMostRecentlyUsed_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("folder"); // empty: no folder hit
        QTest::newRow("no folder hit") << u"report"_s << QString();
        QTest::newRow("folder hit") << u"descargas"_s << u"Downloads"_s;
    }
    void keepsTheMostRecentlyUsed() {
        QFETCH(QString, query);
        QFETCH(QString, folder);
        FileSearchFixture f;
        // With "descargas" the files are named after the query's other variant, so they are
        // reached through the synonym and not by the typed word.
        const QString word = folder.isEmpty() ? u"report"_s : u"downloads"_s;
        QStringList indexed;
        QStringList dated; // oldest first
        // As 7 and 30 share no factor, hoursAgo takes each value from 1 to 30 exactly once: i = 0,
        // 1, 2, 3, 4, 5 gives 1, 8, 15, 22, 29, 6.
        for (int i = 0; i < 30; ++i) {
            // The index order is neither the date order nor its reverse.
            const int hoursAgo = (i * 7) % 30 + 1;
            const QString path =
                makeFile(u"Work/%1-%2.txt"_s.arg(word).arg(hoursAgo, 2, 10, QChar(u'0')),
                         now.addSecs(-3600 * hoursAgo));
            indexed.append(path);
        }
        // hoursAgo counts up, so the list begins with the file used one hour ago and ends with the
        // one used thirty hours ago. The first twenty entries are therefore the twenty most
        // recent.
        for (int hoursAgo = 1; hoursAgo <= 30; ++hoursAgo)
            dated.append(home() + u"/Work/%1-%2.txt"_s.arg(word).arg(hoursAgo, 2, 10, QChar(u'0')));
        // Never offered, however recent.
        const QStringList hidden{makeFile(u".cache/" + word + u"-cache.txt", now),
                                 makeFile(u".local/share/Trash/files/" + word + u".txt", now),
                                 makeFile(u"src/node_modules/" + word + u".js", now)};
        // The hidden files are dated now and stand at the front of the index, so they would lead
        // the results by either order if they were not filtered out, and would take places from
        // the twenty.
        indexed = hidden + indexed;
        // The folder is in the index as well, so it is found twice: by its word and by its name.
        // It must still show once, at the top.
        if (!folder.isEmpty())
            indexed.prepend(makeFile(folder + u'/', now)); // found by name too
        f.index.setPaths(indexed);

        const SearchResultList results = f.search(query);

        QStringList expected;
        if (!folder.isEmpty())
            expected.append(standardFolder(folder));
        // The folder hit counts towards the limit of twenty: 1 folder and 19 files, or 20 files
        // when no folder is named.
        expected += dated.mid(0, folder.isEmpty() ? 20 : 19);
        QCOMPARE(pathsOf(results), expected);
        // The index is asked about home only, so matches elsewhere on the machine cannot use up
        // the budget.
        QCOMPARE(f.index.requests().first().folder, home());
    }

    // Undated paths (gone since the index was built) come after every dated
    // one in the index's order; equal dates keep the index's order too.
    void undatedAndEqualDatesKeepTheIndexOrder() {
        FileSearchFixture f;
        const QDateTime sameTime = now.addDays(-2);
        // These two paths are never created, so no time can be read for them.
        const QString gone1 = home() + u"/gone/notes-1.txt"_s;
        const QString gone2 = home() + u"/gone/notes-2.txt"_s;
        const QString old = makeFile(u"a/notes-old.txt"_s, now.addDays(-30));
        // Of the two files with equal dates, "notes-z" precedes "notes-a" in the index, so a tie
        // broken by name would show up as the wrong order.
        const QString equal1 = makeFile(u"b/notes-z.txt"_s, sameTime);
        const QString equal2 = makeFile(u"c/notes-a.txt"_s, sameTime);
        const QString recent = makeFile(u"d/notes-new.txt"_s, now.addSecs(-60));
        // Undated and dated paths are interleaved on purpose. By date this gives recent (a
        // minute), equal1 and equal2 (two days), old (thirty days); gone1 and gone2 follow
        // although gone1 stands first in the index.
        f.index.setPaths({gone1, old, equal1, gone2, equal2, recent});
        QCOMPARE(pathsOf(f.search(u"notes"_s)),
                 (QStringList{recent, equal1, equal2, old, gone1, gone2}));
    }

    void scoresByNameThenFolderWordsThenNoise_data() {
        QTest::addColumn<QString>("path"); // below home
        QTest::addColumn<QString>("query");
        QTest::addColumn<double>("score");
        // The synonym counts as a whole-name match, 1000. The standard folder's word adds 90 and
        // typing that word in full adds 40: 1130.
        QTest::newRow("descargas: Downloads by its synonym, +90 +40")
            << u"Downloads"_s << u"descargas"_s << 1130.0;
        QTest::newRow("downloads: exact, +90 +40") << u"Downloads"_s << u"Downloads"_s << 1130.0;
        // A beginning of the name scores 900. The 90 is added because "down" begins a word of the
        // folder, but not the 40, because it is not the whole word: 990.
        QTest::newRow("down: prefix, +90 only") << u"Downloads"_s << u"down"_s << 990.0;
        // The extra points are added to a match and never make one. "de" names the folder through
        // "descargas" but does not match it, so the score stays 0.
        QTest::newRow("de: the folder hit that does not match") << u"Downloads"_s << u"de"_s << 0.0;
        QTest::newRow("a file: name prefix") << u"Work/Notes.txt"_s << u"notes"_s << 900.0;
        QTest::newRow("a file: whole name") << u"Work/Notes.txt"_s << u" NOTES.TXT "_s << 1000.0;
        QTest::newRow("a file: only its folder matches")
            << u"Work/Notes.txt"_s << u"work"_s << 420.0;
        QTest::newRow("a file: no match") << u"Work/Notes.txt"_s << u"xyz"_s << 0.0;
        // The extra points depend on the full path being the standard folder, not on its name, so
        // this one keeps the bare 1000 of a whole-name match.
        QTest::newRow("a folder named like a standard one elsewhere")
            << u"Work/Downloads"_s << u"downloads"_s << 1000.0;
        // A whole-name match of 1000 less 300 for lying in a noisy folder leaves 700.
        QTest::newRow("noisy: -300") << u"Library/Caches/thing"_s << u"thing"_s << 700.0;
        QTest::newRow("noisy: never below zero")
            << u"node_modules/abc/file.txt"_s << u"odule"_s << 0.0;
    }
    void scoresByNameThenFolderWordsThenNoise() {
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(double, score);
        // A home of fixed words, so that no word of a temporary folder's
        // name can match the path.
        const ScopedEnvironmentVariable fixedHome("HOME", QByteArray("/home/ana"));
        const FakeClock clock(now);
        const FileResult result(u"/home/ana/"_s + path, clock);
        // None of these files is created: the score has to come from the path and the query alone.
        QCOMPARE(result.score(SearchQuery(query)), score);
    }

    void subtitleSaysKindAgeAndPlace_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("make");
        QTest::addColumn<std::optional<QString>>("subtitle");
        // "~/" is a placeholder that the test replaces with the private home, which does not exist
        // yet when the rows are written.
        QTest::newRow("a text file below home")
            << u"~/Documents/Reports/q1.txt"_s << true
            << std::optional(u"plain text document · 2 hr. ago · ~/Documents/Reports"_s);
        QTest::newRow("a folder right in home")
            << u"~/Projects/"_s << true << std::optional(u"Folder · 2 hr. ago · ~"_s);
        // The suffix must not decide the kind: a folder named "Editor.app" is still called a
        // folder.
        QTest::newRow("a folder with a suffix, like a package")
            << u"~/Tools/Editor.app/"_s << true << std::optional(u"Folder · 2 hr. ago · ~/Tools"_s);
        // Kind and age are left out for a file that cannot be read; its place comes from the path
        // and remains. Outside home the place is written in full.
        QTest::newRow("gone, outside home")
            << u"/Volumes/USB/docs/a.txt"_s << false << std::optional(u"/Volumes/USB/docs"_s);
        // With no kind, no age and the root folder as its place, nothing is left to say, and the
        // subtitle is absent rather than an empty text.
        QTest::newRow("gone, in the root folder")
            << u"/a-file-that-is-not-there.txt"_s << false << std::optional<QString>();
    }
    void subtitleSaysKindAgeAndPlace() {
        QFETCH(QString, path);
        QFETCH(bool, make);
        QFETCH(std::optional<QString>, subtitle);
        QString absolute = path;
        // mid(2) removes the "~/", because makeFile takes a path relative to home.
        if (make)
            absolute = makeFile(path.mid(2), now.addSecs(-2 * 3600));
        if (absolute.endsWith(u'/'))
            absolute.chop(1);
        const FakeClock clock(now);
        QCOMPARE(FileResult(absolute, clock).subtitle(), subtitle);
    }

    // The access time dates the row, not a later change.
    void ageIsTheLastAccess() {
        const QString path = makeFile(u"notes.txt"_s);
        // The two times are set far apart: access three days ago, modification one minute ago. A
        // row dated by the modification would not say "3 days ago".
        QVERIFY(setFileTimes(path, now.addDays(-3), now.addSecs(-60)));
        const FakeClock clock(now);
        QCOMPARE(FileResult(path, clock).subtitle(), u"plain text document · 3 days ago · ~"_s);
    }

    void rowOpensRevealsAndCopies() {
        const FakeClock clock(now);
        // The blank and the "#" matter in URLs: read as URL text, "#1.txt" would be a fragment and
        // fall off the path. The title and the URL must both keep it.
        const QString path = home() + u"/My Files/a b#1.txt"_s;
        const QUrl url = QUrl::fromLocalFile(path);
        const FileResult result(path, clock);
        QCOMPARE(result.id(), u"orv.files."_s + path);
        QCOMPARE(result.usageKey(), result.id());
        QCOMPARE(result.title(), u"a b#1.txt"_s);
        QCOMPARE(result.icon(), ResultIcon::file(url));
        QCOMPARE(result.primaryActionTitle(), u"Open"_s);
        QCOMPARE(result.primaryInvocation().id, CommandID("orv.files.open"));
        QCOMPARE(*commandArgument<QUrl>(result.primaryInvocation().argument), url);
        QVERIFY(result.ranksByUsage());
        QVERIFY(!result.keepsPanelOpen() && !result.submitsQuery() && !result.prefersSelection());
        QCOMPARE(result.rendererKey(), std::nullopt);
        QCOMPARE(result.confirmationToast(), std::nullopt);

        const QList<ResultAction> actions = result.actions();
        QStringList rows;
        for (const ResultAction& action : actions) {
            QCOMPARE(*commandArgument<QUrl>(action.invocation.argument), url);
            QVERIFY(!action.keepsPanelOpen && !action.confirmationToast);
            // Each action is flattened into one line, so a single comparison checks ids, titles,
            // symbols, shortcuts, commands and the order of the actions. Key and modifiers are
            // written in base 16.
            rows.append(QStringList{action.id, action.title, action.systemImageName(),
                                    QString::number(action.shortcutKey(), 16),
                                    QString::number(action.modifierBits(), 16),
                                    action.invocation.id.value}
                            .join(u'|'));
        }
        QCOMPARE(rows, (QStringList{
                           u"orv.files.action.open|Open|arrow.up.right.square|1000004|0|"
                           u"orv.files.open"_s,
                           u"orv.files.action.reveal|Show in Files|folder|52|6000000|"
                           u"orv.files.reveal"_s,
                           u"orv.files.action.copyPath|Copy Path|doc.on.doc|43|6000000|"
                           u"orv.files.copyPath"_s,
                       }));
    }

    // Without plocate, or before its first database, a query finds one row
    // that says so and what to run; Return copies that line and keeps the
    // panel for the toast. The index is not asked.
    void anIndexThatCannotBeAskedSaysWhatToRun_data() {
        QTest::addColumn<FileIndex::Availability>("availability");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("commandLine");
        QTest::newRow("no database")
            << FileIndex::Availability::noDatabase << u"File search needs a plocate database"_s
            << u"Run \u201csudo updatedb\u201d once; your system keeps it up to date after that"_s
            << u"sudo updatedb"_s;
        QTest::newRow("no plocate")
            << FileIndex::Availability::notInstalled << u"File search needs plocate"_s
            << u"Install plocate with your package manager, then run \u201csudo updatedb\u201d"_s
            << u"sudo updatedb"_s;
    }
    void anIndexThatCannotBeAskedSaysWhatToRun() {
        QFETCH(FileIndex::Availability, availability);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, commandLine);
        FileSearchFixture f;
        // The index holds a matching path, and "documents" also names a standard folder. The
        // single row expected below shows that the notice replaces both kinds of hit.
        f.index.setPaths({home() + u"/Documents"_s});
        f.index.setAvailability(availability);
        const SearchResultList rows = f.search(u"documents"_s);
        // This has to precede the access to the first row: a failed comparison leaves the test, so
        // first() is not called on an empty list.
        QCOMPARE(rows.size(), 1);
        const SearchResult& row = *rows.first();
        QCOMPARE(row.title(), title);
        QCOMPARE(row.subtitle(), std::optional(subtitle));
        QCOMPARE(row.primaryActionTitle(), u"Copy Command"_s);
        QVERIFY(row.keepsPanelOpen());
        QCOMPARE(row.confirmationToast(), std::optional(u"Copied"_s));
        QVERIFY(f.index.requests().isEmpty());
        // Performs the row's own invocation through the registry, so the command it names must be
        // one that installFiles registered.
        QCoro::waitFor(f.commands.perform(row.primaryInvocation()));
        QCOMPARE(f.clipboard.calls(),
                 (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}},
                                             {FakeClipboard::Call::Kind::SetText, commandLine}}));
        // Short queries still ask for nothing.
        QVERIFY(f.search(u"d"_s).isEmpty());
    }

    void installsTheProviderAndFourCommands() {
        FileSearchFixture f;
        QCOMPARE(f.contributions.providers().size(), 1);
        QCOMPARE(f.contributions.providers().first()->id(), u"orv.files"_s);
        QCOMPARE(f.contributions.providers().first()->priority(), 30);
        QVERIFY(f.contributions.renderers().isEmpty());
        // This command is registered besides the four below but stays out of the command list.
        // Looking it up by id still works.
        QVERIFY(!f.commands.command("orv.files.copyCommandLine")->showsInCommandList());
        const QList<std::pair<const char*, QString>> commands{
            {"orv.files.open", u"Open"_s},
            {"orv.files.reveal", u"Reveal"_s},
            {"orv.files.copyPath", u"Copy Path"_s},
            {"orv.files.trash", u"Trash"_s}};
        for (const auto& [id, title] : commands) {
            const auto command = f.commands.command(CommandID(QString::fromLatin1(id)));
            QVERIFY2(command, id);
            QCOMPARE(command->title(), title);
            QCOMPARE(command->subtitle(), std::nullopt);
            QVERIFY(command->showsInCommandList());
        }
    }

    // Each command acts on a local file URL and on nothing else.
    void commandsActOnFileURLsOnly_data() {
        QTest::addColumn<QString>("command");
        // Arguments are written as numbers because the file's URL depends on the private home,
        // which the test body knows and the rows do not.
        QTest::addColumn<int>("argument"); // 0 none, 1 file URL, 2 path as text, 3 web URL
        QTest::addColumn<bool>("revealWorks");
        QTest::addColumn<QStringList>("opened"); // "FILE" / "PARENT" for the file / its folder
        QTest::addColumn<int>("reveals");
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("trashed");
        const QStringList none;
        QTest::newRow("open") << u"orv.files.open"_s << 1 << true << QStringList{u"FILE"_s} << 0
                              << false << false;
        QTest::newRow("reveal") << u"orv.files.reveal"_s << 1 << true << none << 1 << false
                                << false;
        // One reveal is expected although it fails: the file manager is asked first, and its
        // refusal leads to opening the parent folder.
        QTest::newRow("reveal without a file manager: open the folder")
            << u"orv.files.reveal"_s << 1 << false << QStringList{u"PARENT"_s} << 1 << false
            << false;
        QTest::newRow("copy path")
            << u"orv.files.copyPath"_s << 1 << true << none << 0 << true << false;
        QTest::newRow("trash") << u"orv.files.trash"_s << 1 << true << none << 0 << false << true;
        // Four commands with three unsuitable arguments give twelve rows in which nothing may be
        // opened, revealed, copied or trashed.
        for (const char* id :
             {"orv.files.open", "orv.files.reveal", "orv.files.copyPath", "orv.files.trash"}) {
            for (const auto& [argument, name] :
                 {std::pair{0, "no argument"}, std::pair{2, "a path as text"},
                  std::pair{3, "a web URL"}}) {
                QTest::addRow("%s, %s", id, name)
                    << QString::fromLatin1(id) << argument << true << none << 0 << false << false;
            }
        }
    }
    void commandsActOnFileURLsOnly() {
        QFETCH(QString, command);
        QFETCH(int, argument);
        QFETCH(bool, revealWorks);
        QFETCH(QStringList, opened);
        QFETCH(int, reveals);
        QFETCH(bool, copied);
        QFETCH(bool, trashed);
        FileSearchFixture f;
        // Set after the commands are installed and before one is performed: it is the fake's
        // answer at the time of the call that counts.
        f.fileManager.succeeds = revealWorks;
        const QString path = makeFile(u"My Files/a b.txt"_s);
        const QString parent = home() + u"/My Files"_s;
        // Stays empty for argument 0, which is the case of a command performed without an
        // argument.
        std::optional<AnyCommandArgument> value;
        if (argument == 1)
            value = AnyCommandArgument(QUrl::fromLocalFile(path));
        else if (argument == 2)
            value = AnyCommandArgument(path);
        else if (argument == 3)
            value = AnyCommandArgument(QUrl(u"https://example.org/a%20b.txt"_s));

        QCoro::waitFor(f.commands.perform({CommandID(command), value}));
        // Lets work that the command has queued run before the fakes are read, so that the rows
        // expecting no effect also cover a delayed one.
        drainEventLoop();

        QStringList expectedOpened;
        for (const QString& which : opened)
            expectedOpened.append(which == u"FILE" ? path : parent);
        QCOMPARE(f.launcher.openedFiles, expectedOpened);
        QCOMPARE(f.fileManager.requests.size(), reveals);
        // The request list is empty in the other rows, so first() may be called only when a reveal
        // is expected.
        if (reveals > 0)
            QCOMPARE(f.fileManager.requests.first(), (FakeFileManager::Request{{path}, 777}));
        if (copied) {
            // The plain path, no scheme, after clearing.
            QCOMPARE(f.clipboard.calls(),
                     (QList<FakeClipboard::Call>{{FakeClipboard::Call::Kind::Clear, {}},
                                                 {FakeClipboard::Call::Kind::SetText, path}}));
        } else {
            QVERIFY(f.clipboard.calls().isEmpty());
        }
        // Together the two checks tell a move from a deletion: the trashed file must be gone from
        // its place and present in the trash. For the other commands both are the other way round.
        QCOMPARE(QFile::exists(path), !trashed);
        const QString trashFiles = qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files/"_s;
        QCOMPARE(QFile::exists(trashFiles + u"a b.txt"_s), trashed);
    }

    // A failed trash leaves everything as it was and reports nothing.
    void trashOfAMissingFileDoesNothing() {
        FileSearchFixture f;
        QCoro::waitFor(f.commands.perform(
            {CommandID("orv.files.trash"),
             AnyCommandArgument(QUrl::fromLocalFile(home() + u"/not-there.txt"_s))}));
        // Either state is accepted, because trying to trash something may already create the empty
        // trash folder.
        QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s) ||
                QDir(qEnvironmentVariable("XDG_DATA_HOME") + u"/Trash/files"_s).isEmpty());
    }

    // Through the launcher: "descargas" puts the Downloads folder first; "de"
    // names it too, but it does not match and the model drops it.
    void theLauncherRanksTheFolderHitFirst() {
        SearchHarness h;
        LauncherFiles files(h);
        FakeFileIndex& index = files.index;
        const QString downloads = makeFile(u"Downloads/"_s);
        const QString file = makeFile(u"Work/downloads-list.txt"_s);
        const QString other = makeFile(u"Work/descargas.txt"_s, now.addDays(-9));
        index.setPaths({downloads, file, other});

        // Equal scores keep the provider's order: the more recently used first.
        h.search(u"descargas"_s);
        h.clock.advance(100ms); // the file provider starts late
        // The folder leads with its extra points, 1130. Both files begin with a variant of the
        // query and tie, so the provider's order decides: `file` was used a day ago, `other` nine
        // days ago.
        QTRY_COMPARE(pathsOf(h.model.results()), (QStringList{downloads, file, other}));
        h.search(u"de"_s);
        h.clock.advance(100ms);
        QTRY_COMPARE(pathsOf(h.model.results()), (QStringList{other}));
        // Submitting has to wait until the search is over, so that it acts on the final list,
        // which holds `other` alone.
        QTRY_VERIFY(!h.model.isSearching());

        QCoro::waitFor(h.model.submit());
        QCOMPARE(files.launcher.openedFiles, QStringList{other});
    }

    // Through the launcher: a keystroke the files answer without asking the
    // index (too short, or an index that cannot be asked) is one publish,
    // the files' row in its place after the applications'; one that asks the
    // index waits for the late tier and publishes again.
    void theLauncherWaitsForTheFilesOnlyWhenTheIndexIsAsked_data() {
        QTest::addColumn<FileIndex::Availability>("availability");
        QTest::addColumn<QString>("query");
        // One inner list for each time the model publishes, holding the ids in order. Two inner
        // lists mean that the launcher first showed the application alone and then the list with
        // the file.
        QTest::addColumn<QList<QStringList>>("publishes");
        const QString app = u"app"_s;
        const QString notice = u"orv.files.indexNotice"_s;
        QTest::newRow("no database")
            << FileIndex::Availability::noDatabase << u"no"_s << QList<QStringList>{{app, notice}};
        QTest::newRow("no plocate") << FileIndex::Availability::notInstalled << u"notes"_s
                                    << QList<QStringList>{{app, notice}};
        QTest::newRow("one character")
            << FileIndex::Availability::ready << u"n"_s << QList<QStringList>{{app}};
        QTest::newRow("index asked") << FileIndex::Availability::ready << u"notes"_s
                                     << QList<QStringList>{{app}, {u"notes"_s, app}};
    }
    void theLauncherWaitsForTheFilesOnlyWhenTheIndexIsAsked() {
        QFETCH(FileIndex::Availability, availability);
        QFETCH(QString, query);
        QFETCH(QList<QStringList>, publishes);
        SearchHarness h;
        LauncherFiles files(h);
        FakeFileIndex& index = files.index;
        // Registered after the file provider but with priority 0 against its 30. The application
        // still comes before the notice, so the place follows the priority and not the order of
        // registration.
        h.contributions.registerProvider(std::make_shared<AnsweringProvider>(
            u"orv.apps.search"_s, 0, SearchResultList{std::make_shared<FixedResult>(u"app"_s)}));
        const QString notes = makeFile(u"notes"_s);
        index.setPaths({notes});
        index.setAvailability(availability);
        QList<QStringList> published;
        // Connected after the set-up and before the search, so that what is recorded comes from
        // this one query.
        connect(&h.model, &SearchModel::resultsChanged, this, [&] {
            QStringList ids;
            // A file's id contains its path in the private home, which the rows could not know, so
            // it is recorded as "notes". The notice is not a FileResult and appears under its own
            // id.
            for (const auto& result : h.model.results())
                ids.append(std::dynamic_pointer_cast<const FileResult>(result) ? u"notes"_s
                                                                               : result->id());
            published.append(ids);
        });

        h.search(query);
        // The clock is not moved in this branch: the search must already be over when h.search
        // returns, without the late delay having passed.
        if (publishes.size() == 1) {
            QVERIFY(!h.model.isSearching());
        } else {
            // Checked before the clock moves: the application's result must be shown at once and
            // not be held back for the files.
            QCOMPARE(published, publishes.mid(0, 1));
            // Uses the model's own delay, so the late provider becomes due even if that constant
            // changes.
            h.clock.advance(SearchModel::lateProviderDelay);
            QTRY_VERIFY(!h.model.isSearching());
        }
        // Comparing the whole record also catches a surplus publish, which a look at the final
        // results would miss.
        QCOMPARE(published, publishes);
    }

private:
    // Held by pointer so that init can build a new environment for each row and cleanup can end
    // it, while the test object itself lives through all of them.
    std::unique_ptr<TestEnvironment> m_environment;
};

ORV_TEST_MAIN(FileSearchTest)
#include "tst_FileSearch.moc"
