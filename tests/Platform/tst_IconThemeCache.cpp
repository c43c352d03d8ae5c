// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeapBytes.h"
#include "OrvTest.h"
#include "Platform/linux/IconThemeCache.h"
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QtEndian>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

using namespace Orv;

namespace {

// Checks the reader of icon-theme.cache files and the theme index that relies on it. writeCache
// builds a cache in memory and notes where its parts lie; tests hand the bytes to fromBytes, or
// put them into a theme folder for IconThemeCache::read and IconThemeIndex. The spoiling cases use
// the noted offsets to overwrite a field and expect a refusal. Caches installed on the machine are
// compared with their real folders. Whether a cache is used depends on modification times, so
// tests that write one to disk set the times of folder and cache after writing.
struct CachedIcon {
    QByteArray name;
    // (directory index, suffix flags) each
    QList<std::pair<quint16, quint16>> images;
};

// A cache file as the theme tools write it, and where its parts lie, so a
// case can spoil one field.
struct WrittenCache {
    QByteArray bytes;
    // Like the fields after it, an offset from the start of bytes, so it stays right when the
    // array grows or the struct is copied. It points at the directory count, with the name offsets
    // following.
    quint32 directoryList = 0;
    // Points at the bucket count; the bucket heads follow, 4 bytes each.
    quint32 hash = 0;
    QList<quint32> iconRecords; // of each icon, in the order given
    // For each icon, the offset of its image count; its first image starts 4 bytes later.
    QList<quint32> imageLists;
};

// Overwrites four bytes in place, most significant first. The array does not grow, so offset + 4
// must lie within it.
void put32(QByteArray& bytes, quint32 offset, quint32 value) {
    qToBigEndian(value, bytes.data() + offset);
}

void put16(QByteArray& bytes, quint32 offset, quint16 value) {
    qToBigEndian(value, bytes.data() + offset);
}

// Grows the array first, then fills the new end, since put32 needs the bytes to exist.
void append32(QByteArray& bytes, quint32 value) {
    bytes.resize(bytes.size() + 4);
    put32(bytes, quint32(bytes.size() - 4), value);
}

void append16(QByteArray& bytes, quint16 value) {
    bytes.resize(bytes.size() + 2);
    put16(bytes, quint32(bytes.size() - 2), value);
}

// Lays out header, directory list, bucket table and then, for each icon, its record, images and
// name. Places whose value is not yet known are reserved and filled in later. buckets must not be
// 0, as name hashes are taken modulo it.
WrittenCache writeCache(const QList<QByteArray>& directories, const QList<CachedIcon>& icons,
                        quint32 buckets) {
    WrittenCache cache;
    QByteArray& bytes = cache.bytes;
    // The header takes 12 bytes: two 16-bit version numbers, the hash offset at 4 and the
    // directory list offset at 8. The list therefore starts at 12.
    append16(bytes, 1);
    append16(bytes, 0);
    append32(bytes, 0); // hash offset, below
    append32(bytes, 12);
    cache.directoryList = 12;
    append32(bytes, quint32(directories.size()));
    const quint32 directoryOffsets = quint32(bytes.size());
    // The table of name offsets comes before the names, so its room is reserved first. With two
    // directories the names start at 12 + 4 + 8 = 24.
    bytes.resize(bytes.size() + 4 * directories.size());
    for (qsizetype i = 0; i < directories.size(); ++i) {
        put32(bytes, directoryOffsets + 4 * quint32(i), quint32(bytes.size()));
        bytes += directories[i] + '\0';
    }
    cache.hash = quint32(bytes.size());
    put32(bytes, 4, cache.hash);
    append32(bytes, buckets);
    // 0xffffffff marks an empty bucket, and later the end of a chain, because the first icon of a
    // bucket copies it as its next link.
    for (quint32 i = 0; i < buckets; ++i)
        append32(bytes, 0xffffffff);
    for (const CachedIcon& icon : icons) {
        const quint32 record = quint32(bytes.size());
        cache.iconRecords << record;
        // Each new icon goes to the front of its bucket's chain.
        const quint32 head = cache.hash + 4 + 4 * (IconThemeCache::nameHash(icon.name) % buckets);
        // Reads the old head as this record's next link before the head is pointed at the record.
        // In the other order the record would link to itself.
        append32(bytes, quint32(qFromBigEndian<quint32>(bytes.constData() + head)));
        put32(bytes, head, record);
        // The record is 12 bytes: next link, name offset, image list offset. The image count takes
        // 4 more and each image 8, so with two images the name starts at record + 32.
        append32(bytes, record + 12 + 4 + 8 * quint32(icon.images.size()));
        append32(bytes, record + 12);
        cache.imageLists << record + 12;
        append32(bytes, quint32(icon.images.size()));
        // An image is 8 bytes: directory index, suffix flags and a 32-bit field left at 0.
        for (const auto& [directory, flags] : icon.images) {
            append16(bytes, directory);
            append16(bytes, flags);
            append32(bytes, 0);
        }
        bytes += icon.name + '\0';
    }
    return cache;
}

// Two directories, three icons, two of them in one bucket's chain.
WrittenCache smallCache() {
    // With two buckets the even hashes of terminal and café share bucket 0, and a, hash 97, is
    // alone in bucket 1. café is added later, so it heads the chain and links to terminal. The
    // whole file is 158 bytes.
    return writeCache({"16x16/apps", "scalable/apps"},
                      {{"terminal", {{0, IconThemeCache::Png}, {1, IconThemeCache::Svg}}},
                       {"a", {{1, IconThemeCache::Svg | IconThemeCache::Png}}},
                       {"café", {{0, IconThemeCache::Xpm}}}},
                      2);
}

// Writes each image as directory:flags in list order, so a comparison also fixes the order. An
// empty list gives an empty string.
QString describe(const QList<IconThemeCache::Image>& images) {
    QStringList parts;
    for (const IconThemeCache::Image& image : images)
        parts << QStringLiteral("%1:%2").arg(image.directory).arg(image.suffixes);
    return parts.join(u' ');
}

// Sets access and modification time to a whole second, so that comparisons do not hang on
// fractions.
void setModified(const QString& path, qint64 secondsSinceEpoch) {
    const struct timespec times[2] = {{secondsSinceEpoch, 0}, {secondsSinceEpoch, 0}};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The installed themes with a cache of their own.
QStringList installedCachedThemes() {
    // Without /usr/share/icons the listing is empty, and so is the result.
    QStringList themes;
    for (const QString& theme :
         QDir(u"/usr/share/icons"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (QFileInfo::exists(u"/usr/share/icons/"_qs + theme + u"/icon-theme.cache"_qs))
            themes << theme;
    }
    return themes;
}

} // namespace

class IconThemeCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Bytes past ASCII count as negative, as the writer hashes them.
    void nameHashIsTheWritersHash_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("hash");
        QTest::newRow("empty") << QString() << 0u;
        QTest::newRow("one letter") << u"a"_qs << 97u;
        QTest::newRow("ascii") << u"terminal"_qs << 3113718396u;
        QTest::newRow("dash") << u"folder-open"_qs << 64471113u;
        // é is C3 A9 in UTF-8, taken as -61 and -87. The bytes of caf give 98248; times 31 minus
        // 61 is 3045627, and times 31 minus 87 is 94414350.
        QTest::newRow("latin accent") << u"café"_qs << 94414350u;
        QTest::newRow("cjk") << u"日本"_qs << 3450900514u;
    }
    void nameHashIsTheWritersHash() {
        QFETCH(QString, name);
        QFETCH(quint32, hash);
        QCOMPARE(IconThemeCache::nameHash(name.toUtf8()), hash);
    }

