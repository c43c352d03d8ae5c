// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard history store: folding, pins, the prune, the start-up read,
// unreadable files, image files and thumbnails.

#include "Clipboard/History/ClipboardImageFiles.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/History/ClipboardTextFiles.h"
#include "ClipboardFixtures.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <memory>

using Orv::ClipboardEntry;
using Orv::ClipboardImageFiles;
using Orv::ClipboardStore;
using Orv::ClipboardTextFiles;
using Orv::FakeClock;
using Orv::StorePersistenceQueue;
using namespace Orv::Testing;
using History = Orv::ClipboardHistoryCodec::History;

namespace {

// QFile::permissions reports the owner's rights and the current user's rights as separate flags,
// so both sets are listed. An exact comparison then also fails on any group or other bit.
constexpr auto privateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                               QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr auto privateFile =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Keeps the list order, so comparing two results checks order and membership at once, and a
// failure prints ids rather than whole texts.
QList<QUuid> idsOf(const History& entries) {
    QList<QUuid> ids;
    for (const ClipboardEntry& entry : entries)
        ids.append(entry.id);
    return ids;
}

// `count` entries, the first the newest, a second apart, before `newest`.
History textEntries(int count, const QDateTime& newest, bool pinned) {
    // The number in each text keeps the entries distinct, so they do not fold into one another
    // when a test adds them to a store.
    History entries;
    for (int i = 0; i < count; ++i)
        entries.append(textEntry(QStringLiteral("entry %1").arg(i), newest.addSecs(-i), pinned));
    return entries;
}

// `size` units: `label` repeated, so entries tell apart by their first letter.
QString sizedText(const QString& label, qsizetype size) {
    // One repeat more than the division gives makes the string long enough before it is cut. For
    // "long " and 204,800 units that is 40,961 repeats, 204,805 units, cut back by five. The label
    // must not be empty, since its size is the divisor.
    return label.repeated(size / label.size() + 1).first(size);
}

// The names of the files in `folder`, sorted.
QStringList filesIn(const QString& folder) {
    // Hidden and System bring in dot files and broken links as well, so a check that the folder is
    // empty would notice those too.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

} // namespace

// Makes the entry type usable as a data column in add_folds_data(). The macro has to stand outside
// any namespace, hence its place between the helpers and the class.
Q_DECLARE_METATYPE(Orv::ClipboardEntry)

class ClipboardStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and each data row, so a row
    // starts with its own environment and clock and finds no history left by the row before. A
    // test fills the folder first if it needs a file, then builds its store, waits for the read,
    // acts, and lets the writes finish before it looks at the disk.
    void init() {
        m_environment = std::make_unique<StoreTestEnvironment>();
        m_clock = std::make_unique<FakeClock>();
    }
    void cleanup() {
        // Thumbnails still being made resume their tasks on the main thread.
        QThreadPool::globalInstance()->waitForDone();
        runPostedEvents();
        m_environment.reset();
        m_clock.reset();
    }

    void add_folds_data() {
        QTest::addColumn<ClipboardEntry>("first");
        QTest::addColumn<ClipboardEntry>("second");
        QTest::addColumn<bool>("folds");
        const QDateTime at(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC);
        QTest::newRow("same text") << textEntry(QStringLiteral("hello"), at)
                                   << textEntry(QStringLiteral("hello"), at) << true;
        // One side has the accented letter as a single code point, the other an "e" followed by a
        // combining accent. They differ as strings but are the same text to Unicode, so they must
        // fold.
        QTest::newRow("canonically equal text")
            << textEntry(QStringLiteral("caf\u00E9"), at)
            << textEntry(QStringLiteral("cafe\u0301"), at) << true;
        QTest::newRow("same path") << fileEntry(QStringLiteral("/a/b"), at)
                                   << fileEntry(QStringLiteral("/a/b"), at) << true;
        // The kind is part of the match: equal strings are not enough.
        QTest::newRow("text and file of one string")
            << textEntry(QStringLiteral("/a/b"), at) << fileEntry(QStringLiteral("/a/b"), at)
            << false;
        QTest::newRow("texts apart by a space") << textEntry(QStringLiteral("hello"), at)
                                                << textEntry(QStringLiteral("hello "), at) << false;
        QTest::newRow("two pictures")
            << imageEntry(ClipboardImageFiles::newImageName(), at)
            << imageEntry(ClipboardImageFiles::newImageName(), at) << false;
    }
    // The first entry is pinned and then pushed off the front by another one, so that moving it
    // back and keeping its pin both become visible.
    void add_folds() {
        QFETCH(ClipboardEntry, first);
        QFETCH(ClipboardEntry, second);
        QFETCH(bool, folds);
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        store.add(first);
        store.togglePin(first.id);
        store.add(textEntry(QStringLiteral("between"), m_clock->now()));
        // `second` carries the time from its data row, while the folded entry is expected to carry
        // the clock's time. Moving the clock first makes that time differ from the one at the
        // earlier adds.
        m_clock->advance(std::chrono::minutes(5));
        store.add(second);

        const History& entries = store.entries();
        // Folding leaves the first entry and "between"; without it the second entry stands in
        // front of them as a third.
        QCOMPARE(entries.size(), folds ? 2 : 3);
        if (folds) {
            // The first entry moves to the front with the new time, its id and pin kept.
            QCOMPARE(entries[0].id, first.id);
            QVERIFY(entries[0].pinned);
            QCOMPARE(entries[0].createdAt, m_clock->now());
            // In the row with the two accent spellings this also shows that the older spelling is
            // kept, since QString compares unit by unit.
            QCOMPARE(entries[0].text, first.text);
        } else {
            QCOMPARE(idsOf(entries).first(), second.id);
        }
        // add() does not write to disk before it returns, so the file can be compared only after
        // the turn has ended and the queue is done. An unreadable file becomes an empty list below
        // and fails the comparison.
        finishTurnAndWrites();
        QCOMPARE(idsOf(readHistory(store.filePath()).value_or(History())), idsOf(entries));
    }

