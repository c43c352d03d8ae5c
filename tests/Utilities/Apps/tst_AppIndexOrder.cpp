// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Utilities/Apps/AppIndexOrder.h"

using namespace Qt::StringLiterals;

using Orv::AppEntry;
using Orv::AppKind;

namespace {

// Checks sortAppEntries, which orders the application index, and dedupeAppEntries, which keeps one
// entry per application and returns the rest in that same order. Rows build their input with
// entry() and compare it as "name@path" lines from describe(), so the path shows which of two
// equal entries was kept. Dates count back from this fixed moment, so the results do not depend on
// the day the test runs.
const QDateTime now(QDate(2026, 1, 10), QTime(9, 0), Qt::UTC);

// An installed entry; `key` is its bundle identifier ("" for none), `path`
// its .desktop file, `daysAgo` its last use (negative: never).
AppEntry entry(const QString& name, const QString& key, const QString& path, int daysAgo = -1) {
    AppEntry e;
    // Falls back to the path as the lists' key does, but stays at "installed:" when both are
    // empty.
    e.id = u"installed:"_s + (key.isEmpty() ? path : key);
    e.name = name;
    // An empty key leaves the identifier unset instead of empty, which is what sends the duplicate
    // rule on to the path; an empty path likewise sends it on to the name.
    if (!key.isEmpty())
        e.bundleIdentifier = key;
    if (!path.isEmpty())
        e.iconPath = path;
    // 0 would mean used right now; 1 gives 9 January 2026.
    if (daysAgo >= 0)
        e.lastUsedDate = now.addDays(-daysAgo);
    e.kind = AppKind::installed(QUrl::fromLocalFile(path));
    return e;
}

// "name@path" per entry, to compare lists readably.
QStringList describe(const QList<AppEntry>& entries) {
    QStringList lines;
    for (const AppEntry& e : entries)
        lines.append(e.name + u'@' + e.iconPath.value_or(QString()));
    return lines;
}

} // namespace

// Lets a list of entries be stored as a test data column and fetched again.
Q_DECLARE_METATYPE(QList<AppEntry>)

class AppIndexOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortAppEntries_data() {
        QTest::addColumn<QList<AppEntry>>("entries");
        QTest::addColumn<QStringList>("expected");
        // Beta and gamma differ in case on purpose: comparing by character code would put Beta
        // before alpha.
        QTest::newRow("dated first, newest first, then names ignoring case")
            << QList<AppEntry>{entry(u"gamma"_s, u"g"_s, u"/g"_s),
                               entry(u"Old"_s, u"o"_s, u"/o"_s, 30),
                               entry(u"Beta"_s, u"b"_s, u"/b"_s),
                               entry(u"alpha"_s, u"a"_s, u"/a"_s),
                               entry(u"Yesterday"_s, u"y"_s, u"/y"_s, 1)}
            << QStringList{u"Yesterday@/y"_s, u"Old@/o"_s, u"alpha@/a"_s, u"Beta@/b"_s,
                           u"gamma@/g"_s};
        // Identifiers and paths run backwards, 2 before 1 and 4 before 3, so a sort that used them
        // to break ties would show. "files" and "Files" are a tie.
        QTest::newRow("ties keep their order")
            << QList<AppEntry>{entry(u"Same"_s, u"2"_s, u"/2"_s, 3),
                               entry(u"Same"_s, u"1"_s, u"/1"_s, 3),
                               entry(u"files"_s, u"4"_s, u"/4"_s),
                               entry(u"Files"_s, u"3"_s, u"/3"_s)}
            << QStringList{u"Same@/2"_s, u"Same@/1"_s, u"files@/4"_s, u"Files@/3"_s};
        // By character code É comes after Z, which would put Éditeur last.
        QTest::newRow("accents sort by the locale")
            << QList<AppEntry>{entry(u"Zoom"_s, u"z"_s, u"/z"_s),
                               entry(u"Éditeur"_s, u"e"_s, u"/e"_s),
                               entry(u"Atlas"_s, u"a"_s, u"/a"_s)}
            << QStringList{u"Atlas@/a"_s, u"Éditeur@/e"_s, u"Zoom@/z"_s};
    }

    void sortAppEntries() {
        QFETCH(QList<AppEntry>, entries);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(Orv::sortAppEntries(entries)), expected);
    }

    void dedupeAppEntries_data() {
        QTest::addColumn<QList<AppEntry>>("entries");
        QTest::addColumn<QStringList>("expected");
        // The dated copy wins although it comes second, and it is kept whole, with its own path.
        QTest::newRow("used yesterday beats never used, with its own path")
            << QList<AppEntry>{entry(u"Editor"_s, u"editor"_s, u"/user/editor.desktop"_s),
                               entry(u"Editor"_s, u"editor"_s, u"/flatpak/editor.desktop"_s, 1)}
            << QStringList{u"Editor@/flatpak/editor.desktop"_s};
        QTest::newRow("the later date wins whichever comes first")
            << QList<AppEntry>{entry(u"Editor"_s, u"editor"_s, u"/new"_s, 1),
                               entry(u"Editor"_s, u"editor"_s, u"/old"_s, 9)}
            << QStringList{u"Editor@/new"_s};
        // Names and paths differ while the identifier is the same, so the result shows which one
        // stayed.
        QTest::newRow("equal dates: the first stays")
            << QList<AppEntry>{entry(u"One"_s, u"editor"_s, u"/1"_s, 2),
                               entry(u"Two"_s, u"editor"_s, u"/2"_s, 2)}
            << QStringList{u"One@/1"_s};
        QTest::newRow("neither dated: the first stays")
            << QList<AppEntry>{entry(u"One"_s, u"editor"_s, u"/1"_s),
                               entry(u"Two"_s, u"editor"_s, u"/2"_s)}
            << QStringList{u"One@/1"_s};
        // A and B share a path, and B wins by its date. C has another path and stays.
        QTest::newRow("no identifier: keyed by path")
            << QList<AppEntry>{entry(u"A"_s, u""_s, u"/same"_s),
                               entry(u"B"_s, u""_s, u"/same"_s, 1),
                               entry(u"C"_s, u""_s, u"/other"_s)}
            << QStringList{u"B@/same"_s, u"C@/other"_s};
        // Term and TERM both become "term", and the first stays. Neither has a path, hence the
        // bare "@".
        QTest::newRow("no identifier nor path: keyed by the name in lower case")
            << QList<AppEntry>{entry(u"Term"_s, u""_s, u""_s), entry(u"TERM"_s, u""_s, u""_s),
                               entry(u"Other"_s, u""_s, u""_s)}
            << QStringList{u"Other@"_s, u"Term@"_s};
        // Nothing is removed here; the row shows that the result is sorted as well: c by its date,
        // then a and b by name.
        QTest::newRow("result in index order")
            << QList<AppEntry>{entry(u"b"_s, u"b"_s, u"/b"_s), entry(u"a"_s, u"a"_s, u"/a"_s),
                               entry(u"c"_s, u"c"_s, u"/c"_s, 5)}
            << QStringList{u"c@/c"_s, u"a@/a"_s, u"b@/b"_s};
    }

    void dedupeAppEntries() {
        QFETCH(QList<AppEntry>, entries);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(Orv::dedupeAppEntries(entries)), expected);
    }
};

ORV_TEST_MAIN(AppIndexOrderTest)
#include "tst_AppIndexOrder.moc"