    void readsImagesOfEachName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("images"); // directory:suffix flags
        QTest::newRow("two directories") << u"terminal"_qs << u"0:4 1:2"_qs;
        QTest::newRow("two suffixes in one") << u"a"_qs << u"1:6"_qs;
        QTest::newRow("non-ascii name") << u"café"_qs << u"0:1"_qs;
        // b hashes to 98, which is even, so the search goes through the chain of café and terminal
        // and must compare names, not just find a used bucket.
        QTest::newRow("unknown, in a used bucket") << u"b"_qs << QString();
        QTest::newRow("prefix of a name") << u"term"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void readsImagesOfEachName() {
        QFETCH(QString, name);
        QFETCH(QString, images);
        const auto cache = IconThemeCache::fromBytes(smallCache().bytes);
        QVERIFY(cache);
        QCOMPARE(cache->directories(), (QStringList{u"16x16/apps"_qs, u"scalable/apps"_qs}));
        QCOMPARE(describe(cache->images(name)), images);
        // The order of names() follows the table, not the alphabet, so the list is sorted before
        // comparing.
        QStringList names = cache->names();
        names.sort();
        QCOMPARE(names, (QStringList{u"a"_qs, u"café"_qs, u"terminal"_qs}));
    }

    // Each theme keeps its cache for the life of the process: what it holds
    // is the file read from disk, not room for the largest file allowed.
    void aReadCacheHoldsItsFileNotTheLimit() {
        const QString folder = QDir::tempPath() + u"/held/T"_qs;
        const QByteArray bytes = smallCache().bytes;
        writeFile(folder + u"/icon-theme.cache"_qs, bytes);
        constexpr qint64 folderTime = 1'700'000'000;
        // Creating the cache file changes the folder's modification time, so both times are set
        // after the write. Equal times count as fresh; a cache older than its folder would be
        // turned down.
        setModified(folder, folderTime);
        setModified(folder + u"/icon-theme.cache"_qs, folderTime);

        // The two readings enclose just the read, while the cache is still alive; the checks,
        // which allocate too, come after.
        const qint64 before = heapBytesInUse();
        const auto cache = IconThemeCache::read(folder);
        const qint64 held = heapBytesInUse() - before;
        QVERIFY(cache);
        QCOMPARE(describe(cache->images(u"terminal"_qs)), u"0:4 1:2"_qs);
        // The file has 158 bytes, so 64 KiB leaves ample room for bookkeeping and still exposes a
        // buffer sized for the limit.
        QVERIFY2(held < 64 * 1024, qPrintable(u"%1 bytes held"_qs.arg(held)));
    }