    void togglePin_flipsInPlace() {
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const History entries = textEntries(3, m_clock->now(), false);
        // Each add goes to the front. Walking the list backwards adds the oldest first, so the
        // store ends up in the order of `entries` and index 2 means the same entry in both.
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            store.add(*it);
        const QList<QUuid> order = idsOf(store.entries());
        store.togglePin(entries[2].id);
        QCOMPARE(idsOf(store.entries()), order);
        QVERIFY(store.entries()[2].pinned);
        store.togglePin(entries[2].id);
        QVERIFY(!store.entries()[2].pinned);
    }

    void unknownId_changesAndWritesNothing_data() {
        QTest::addColumn<bool>("pin"); // else delete
        QTest::newRow("pin") << true;
        QTest::newRow("delete") << false;
    }
    // Bytes alone would not reveal a needless write of the same content. The queue's count of
    // finished jobs does, so both are recorded before the call and compared after it.
    void unknownId_changesAndWritesNothing() {
        QFETCH(bool, pin);
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        store.add(textEntry(QStringLiteral("kept"), m_clock->now()));
        finishTurnAndWrites();
        const QByteArray before = readFileBytes(store.filePath());
        const quint64 finished = StorePersistenceQueue::shared().finishedCount();
        // Created after the first add, so the signal of that change is not counted.
        QSignalSpy changes(&store, &ClipboardStore::entriesChanged);

        if (pin)
            store.togglePin(QUuid::createUuid());
        else
            store.deleteEntry(QUuid::createUuid());
        // Asked before the turn is finished, while a write that had been scheduled would still be
        // pending.
        QVERIFY(!store.pendingWrite());
        finishTurnAndWrites();
        QCOMPARE(StorePersistenceQueue::shared().finishedCount(), finished);
        QCOMPARE(readFileBytes(store.filePath()), before);
        QCOMPARE(changes.size(), 0);
    }

    void deleteEntry_removesOnlyAnImageEntrysFile_data() {
        QTest::addColumn<bool>("image");
        QTest::newRow("image entry") << true;
        QTest::newRow("text entry") << false;
    }
    void deleteEntry_removesOnlyAnImageEntrysFile() {
        QFETCH(bool, image);
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        // saveImage() puts a file in the folder without listing an entry, so both rows start with
        // the same file on disk. They differ in the kind of entry that mentions its name.
        const std::optional<QString> name =
            QCoro::waitFor(store.saveImage(encodedImage({8, 8}, "png")));
        QVERIFY(name);
        const QString path = store.imagesDir() + u'/' + *name;
        // A text that reads like the image's name removes no file.
        const ClipboardEntry entry =
            image ? imageEntry(*name, m_clock->now()) : textEntry(*name, m_clock->now());
        store.add(entry);
        store.add(textEntry(QStringLiteral("other"), m_clock->now()));
        store.deleteEntry(entry.id);
        finishTurnAndWrites();
        QCOMPARE(store.entries().size(), 1);
        // In the image row the file goes with its entry; in the text row it has to survive the
        // delete.
        QCOMPARE(QFile::exists(path), !image);
        QCOMPARE(readHistory(store.filePath()).value_or(History()).size(), 1);
    }

    void prune_dropsTheTailAndItsImage() {
        // A minute before the clock's time, so the entry added later is the newest without moving
        // the clock.
        const QDateTime newest = m_clock->now().addSecs(-60);
        History file = textEntries(999, newest, false);
        const QString tailName = ClipboardImageFiles::newImageName();
        file.append(imageEntry(tailName, newest.addDays(-1)));
        // A pinned entry older than all, which the prune moves to the front.
        const ClipboardEntry pinned = textEntry(QStringLiteral("pinned"), newest.addDays(-2), true);
        // The list now has 999 texts, one image and this entry, 1001 in all. Texts from index 500
        // on have moved up by one, which matters for the indexes checked below.
        file.insert(500, pinned);
        QVERIFY(writeStoreHistory(file));
        const QString tailPath = imagesDir() + u'/' + tailName;
        QVERIFY(QDir().mkpath(imagesDir()));
        // A real file under the tail's name, so that its removal by the prune can be observed.
        QVERIFY(writeFileBytes(tailPath, encodedImage({4, 4}, "png")));

        ClipboardStore store(*m_clock);
        waitForLoad(store);
        QCOMPARE(store.entries().size(), 1001); // the read itself does not prune
        const ClipboardEntry added = textEntry(QStringLiteral("new"), m_clock->now());
        store.add(added);
        finishTurnAndWrites();

        const History& entries = store.entries();
        QCOMPARE(entries.size(), 1000);
        QCOMPARE(entries[0].id, pinned.id);
        QCOMPARE(entries[1].id, added.id);
        QCOMPARE(entries[2].id, file[0].id);
        // The add makes 1002 entries and two must go: the image at index 1000 and the oldest text
        // at 999. The last one left is therefore file[998].
        QCOMPARE(entries.last().id, file[998].id);
        QVERIFY(!QFile::exists(tailPath));
        QCOMPARE(idsOf(readHistory(store.filePath()).value_or(History())), idsOf(entries));
    }

