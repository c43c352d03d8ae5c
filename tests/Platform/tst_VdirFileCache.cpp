// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed-file cache the vdir stores share, over listings made by the
// test: what a new listing of a collection keeps and what it reads again.

#include "OrvTest.h"
#include "Platform/linux/VdirFileCache.h"

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// A collection listing "name:size" items (in name order, as listed), each
// written `writes` times.
VdirCollection collectionOf(const QString& name, const QStringList& items) {
    VdirCollection collection;
    collection.name = name;
    collection.displayName = name;
    for (const QString& item : items) {
        const QStringList parts = item.split(u':');
        collection.items.append(VdirItemFile{parts[0].toUtf8(), parts[1].toLongLong(), 1000,
                                             parts.size() > 2 ? parts[2].toULongLong() : 0});
    }
    return collection;
}

} // namespace

class VdirFileCacheTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Files listed unchanged keep what was read from them wherever they
    // move in the listing; new, changed and written files are read again,
    // and each answer is its own file's. A file that could not be read
    // stays unread until it changes.
    void newListingKeepsUnchangedFiles_data() {
        QTest::addColumn<QString>("collectionAfter");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("readAgain");
        const QStringList three{u"b.ics:1"_s, u"c.ics:1"_s, u"d.ics:1"_s};
        QTest::newRow("same") << u"c"_s << three << three << QStringList{};
        QTest::newRow("added first")
            << u"c"_s << three
            << QStringList{u"a.ics:1"_s, u"b.ics:1"_s, u"c.ics:1"_s, u"d.ics:1"_s}
            << QStringList{u"a.ics"_s};
        QTest::newRow("added between")
            << u"c"_s << three
            << QStringList{u"b.ics:1"_s, u"bb.ics:1"_s, u"c.ics:1"_s, u"d.ics:1"_s}
            << QStringList{u"bb.ics"_s};
        QTest::newRow("removed first")
            << u"c"_s << three << QStringList{u"c.ics:1"_s, u"d.ics:1"_s} << QStringList{};
        QTest::newRow("renamed") << u"c"_s << three
                                 << QStringList{u"b.ics:1"_s, u"d.ics:1"_s, u"e.ics:1"_s}
                                 << QStringList{u"e.ics"_s};
        QTest::newRow("resized") << u"c"_s << three
                                 << QStringList{u"b.ics:1"_s, u"c.ics:2"_s, u"d.ics:1"_s}
                                 << QStringList{u"c.ics"_s};
        QTest::newRow("written in place")
            << u"c"_s << three << QStringList{u"b.ics:1"_s, u"c.ics:1:7"_s, u"d.ics:1"_s}
            << QStringList{u"c.ics"_s};
        QTest::newRow("unreadable kept")
            << u"c"_s << QStringList{u"bad.ics:1"_s, u"c.ics:1"_s}
            << QStringList{u"a.ics:1"_s, u"bad.ics:1"_s, u"c.ics:1"_s} << QStringList{u"a.ics"_s};
        QTest::newRow("unreadable changed")
            << u"c"_s << QStringList{u"bad.ics:1"_s} << QStringList{u"bad.ics:2"_s}
            << QStringList{u"bad.ics"_s};
        QTest::newRow("another collection")
            << u"other"_s << three << three << QStringList{u"b.ics"_s, u"c.ics"_s, u"d.ics"_s};
    }

    void newListingKeepsUnchangedFiles() {
        QFETCH(QString, collectionAfter);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, readAgain);
        // The calendar drops what left before it reads; the reminders and
        // the contacts read first.
        for (const bool keepOnlyFirst : {true, false}) {
            VdirFileCache<QString> cache;
            QStringList read;
            const auto reader = [&read](const VdirItemFile& file) {
                read << file.nameText();
                return file.name.startsWith("bad")
                           ? nullptr
                           : std::make_shared<const QString>(u"%1:%2:%3"_s.arg(file.nameText())
                                                                 .arg(file.size)
                                                                 .arg(file.writes));
            };
            const auto answers = [&](const VdirCollection& collection) {
                QStringList found;
                for (const VdirItemFile& item : collection.items) {
                    const std::shared_ptr<const QString> value =
                        cache.get(collection, item, reader);
                    found << (value ? *value : u"-"_s);
                }
                return found;
            };
            const VdirCollection first = collectionOf(u"c"_s, before);
            answers(first);
            QCOMPARE(read.size(), before.size());
            read.clear();

            const VdirCollection second = collectionOf(collectionAfter, after);
            if (keepOnlyFirst)
                cache.keepOnly({second});
            QStringList expected;
            for (const VdirItemFile& item : second.items) {
                expected
                    << (item.name.startsWith("bad")
                            ? u"-"_s
                            : u"%1:%2:%3"_s.arg(item.nameText()).arg(item.size).arg(item.writes));
            }
            QCOMPARE(answers(second), expected);
            QCOMPARE(read, readAgain);
            if (!keepOnlyFirst)
                cache.keepOnly({second});
            // Asked again, nothing is read, and a copy of the listing finds
            // the same entries by name.
            read.clear();
            QCOMPARE(answers(second), expected);
            VdirCollection copy = second;
            copy.items.detach();
            QCOMPARE(answers(copy), expected);
            QVERIFY2(read.isEmpty(), qPrintable(read.join(u' ')));
            QCOMPARE(cache.size(), after.size());
        }
    }
};

ORV_TEST_MAIN(VdirFileCacheTest)
#include "tst_VdirFileCache.moc"