    void refusesSpoiledFiles_data() {
        using Spoil = std::function<void(WrittenCache&)>;
        QTest::addColumn<Spoil>("spoil");
        // Builds a case that overwrites the 32-bit word at a noted offset plus some bytes; the
        // member pointer chooses which offset of the cache is meant.
        const auto word = [](quint32 WrittenCache::*field, quint32 plus, quint32 value) {
            return Spoil([=](WrittenCache& c) { put32(c.bytes, c.*field + plus, value); });
        };
        // The same for the first icon's record, where plus 4 is the name offset and plus 8 the
        // image list offset.
        const auto icon = [](quint32 plus, quint32 value) {
            return Spoil([=](WrittenCache& c) { put32(c.bytes, c.iconRecords[0] + plus, value); });
        };
        QTest::newRow("empty") << Spoil([](WrittenCache& c) { c.bytes.clear(); });
        QTest::newRow("major version 2") << Spoil([](WrittenCache& c) { put16(c.bytes, 0, 2); });
        QTest::newRow("minor version 1") << Spoil([](WrittenCache& c) { put16(c.bytes, 2, 1); });
        QTest::newRow("hash past the end")
            << Spoil([](WrittenCache& c) { put32(c.bytes, 4, quint32(c.bytes.size())); });
        // Two bytes remain where the count needs four, so checking the offset alone against the
        // size is not enough.
        QTest::newRow("directory list in the last bytes")
            << Spoil([](WrittenCache& c) { put32(c.bytes, 8, quint32(c.bytes.size() - 2)); });
        QTest::newRow("directory count past the end")
            << word(&WrittenCache::directoryList, 0, 0xffffffff);
        QTest::newRow("directory name past the end")
            << word(&WrittenCache::directoryList, 4, 0x7ffffff0);
        // 0x40000000 heads of 4 bytes make 2^32, which is 0 in 32 bits; a size check done in 32
        // bits would let it pass.
        QTest::newRow("bucket count wrapping 32 bits") << word(&WrittenCache::hash, 0, 0x40000000);
        // Adding the 12 bytes of a record wraps to 4 in 32 bits. The value also differs from
        // 0xffffffff, which would merely mean an empty bucket.
        QTest::newRow("bucket head past the end") << word(&WrittenCache::hash, 4, 0xfffffff8);
        // terminal ends the chain of bucket 0; linked to itself, it would keep an unbounded walk
        // going forever.
        QTest::newRow("icon chained to itself")
            << Spoil([](WrittenCache& c) { put32(c.bytes, c.iconRecords[0], c.iconRecords[0]); });
        QTest::newRow("icon name past the end") << icon(4, 0xfffffff0);
        QTest::newRow("image list past the end") << icon(8, 0xfffffffc);
        // 0x20000000 images of 8 bytes again come to 2^32, or 0 in 32 bits.
        QTest::newRow("image count wrapping 32 bits")
            << Spoil([](WrittenCache& c) { put32(c.bytes, c.imageLists[0], 0x20000000); });
        // Four bytes past the count lies the first image's directory index. With two directories 0
        // and 1 are valid, so 2 is the first one out of range.
        QTest::newRow("directory index past the list")
            << Spoil([](WrittenCache& c) { put16(c.bytes, c.imageLists[0] + 4, 2); });
        // What a writer with another hash, or a swapped table, leaves.
        QTest::newRow("name in another bucket") << Spoil([](WrittenCache& c) {
            // The heads lie at hash + 4 and hash + 8. Swapping them leaves both chains whole, yet
            // each name now sits in a bucket its hash does not lead to.
            const QByteArray head0 = c.bytes.mid(c.hash + 4, 4);
            c.bytes.replace(c.hash + 4, 4, c.bytes.mid(c.hash + 8, 4));
            c.bytes.replace(c.hash + 8, 4, head0);
        });
    }
    void refusesSpoiledFiles() {
        QFETCH(std::function<void(WrittenCache&)>, spoil);
        WrittenCache cache = smallCache();
        // The unspoiled bytes must be accepted first, so that the refusal below can be put down to
        // the spoiling.
        QVERIFY(IconThemeCache::fromBytes(cache.bytes));
        spoil(cache);
        QVERIFY(!IconThemeCache::fromBytes(cache.bytes));
    }