    void prune_sortsStablyPinnedFirstNewestFirst() {
        const QDateTime at = m_clock->now().addSecs(-10);
        // Every unpinned entry has one time: their list order stands.
        History file;
        // The remainder is 3 for 143 of the 1000 indexes (3, 10, 17 up to 997), which leaves 857
        // unpinned. The numbered texts keep the entries from folding.
        for (int i = 0; i < 1000; ++i)
            file.append(textEntry(QStringLiteral("same time %1").arg(i), at, i % 7 == 3));
        QVERIFY(writeStoreHistory(file));
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const ClipboardEntry added = textEntry(QStringLiteral("newest"), m_clock->now());
        store.add(added);

        // The prune keeps the front 857 unpinned of 858 (the new one first),
        // then sorts: the pinned in file order, the new one, the rest in file order.
        History expected;
        History unpinned;
        for (const ClipboardEntry& entry : std::as_const(file))
            (entry.pinned ? expected : unpinned).append(entry);
        QCOMPARE(expected.size(), 143);
        expected.append(added);
        // The one entry over the limit is the last unpinned one, index 999; the pinned entry at
        // 997 is not touched.
        unpinned.removeLast();
        expected.append(unpinned);
        QCOMPARE(idsOf(store.entries()), idsOf(expected));
    }

    // Pinned entries are not dropped to make room. With all 1000 places taken, the capture itself
    // is the unpinned entry that goes, in the same call that added it.
    void prune_withAThousandPinnedDropsEveryCapture() {
        History file = textEntries(1000, m_clock->now().addSecs(-5), true);
        QVERIFY(writeStoreHistory(file));
        QVERIFY(QDir().mkpath(imagesDir()));
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const std::optional<QString> name =
            QCoro::waitFor(store.saveImage(encodedImage({4, 4}, "png")));
        QVERIFY(name);

        // The image file was saved before the prune dropped its entry, so the prune has to delete
        // it too, or it would stay behind with nothing naming it.
        store.add(imageEntry(*name, m_clock->now()));
        store.add(textEntry(QStringLiteral("also dropped"), m_clock->now()));
        finishTurnAndWrites();
        QCOMPARE(idsOf(store.entries()), idsOf(file));
        QVERIFY(!QFile::exists(store.imagesDir() + u'/' + *name));
        QCOMPARE(readHistory(store.filePath()).value_or(History()).size(), 1000);
    }

    // Image names come from a file that people can edit, so a name may point outside the folder or
    // at something the store did not make. Reading, deleting and pruning are each tried with such
    // names, and the files they lead to must survive.
    void editedImageNames_areNeverTouched() {
        QVERIFY(QDir().mkpath(imagesDir() + QStringLiteral("/sub")));
        const QString outside = m_environment->root() + QStringLiteral("/outside.png");
        // `names` and `paths` run in parallel: seen from the images folder, each name leads to the
        // path at the same index. The last one stays inside the folder but is no UUID.
        const QStringList names = {QStringLiteral("../victim.png"), QStringLiteral("sub/x.png"),
                                   outside, QStringLiteral("notauuid.png")};
        const QStringList paths = {storeFolder() + QStringLiteral("/victim.png"),
                                   imagesDir() + QStringLiteral("/sub/x.png"), outside,
                                   imagesDir() + QStringLiteral("/notauuid.png")};
        for (const QString& path : paths)
            QVERIFY(writeFileBytes(path, encodedImage({4, 4}, "png")));
        // A thousand pinned entries after the delete, so the prune drops every
        // unpinned one; a pinned entry with such a name stays as it was.
        History file = textEntries(999, m_clock->now().addSecs(-60), true);
        const ClipboardEntry kept = imageEntry(names[1], m_clock->now().addDays(-1), true);
        file.append(kept);
        for (const QString& name : names)
            file.append(imageEntry(name, m_clock->now().addDays(-1)));
        const ClipboardEntry deleted = imageEntry(names[0], m_clock->now().addDays(-2), true);
        file.append(deleted);
        QVERIFY(writeStoreHistory(file));

        ClipboardStore store(*m_clock);
        waitForLoad(store);
        for (const QString& name : names) {
            const ClipboardEntry entry = imageEntry(name, m_clock->now());
            // The files behind these names are valid PNGs, so a null picture means that the name
            // was refused, not that decoding failed.
            QVERIFY(QCoro::waitFor(store.image(entry)).isNull());
            QVERIFY(QCoro::waitFor(store.loadFullImage(entry)).isNull());
            QVERIFY(!store.isImageCached(name));
        }
        // This takes the delete path for "../victim.png"; the add below takes the prune path for
        // all four names.
        store.deleteEntry(deleted.id);
        store.add(textEntry(QStringLiteral("prune now"), m_clock->now()));
        finishTurnAndWrites();
        // The file held 1005 entries: 1000 pinned, four unpinned and the pinned one just deleted.
        // The add brings the remaining 1004 back to 1005, and the prune drops the four and the new
        // one.
        QCOMPARE(store.entries().size(), 1000);
        for (const QString& path : paths)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        const History written = readHistory(store.filePath()).value_or(History());
        QCOMPARE(written.size(), 1000);
        // contains() compares whole entries, so the odd name has to be written back exactly as it
        // was read.
        QVERIFY(written.contains(kept));
    }