    void refusesEveryTruncation() {
        const QByteArray whole = smallCache().bytes;
        // The longest cut drops a single byte, the NUL that closes the last icon's name, and even
        // that must be refused.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            if (IconThemeCache::fromBytes(whole.first(length)))
                QFAIL(
                    qPrintable(u"read the first %1 of %2 bytes"_qs.arg(length).arg(whole.size())));
        }
    }

    // The caches of this machine's themes against their folders: the same
    // files of every name, and an index through the cache finds what one
    // asking the folders finds, for every name at every usual size.
    void installedCachesMatchTheirFolders_data() {
        QTest::addColumn<QString>("theme");
        const QStringList themes = installedCachedThemes();
        if (themes.isEmpty())
            QSKIP("no installed icon theme has an icon-theme.cache");
        for (const QString& theme : themes)
            QTest::newRow(qPrintable(theme)) << theme;
    }
    void installedCachesMatchTheirFolders() {
        QFETCH(QString, theme);
        const QString folder = u"/usr/share/icons/"_qs + theme;
        const auto cache = IconThemeCache::read(folder);
        // Depends on the machine, not on the code under test, so it skips instead of failing.
        if (!cache)
            QSKIP("the installed cache is older than its folder or unreadable");

        QSet<QString> listed;
        QSet<QString> names;
        for (const QString& directory : cache->directories()) {
            for (const QString& file : QDir(folder + u'/' + directory).entryList(QDir::Files)) {
                for (const QString& suffix : {u".png"_qs, u".svg"_qs, u".xpm"_qs}) {
                    if (file.endsWith(suffix)) {
                        listed << directory + u'/' + file;
                        // The three suffixes are all four characters long, so chopping four leaves
                        // the icon name.
                        names << file.chopped(4);
                    }
                }
            }
        }
        // Turns each suffix flag back into a file path, giving the cache's contents the same form
        // as the folder listing.
        QSet<QString> cached;
        for (const QString& name : cache->names()) {
            for (const IconThemeCache::Image& image : cache->images(name)) {
                const QString path = cache->directories()[image.directory] + u'/' + name;
                if (image.suffixes & IconThemeCache::Png)
                    cached << path + u".png"_qs;
                if (image.suffixes & IconThemeCache::Svg)
                    cached << path + u".svg"_qs;
                if (image.suffixes & IconThemeCache::Xpm)
                    cached << path + u".xpm"_qs;
            }
        }
        // Checked in both directions: first files the cache names but the folders lack, then files
        // the cache misses.
        QCOMPARE(cached - listed, QSet<QString>());
        QCOMPARE(listed - cached, QSet<QString>());

        const QStringList searchPaths{u"/usr/share/icons"_qs};
        const IconThemeIndex throughCache(theme, searchPaths, {});
        const IconThemeIndex askingFolders(theme, searchPaths, {},
                                           IconThemeIndex::CacheUse::Ignore);
        // Shows that the two indexes really work differently; if both asked the folders, their
        // agreement would prove nothing.
        QVERIFY(throughCache.cachedFolderCount() > 0);
        QCOMPARE(askingFolders.cachedFolderCount(), 0);
        for (const QString& name : std::as_const(names)) {
            for (const int size : {16, 32, 256}) {
                const auto expected = askingFolders.lookup(name, size);
                if (throughCache.lookup(name, size) != expected)
                    QFAIL(qPrintable(u"%1 at %2: %3 through the cache, %4 in the folders"_qs.arg(
                        name, QString::number(size),
                        throughCache.lookup(name, size).value_or(u"none"_qs),
                        expected.value_or(u"none"_qs))));
            }
        }
    }

    // A theme whose cache names "cached" while its folder holds "fresh": the
    // index reads the cache only while it is sound and no older than the
    // folder, and asks the folder otherwise.
    void indexFallsBackFromStaleOrSpoiledCaches_data() {
        QTest::addColumn<QByteArray>("cache");
        QTest::addColumn<qint64>("cacheAge"); // seconds before the folder's time
        QTest::addColumn<bool>("cacheRead");
        const QByteArray sound =
            writeCache({"16/apps"}, {{"cached", {{0, IconThemeCache::Png}}}}, 3).bytes;
        QTest::newRow("sound, same second") << sound << qint64(0) << true;
        QTest::newRow("sound, written after") << sound << qint64(-60) << true;
        QTest::newRow("older than its folder") << sound << qint64(1) << false;
        // The cut falls within the closing name, so the header and tables before it are still
        // intact.
        QTest::newRow("truncated") << sound.first(sound.size() - 3) << qint64(0) << false;
        QTest::newRow("not a cache") << QByteArray("<svg/>") << qint64(0) << false;
    }
    void indexFallsBackFromStaleOrSpoiledCaches() {
        QFETCH(QByteArray, cache);
        QFETCH(qint64, cacheAge);
        QFETCH(bool, cacheRead);
        const QString base = QDir::tempPath() + u"/icons"_qs;
        const QString folder = base + u"/T"_qs;
        writeFile(folder + u"/index.theme"_qs,
                  "[Icon Theme]\nName=T\nDirectories=16/apps\n[16/apps]\nSize=16\nType=Fixed\n");
        // Not a real image: the lookup goes by file name and does not decode the content.
        writeFile(folder + u"/16/apps/fresh.png"_qs, "png");
        writeFile(folder + u"/icon-theme.cache"_qs, cache);
        constexpr qint64 folderTime = 1'700'000'000;
        // Has to follow the writes above, since new entries in the folder move its modification
        // time. A cacheAge of -60 makes the cache a minute newer than the folder.
        setModified(folder, folderTime);
        setModified(folder + u"/icon-theme.cache"_qs, folderTime - cacheAge);

        const IconThemeIndex index(u"T"_qs, {base}, {});
        QCOMPARE(index.cachedFolderCount(), cacheRead ? 1 : 0);
        const auto fresh = index.lookup(u"fresh"_qs, 16);
        const auto cached = index.lookup(u"cached"_qs, 16);
        // With the cache in use the index takes its word: fresh.png is not found though it is on
        // disk, and cached.png is returned though no such file exists.
        if (cacheRead) {
            QCOMPARE(fresh, std::nullopt);
            QCOMPARE(cached, std::optional(folder + u"/16/apps/cached.png"_qs));
        } else {
            QCOMPARE(fresh, std::optional(folder + u"/16/apps/fresh.png"_qs));
            QCOMPARE(cached, std::nullopt);
        }
    }

    // Names come from desktop entries other programs wrote: none may reach
    // outside the theme's directories.
    void namesAreFileNames_data() {
        QTest::addColumn<QString>("name");
        // Appended to 16/x, this name would lead to the existing 16/apps/fresh.png, so a lookup
        // that merely joined the parts would find it.
        QTest::newRow("parent folder") << u"../apps/fresh"_qs;
        QTest::newRow("dot dot") << u".."_qs;
        QTest::newRow("recolouring copy") << u"fresh.symbolic"_qs;
    }
    void namesAreFileNames() {
        QFETCH(QString, name);
        const QString base = QDir::tempPath() + u"/icons"_qs;
        writeFile(base + u"/T/index.theme"_qs,
                  "[Icon Theme]\nName=T\nDirectories=16/apps,16/x\n"
                  "[16/apps]\nSize=16\nType=Fixed\n[16/x]\nSize=16\nType=Fixed\n");
        writeFile(base + u"/T/16/apps/fresh.png"_qs, "png");
        writeFile(base + u"/T/16/apps/fresh.symbolic.png"_qs, "png");
        // The folder is created empty because a path that goes up from it resolves only if it
        // exists.
        QDir().mkpath(base + u"/T/16/x"_qs);
        const IconThemeIndex index(u"T"_qs, {base}, {});
        // The plain name must be found first; otherwise a broken setup would look like a refused
        // name.
        QCOMPARE(index.lookup(u"fresh"_qs, 16), std::optional(base + u"/T/16/apps/fresh.png"_qs));
        QCOMPARE(index.lookup(name, 16), std::nullopt);
    }
};

ORV_TEST_MAIN(IconThemeCacheTest)
#include "tst_IconThemeCache.moc"