    void startupRead_comesBeforeAnyWrite() {
        const History file = textEntries(2, m_clock->now().addSecs(-60), false);
        QVERIFY(writeStoreHistory(file));
        auto& queue = StorePersistenceQueue::shared();
        // Holding the queue stops the store's read from running, which lets the test add a capture
        // while the store is still loading. The queue is shared by all stores, so the hold has to
        // be lifted before anything waits for its work.
        queue.setHeldForTesting(true);
        ClipboardStore store(*m_clock);
        const ClipboardEntry captured = textEntry(QStringLiteral("captured"), m_clock->now());
        store.add(captured);
        runPostedEvents(); // the capture's write is queued behind the read
        QVERIFY(store.isLoading());
        QCOMPARE(idsOf(store.entries()), QList<QUuid>{captured.id});
        queue.setHeldForTesting(false);
        queue.waitForQueuedWork();

        const QList<QUuid> both = {captured.id, file[0].id, file[1].id};
        // The write was queued while the list held nothing but the capture. Written as that list
        // alone, it would have erased the file's two entries, so it has to take in what the read
        // before it found.
        QCOMPARE(idsOf(readHistory(store.filePath()).value_or(History())), both);
        waitForLoad(store);
        QCOMPARE(idsOf(store.entries()), both);
    }

    // The merge goes by id, not by content. `shared` is in the file and in the list and appears
    // once; the two "twice" entries have equal texts but different ids, and both stay.
    void startupRead_mergeDropsKnownIdsOnly() {
        const QDateTime at = m_clock->now().addSecs(-60);
        const ClipboardEntry shared = textEntry(QStringLiteral("same id"), at);
        const ClipboardEntry sameTextOtherId = textEntry(QStringLiteral("twice"), at);
        QVERIFY(writeStoreHistory({shared, sameTextOtherId}));
        auto& queue = StorePersistenceQueue::shared();
        queue.setHeldForTesting(true);
        ClipboardStore store(*m_clock);
        store.add(shared);
        const ClipboardEntry twice = textEntry(QStringLiteral("twice"), m_clock->now());
        store.add(twice);
        queue.setHeldForTesting(false);
        waitForLoad(store);
        // The file's entry under another id is listed as well; a new copy
        // moves only the front one.
        QCOMPARE(idsOf(store.entries()), (QList<QUuid>{twice.id, shared.id, sameTextOtherId.id}));
        // This copy has a third id, which does not appear afterwards: it folds into the front
        // entry, and the list keeps its three ids and their order.
        store.add(textEntry(QStringLiteral("twice"), m_clock->now()));
        QCOMPARE(idsOf(store.entries()), (QList<QUuid>{twice.id, shared.id, sameTextOtherId.id}));
    }

    void unreadableFile_isKeptAsideAndTheFirstCaptureWritten_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("[{\"id\": ");
        // Well-formed JSON, but an object where an array is expected, so it is refused like the
        // broken text above.
        QTest::newRow("another version") << QByteArray(R"({"version": 2, "entries": []})");
        QTest::newRow("hand edit")
            << QByteArray(R"([{"id": "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B", "kind": "link",
                             "createdAt": 1, "pinned": false}])");
    }
    void unreadableFile_isKeptAsideAndTheFirstCaptureWritten() {
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(storeFolder()));
        QVERIFY(writeFileBytes(historyPath(), bytes));
        // Installed before the store exists, because the message about the file is logged while
        // the store reads it.
        LogCapture log;
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        QVERIFY(store.entries().isEmpty());
        const ClipboardEntry captured = textEntry(QStringLiteral("first"), m_clock->now());
        store.add(captured);
        finishTurnAndWrites();

        QCOMPARE(idsOf(readHistory(historyPath()).value_or(History())), QList<QUuid>{captured.id});
        // The first capture replaces clipboard.json, so the old bytes have to be moved aside
        // before that write or they would be lost. They must arrive unchanged.
        QCOMPARE(readFileBytes(historyPath() + QStringLiteral(".unreadable")), bytes);
        QCOMPARE(QFile::permissions(historyPath() + QStringLiteral(".unreadable")), privateFile);
        const QStringList clipboardLines = log.lines().filter(QStringLiteral("clipboard history"));
        // One line for the whole run: the later write must not report the same file again.
        QCOMPARE(clipboardLines.size(), 1);
        QVERIFY(clipboardLines[0].contains(historyPath()));
    }

    void hugeText_isLoadedAndSavedWhole() {
        const QString huge = QString(4 * 1024 * 1024, u'h') + QStringLiteral("\nend");
        QString path;
        {
            ClipboardStore store(*m_clock);
            waitForLoad(store);
            store.add(textEntry(huge, m_clock->now()));
            path = store.filePath();
        }
        // The store is already gone here. A write it left behind must still reach the disk without
        // it, which the second store then shows.
        finishTurnAndWrites();
        ClipboardStore reopened(*m_clock);
        waitForLoad(reopened);
        QCOMPARE(reopened.entries().size(), 1);
        QCOMPARE(reopened.entries()[0].text, std::optional(huge));
    }

    // A long copy is written once to a file of its own; the history file
    // holds its beginning, which an earlier version reads as the entry's text.
    void longText_isKeptInAFileOfItsOwn_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("past the limit") << sizedText(u"long "_qs, 200 * 1024) + u"\nend"_qs;
        // The emoji takes two units, the last one inside the preview length and the first one
        // beyond it. A plain cut at that length would keep half of the pair.
        QTest::newRow("a surrogate pair across the kept beginning")
            << QString(ClipboardTextFiles::previewLength - 1, u'x') + u"\U0001F600"_qs +
                   QString(ClipboardTextFiles::inlineTextLimit, u'y');
        // One unit past the limit, so this row also marks where a text starts to get its own file.
        // Its characters take more than one byte in UTF-8, so units and bytes differ.
        QTest::newRow("accents and scripts")
            << sizedText(u"caf\u00e9 \u65e5\u672c "_qs, ClipboardTextFiles::inlineTextLimit + 1);
    }
    void longText_isKeptInAFileOfItsOwn() {
        QFETCH(QString, text);
        const ClipboardEntry entry = textEntry(text, m_clock->now());
        {
            ClipboardStore store(*m_clock);
            waitForLoad(store);
            store.add(textEntry(u"short"_qs, m_clock->now()));
            store.add(entry);
            // Finishing here separates the write for the adds from the one for the pin. Without it
            // the two changes could end up in a single write, and the rewrite would not be tested.
            finishTurnAndWrites();
            // Another change rewrites the history, not the text.
            store.togglePin(entry.id);
            finishTurnAndWrites();
        }
        const QByteArray file = readFileBytes(historyPath());
        // A unit of these texts takes at most three bytes in UTF-8, so four times the preview
        // length leaves room for the keys and the short entry, but not for the whole long text.
        QVERIFY2(file.size() < 4 * ClipboardTextFiles::previewLength, file.left(200).constData());
        const History earlier = readHistory(historyPath()).value_or(History());
        QCOMPARE(earlier.size(), 2);
        QCOMPARE(earlier[0].id, entry.id);
        QVERIFY(earlier[0].pinned);
        QCOMPARE(earlier[0].text, std::optional(ClipboardTextFiles::preview(text)));
        // A text that ends on a high surrogate has lost the other half of its pair.
        QVERIFY(!earlier[0].text->back().isHighSurrogate());
        QCOMPARE(earlier[1].text, std::optional(u"short"_qs));

        const QStringList texts = filesIn(textsDir());
        // Two history writes have named the long text, and there is still one file: the second
        // write reused it. The short text got none.
        QCOMPARE(texts.size(), 1);
        QCOMPARE(readFileBytes(textsDir() + u'/' + texts[0]), text.toUtf8());
        QCOMPARE(QFile::permissions(textsDir() + u'/' + texts[0]), privateFile);

        // A fresh store has nothing but the disk to go by, so getting the full text back proves
        // that it follows the file name and does not stop at the beginning.
        ClipboardStore reopened(*m_clock);
        waitForLoad(reopened);
        QCOMPARE(reopened.entries().size(), 2);
        QCOMPARE(reopened.entries()[0].text, std::optional(text));
        // Deleting it removes its file, once the history no longer names it.
        reopened.deleteEntry(entry.id);
        finishTurnAndWrites();
        QVERIFY(filesIn(textsDir()).isEmpty());
    }

    // A history an earlier version wrote, long texts inside, loads whole and
    // its long texts move out at once.
    void earlierHistory_loadsWholeAndItsLongTextsMoveOut() {
        const QString text = sizedText(u"earlier "_qs, 300 * 1024);
        const History file = {textEntry(u"short"_qs, m_clock->now().addSecs(-5)),
                              textEntry(text, m_clock->now().addSecs(-10))};
        QVERIFY(writeStoreHistory(file));
        {
            ClipboardStore store(*m_clock);
            waitForLoad(store);
            // Loading gives back the texts in full, with ids, times and order as they were in the
            // file.
            QVERIFY(store.entries() == file);
            // No entry was changed in this block. Loading alone has to schedule the write that
            // moves the long text out.
            finishTurnAndWrites();
        }
        QVERIFY(readFileBytes(historyPath()).size() < 4 * ClipboardTextFiles::previewLength);
        ClipboardStore reopened(*m_clock);
        waitForLoad(reopened);
        QVERIFY(reopened.entries() == file);
    }

    // Past the byte budget the oldest unpinned entries go, with their files;
    // each step is "label:size", "label:size:pinned" or "label:image".
    void byteBudget_prunesTheOldestUnpinned_data() {
        QTest::addColumn<QStringList>("added"); // oldest first; an image takes 1,000 bytes
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<QStringList>("kept"); // in list order
        // Four texts make 1200 bytes. Dropping A leaves 900, which fits, so B stays.
        QTest::newRow("the oldest go first")
            << QStringList{u"A:300"_qs, u"B:300"_qs, u"C:300"_qs, u"D:300"_qs} << qint64(1000)
            << QStringList{u"D"_qs, u"C"_qs, u"B"_qs};
        // A is the oldest but pinned, so B goes in its place: 300 for A and 600 for C and D make
        // 900.
        QTest::newRow("pinned bytes count and stay")
            << QStringList{u"A:300:pinned"_qs, u"B:300"_qs, u"C:300"_qs, u"D:300"_qs}
            << qint64(1000) << QStringList{u"A"_qs, u"D"_qs, u"C"_qs};
        QTest::newRow("the newest stays, alone past the budget")
            << QStringList{u"A:300"_qs, u"B:5000"_qs} << qint64(1000) << QStringList{u"B"_qs};
        // When C arrives, B is no longer the newest and goes. A and C together still take 1200
        // bytes, over the budget, because neither a pinned entry nor the newest may be dropped.
        QTest::newRow("the newest stays, pinned ones filling the budget")
            << QStringList{u"A:900:pinned"_qs, u"B:300"_qs, u"C:300"_qs} << qint64(1000)
            << QStringList{u"A"_qs, u"C"_qs};
        // The picture alone fills the 1000 bytes, so both texts have to go.
        QTest::newRow("an image counts its file")
            << QStringList{u"A:300"_qs, u"B:300"_qs, u"I:image"_qs} << qint64(1000)
            << QStringList{u"I"_qs};
        // The picture and A take 1300 bytes and fit; B makes it 1600, and the picture is the
        // oldest. Dropping it leaves 600.
        QTest::newRow("an old image goes with its file")
            << QStringList{u"I:image"_qs, u"A:300"_qs, u"B:300"_qs} << qint64(1500)
            << QStringList{u"B"_qs, u"A"_qs};
        // Exactly at the budget is still within it. The sum also fixes the unit: one byte for each
        // letter.
        QTest::newRow("within the budget nothing goes")
            << QStringList{u"A:300"_qs, u"B:300"_qs} << qint64(600)
            << QStringList{u"B"_qs, u"A"_qs};
    }
    void byteBudget_prunesTheOldestUnpinned() {
        QFETCH(QStringList, added);
        QFETCH(qint64, budget);
        QFETCH(QStringList, kept);
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        QByteArray png = encodedImage({4, 4}, "png");
        // Zeros after the end of the PNG bring the file to exactly 1000 bytes, the size the rows
        // above count with, whatever the encoder produced.
        png.append(QByteArray(1000 - png.size(), '\0'));
        store.setByteBudget(budget);
        QHash<QUuid, QString> labels;
        QString imageName;
        for (const QString& step : std::as_const(added)) {
            const QStringList parts = step.split(u':');
            // A second per step gives each entry its own time, so "oldest" has one answer.
            m_clock->advance(std::chrono::seconds(1));
            if (parts[1] == u"image"_qs) {
                const ClipboardEntry image = imageEntry({}, m_clock->now());
                QVERIFY(QCoro::waitFor(store.addImage(image, png)));
                // The entry was handed over without a name, and addImage() chose one. It can be
                // read from the front of the list because the rows with a picture have no pinned
                // entries that would stand before it.
                imageName = *store.entries().constFirst().imageRelativePath;
                labels.insert(image.id, parts[0]);
                continue;
            }
            const ClipboardEntry entry =
                textEntry(sizedText(parts[0], parts[1].toInt()), m_clock->now(), parts.size() > 2);
            labels.insert(entry.id, parts[0]);
            store.add(entry);
        }
        finishTurnAndWrites();
        QStringList listed;
        for (const ClipboardEntry& entry : store.entries())
            listed.append(labels.value(entry.id));
        QCOMPARE(listed, kept);
        if (!imageName.isEmpty())
            QCOMPARE(QFile::exists(imagesDir() + u'/' + imageName), kept.contains(u"I"_qs));
        QCOMPARE(idsOf(readHistory(historyPath()).value_or(History())), idsOf(store.entries()));
    }

    // At start the folders lose what a killed process left: files no entry
    // names and the temporary files of unfinished writes; nothing else.
    void startup_removesFilesNoEntryNames_data() {
        QTest::addColumn<QString>("history"); // "names them", "none", "unreadable"
        QTest::addColumn<bool>("namedStay");
        QTest::addColumn<bool>("leftoversGo");
        QTest::newRow("a history naming two of them") << u"names them"_qs << true << true;
        // Without a history no entry names anything, so even the `named` files are leftovers in
        // this row.
        QTest::newRow("no history file") << u"none"_qs << false << true;
        // What the history names cannot be known here, so nothing may be deleted: the files could
        // belong to entries that are recovered from the copy set aside.
        QTest::newRow("a history that does not decode") << u"unreadable"_qs << true << false;
    }
    void startup_removesFilesNoEntryNames() {
        QFETCH(QString, history);
        QFETCH(bool, namedStay);
        QFETCH(bool, leftoversGo);
        QVERIFY(QDir().mkpath(imagesDir()) && QDir().mkpath(textsDir()));
        const QString named = ClipboardImageFiles::newImageName();
        const QString namedText = ClipboardTextFiles::newTextName();
        const QString orphan = ClipboardImageFiles::newImageName();
        const QString orphanText = ClipboardTextFiles::newTextName();
        // A temporary file goes even when it belongs to a name still in use, as the third one
        // does, and the spelling of the name may be lower case, as in the last.
        const QStringList leftovers = {
            imagesDir() + u'/' + orphan, imagesDir() + u'/' + orphan + u".tmp-a1B2c3"_qs,
            imagesDir() + u'/' + named + u".tmp-Zz9yX8"_qs, textsDir() + u'/' + orphanText,
            textsDir() + u'/' + orphanText.toLower() + u".tmp-q0W9e8"_qs};
        // Not names the folders give: they stay whatever the history holds.
        const QStringList others = {
            imagesDir() + u"/notes.png"_qs, imagesDir() + u'/' + orphan + u".tmp-short"_qs,
            imagesDir() + u'/' + orphan + u".tmp-a1B2c3.bak"_qs, textsDir() + u"/readme.txt"_qs};
        for (const QString& path : leftovers + others)
            QVERIFY(writeFileBytes(path, "left"));
        QVERIFY(writeFileBytes(imagesDir() + u'/' + named, encodedImage({4, 4}, "png")));
        const QString text = sizedText(u"named "_qs, ClipboardTextFiles::inlineTextLimit + 10);
        QVERIFY(writeFileBytes(textsDir() + u'/' + namedText, text.toUtf8()));
        // A link under a folder's name is no file of its own.
        const QString linked = imagesDir() + u'/' + ClipboardImageFiles::newImageName();
        // The link has a perfectly good image name and no entry names it, so only its being a link
        // can keep it from being removed.
        QVERIFY(QFile::link(m_environment->root(), linked));
        QVERIFY(QDir().mkpath(storeFolder()));
        if (history == u"names them"_qs) {
            const History entries = {imageEntry(named, m_clock->now()),
                                     textEntry(text, m_clock->now())};
            // One slot per entry, in order: the picture has no text file, the text has
            // `namedText`.
            const std::optional<QByteArray> bytes = Orv::ClipboardHistoryCodec::write(
                entries, {std::nullopt, namedText}, Orv::Json::Format::Pretty);
            QVERIFY(bytes && writeFileBytes(historyPath(), *bytes));
        } else if (history == u"unreadable"_qs) {
            QVERIFY(writeFileBytes(historyPath(), "[{"));
        }

        std::optional<LogCapture> log;
        if (history == u"unreadable"_qs)
            log.emplace();
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        finishTurnAndWrites();
        // The history file holds just the beginning of this text, so equality shows that the text
        // file was still there when the store read it.
        if (history == u"names them"_qs)
            QCOMPARE(store.entries().constLast().text, std::optional(text));
        for (const QString& path : leftovers)
            QVERIFY2(QFile::exists(path) != leftoversGo, qPrintable(path));
        for (const QString& path : others)
            QVERIFY2(QFile::exists(path), qPrintable(path));
        QCOMPARE(QFile::exists(imagesDir() + u'/' + named), namedStay);
        QCOMPARE(QFile::exists(textsDir() + u'/' + namedText), namedStay);
        // isSymLink() looks at the link itself, not at the folder it points to.
        QVERIFY(QFileInfo(linked).isSymLink());
    }

    // A picture copied again folds into the entry holding the same bytes.
    void addImage_foldsACopyOfTheSameBytes_data() {
        QTest::addColumn<bool>("fromTheFile"); // the first copy is in the history file
        QTest::addColumn<bool>("sameBytes");   // else as many bytes, one changed
        QTest::newRow("same bytes") << false << true;
        // The store did not save this picture itself, so it has to find the match through the file
        // that was there at start.
        QTest::newRow("same bytes as an image read at start") << true << true;
        QTest::newRow("same size, other bytes") << false << false;
    }
    void addImage_foldsACopyOfTheSameBytes() {
        QFETCH(bool, fromTheFile);
        QFETCH(bool, sameBytes);
        const QByteArray png = encodedImage({16, 16}, "png");
        QByteArray second = png;
        if (!sameBytes)
            second[second.size() - 5] = char(second[second.size() - 5] ^ 0x55);
        ClipboardEntry first = imageEntry({}, m_clock->now().addSecs(-60), true);
        if (fromTheFile) {
            // An entry read from the history file needs its name and picture in place beforehand.
            // In the other rows addImage() provides both.
            first.imageRelativePath = ClipboardImageFiles::newImageName();
            QVERIFY(QDir().mkpath(imagesDir()));
            QVERIFY(writeFileBytes(imagesDir() + u'/' + *first.imageRelativePath, png));
            QVERIFY(writeStoreHistory({first}));
        }
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        if (!fromTheFile)
            QVERIFY(QCoro::waitFor(store.addImage(first, png)));
        store.add(textEntry(u"between"_qs, m_clock->now()));
        m_clock->advance(std::chrono::minutes(1));
        const ClipboardEntry again = imageEntry({}, m_clock->now());
        // The call reports success in all rows, also when the copy folds and no new entry is
        // listed.
        QVERIFY(QCoro::waitFor(store.addImage(again, second)));
        finishTurnAndWrites();

        const History& entries = store.entries();
        QCOMPARE(entries.size(), sameBytes ? 2 : 3);
        QCOMPARE(entries[0].id, sameBytes ? first.id : again.id);
        QCOMPARE(entries[0].createdAt, m_clock->now());
        // `first` is pinned and `again` is not, so the pin tells which of the two is in front.
        QCOMPARE(entries[0].pinned, sameBytes);
        // After a fold one file is left: a second one with the same bytes would belong to no
        // entry.
        QCOMPARE(filesIn(imagesDir()).size(), sameBytes ? 1 : 2);
        QCOMPARE(readFileBytes(imagesDir() + u'/' + *entries[0].imageRelativePath), second);
    }

    void saveImage_writesAPrivateFileUnderANewName() {
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        QCOMPARE(store.imagesDir(), imagesDir());
        QCOMPARE(QFile::permissions(imagesDir()), privateFolder);
        const QByteArray png = encodedImage({300, 200}, "png");
        // The same bytes are saved twice and get two names. Finding copies is the work of
        // addImage(), not of this method.
        const std::optional<QString> first = QCoro::waitFor(store.saveImage(png));
        const std::optional<QString> second = QCoro::waitFor(store.saveImage(png));
        QVERIFY(first && second);
        QVERIFY(*first != *second);
        QVERIFY(ClipboardImageFiles::isImageName(*first));
        // The name is upper case except for its extension: turning it all to upper case and
        // putting ".png" back must change nothing.
        QCOMPARE(*first, first->toUpper().replace(QStringLiteral(".PNG"), QStringLiteral(".png")));
        const QString path = imagesDir() + u'/' + *first;
        QCOMPARE(readFileBytes(path), png);
        QCOMPARE(QFile::permissions(path), privateFile);

        const ClipboardEntry entry = imageEntry(*first, m_clock->now());
        const QImage full = QCoro::waitFor(store.loadFullImage(entry));
        QCOMPARE(full.size(), QSize(300, 200));
        // Loading the full picture does not fill the cache, which holds thumbnails.
        QVERIFY(!store.isImageCached(*first));
    }

    // A link in place of the images folder would send private pictures wherever it points. The
    // store then has no images folder at all, and a save fails instead of following the link.
    void imageFolder_refusedWhenALink() {
        const QString elsewhere = m_environment->root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QDir().mkpath(storeFolder()));
        QVERIFY(QFile::link(elsewhere, imagesDir()));
        LogCapture log;
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        QVERIFY(store.imagesDir().isEmpty());
        QCOMPARE(QCoro::waitFor(store.saveImage(encodedImage({4, 4}, "png"))), std::nullopt);
        QVERIFY(QDir(elsewhere).isEmpty());
        // Opening the store and saving a picture both meet the refused folder, yet it is reported
        // once.
        QCOMPARE(log.lines().filter(imagesDir()).size(), 1);
    }

    void thumbnail_data() {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file
        QTest::addColumn<QSize>("size");       // invalid: none
        // The longer side becomes 96 and the other follows: 400 x 300 shrinks by 0.24 to 96 x 72.
        // The tall picture is bound by its height, and the 40 x 20 one is not enlarged.
        QTest::newRow("wide PNG") << encodedImage({400, 300}, "png") << QSize(96, 72);
        QTest::newRow("tall JPEG") << encodedImage({100, 400}, "jpeg") << QSize(24, 96);
        QTest::newRow("small PNG kept as it is") << encodedImage({40, 20}, "png") << QSize(40, 20);
        // Stored as 400 x 200 and shown turned, so it counts as 200 x 400 and becomes 48 x 96.
        QTest::newRow("EXIF-rotated JPEG") << rotatedJpeg({400, 200}) << QSize(48, 96);
        // The header alone asks for ten billion pixels; the picture has to be given up without a
        // thumbnail.
        QTest::newRow("header claiming 100,000 x 100,000")
            << pngClaiming(100000, 100000) << QSize();
        QTest::newRow("truncated PNG") << encodedImage({400, 300}, "png").left(300) << QSize();
        QTest::newRow("not an image") << QByteArray("hello") << QSize();
        QTest::newRow("missing file") << QByteArray() << QSize();
    }
    void thumbnail() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const QString name = ClipboardImageFiles::newImageName();
        if (!bytes.isEmpty())
            QVERIFY(writeFileBytes(store.imagesDir() + u'/' + name, bytes));
        const ClipboardEntry entry = imageEntry(name, m_clock->now());

        const QImage thumbnail = QCoro::waitFor(store.image(entry));
        QCOMPARE(thumbnail.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(thumbnail.size(), size);
        // A failure leaves nothing in the cache, so an empty picture is not served later as if it
        // were a result.
        QCOMPARE(store.isImageCached(name), size.isValid());
        if (size.isValid())
            QCOMPARE(store.cachedImage(name)->size(), size);
    }

    void thumbnail_ofARotatedJpegIsTurned() {
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const QString name = ClipboardImageFiles::newImageName();
        QVERIFY(writeFileBytes(store.imagesDir() + u'/' + name, rotatedJpeg({400, 200})));
        const QImage thumbnail = QCoro::waitFor(store.image(imageEntry(name, m_clock->now())));
        // Stored left dark, right bright; turned clockwise, the top is the
        // stored left edge: dark at the top, bright at the bottom.
        QVERIFY(qRed(thumbnail.pixel(24, 2)) < 60);
        QVERIFY(qRed(thumbnail.pixel(24, 93)) > 190);
    }

    void thumbnail_isTriedAgainOnceTheFileReads() {
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const QString name = ClipboardImageFiles::newImageName();
        const ClipboardEntry entry = imageEntry(name, m_clock->now());
        // No file exists yet, so this fails. The failure must not be remembered, or the call after
        // the file is written would still return nothing.
        QVERIFY(QCoro::waitFor(store.image(entry)).isNull());
        QVERIFY(writeFileBytes(store.imagesDir() + u'/' + name, encodedImage({10, 10}, "png")));
        QCOMPARE(QCoro::waitFor(store.image(entry)).size(), QSize(10, 10));
        // Now from the cache, also after the file is gone.
        QVERIFY(QFile::remove(store.imagesDir() + u'/' + name));
        QCOMPARE(QCoro::waitFor(store.image(entry)).size(), QSize(10, 10));
    }

    void addingAnImage_warmsTheCache() {
        ClipboardStore store(*m_clock);
        waitForLoad(store);
        const std::optional<QString> name =
            QCoro::waitFor(store.saveImage(encodedImage({200, 100}, "png")));
        QVERIFY(name);
        // Saving the file does not make a thumbnail; the entry's add below starts that.
        QVERIFY(!store.isImageCached(*name));
        store.add(imageEntry(*name, m_clock->now()));
        // add() does not wait for the thumbnail, so the test runs the event loop until it appears,
        // for five seconds at most.
        QVERIFY(QTest::qWaitFor([&] { return store.isImageCached(*name); }, 5000));
        QCOMPARE(store.cachedImage(*name)->size(), QSize(96, 48));
    }

private:
    // Generous: a sanitized read of the huge fixtures took over five seconds on
    // a loaded runner, and the wait ends as soon as the read does.
    static void waitForLoad(ClipboardStore& store) {
        // qWaitFor() handles events while it waits, which the store needs in order to take in the
        // result of a read made off the main thread.
        QVERIFY(QTest::qWaitFor([&] { return !store.isLoading(); }, 60000));
    }
    // Writes the file behind the store's back, so it has to run before the store is built: the
    // history is read once, at start. The folder comes first, since a new environment may not have
    // it.
    bool writeStoreHistory(const History& entries) const {
        return QDir().mkpath(storeFolder()) && writeHistory(historyPath(), entries);
    }
    // These paths are put together here and not asked of the store, so tests can fill the folders
    // before a store exists and can check where it put its files. They need the environment and
    // work only between init() and cleanup().
    QString storeFolder() const { return m_environment->dataHome() + QStringLiteral("/orv"); }
    QString historyPath() const { return storeFolder() + QStringLiteral("/clipboard.json"); }
    QString imagesDir() const { return storeFolder() + QStringLiteral("/clipboard-images"); }
    QString textsDir() const { return storeFolder() + QStringLiteral("/clipboard-texts"); }

    std::unique_ptr<StoreTestEnvironment> m_environment;
    std::unique_ptr<FakeClock> m_clock;
};

ORV_TEST_MAIN(ClipboardStoreTest)
#include "tst_ClipboardStore.moc"
