// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnail cache: both limits, least recently used first out.

#include "Clipboard/History/ClipboardImageFiles.h"
#include "Clipboard/History/ClipboardThumbnailCache.h"
#include "OrvTest.h"

using Orv::ClipboardThumbnailCache;

namespace {

QImage imageOf(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

QStringList words(const char* text) {
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

QStringList presentKeys(const ClipboardThumbnailCache& cache, const QStringList& keys) {
    QStringList present;
    for (const QString& key : keys)
        if (cache.contains(key))
            present.append(key);
    return present;
}

} // namespace

class ClipboardThumbnailCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void limits_data() {
        QTest::addColumn<QStringList>("steps"); // "+key:cost" inserts, "?key" looks up
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<qint64>("totalCost");
        // Limits: 3 images, cost 100.
        QTest::newRow("within both") << words("+a:10 +b:10 +c:10") << words("a b c") << qint64(30);
        QTest::newRow("count drops the oldest")
            << words("+a:10 +b:10 +c:10 +d:10") << words("b c d") << qint64(30);
        QTest::newRow("a look-up keeps an image")
            << words("+a:10 +b:10 +c:10 ?a +d:10") << words("a c d") << qint64(30);
        QTest::newRow("cost drops as many as needed")
            << words("+a:40 +b:40 +c:10 +d:60") << words("c d") << qint64(70);
        QTest::newRow("a replaced image costs anew")
            << words("+a:40 +b:40 +a:10 +c:50") << words("a b c") << qint64(100);
        QTest::newRow("too costly to keep") << words("+a:10 +b:101") << words("a") << qint64(10);
        QTest::newRow("a miss changes nothing") << words("+a:10 ?z") << words("a") << qint64(10);
    }
    void limits() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, kept);
        QFETCH(qint64, totalCost);
        ClipboardThumbnailCache cache(3, 100);
        QStringList keys;
        for (const QString& step : std::as_const(steps)) {
            const QString key = step.mid(1).section(u':', 0, 0);
            keys.append(key);
            if (step.startsWith(u'+'))
                cache.insert(key, imageOf(1), step.section(u':', 1).toLongLong());
            else
                cache.find(key);
        }
        keys.removeDuplicates();
        QCOMPARE(presentKeys(cache, keys), kept);
        QCOMPARE(cache.count(), kept.size());
        QCOMPARE(cache.totalCost(), totalCost);
    }

    void find_givesTheStoredImage() {
        ClipboardThumbnailCache cache(2, 1000);
        cache.insert(QStringLiteral("a"), imageOf(3), 36);
        QCOMPARE(cache.find(QStringLiteral("a"))->size(), QSize(3, 3));
        QCOMPARE(cache.find(QStringLiteral("b")), std::nullopt);
    }

    void imageCost() {
        QCOMPARE(Orv::ClipboardImageFiles::imageCost(QImage()), 0);
        QCOMPARE(Orv::ClipboardImageFiles::imageCost(imageOf(96)), 96 * 96 * 4);
        QCOMPARE(Orv::ClipboardImageFiles::imageCost(QImage(96, 40, QImage::Format_RGB32)),
                 96 * 40 * 4);
    }

    void imageNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("upper case") << "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.png" << true;
        QTest::newRow("lower case") << "0a7f3c2e-5b1d-4e8f-9a6b-3c2d1e0f9a8b.png" << true;
        QTest::newRow("parent folder") << "../victim.png" << false;
        QTest::newRow("sub-folder") << "sub/0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.png" << false;
        QTest::newRow("absolute") << "/tmp/0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.png" << false;
        QTest::newRow("other suffix") << "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.PNG" << false;
        QTest::newRow("braces") << "{0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B}.png" << false;
        QTest::newRow("bare suffix") << ".png" << false;
        QTest::newRow("empty") << "" << false;
    }
    void imageNames() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(Orv::ClipboardImageFiles::isImageName(name), accepted);
        QCOMPARE(Orv::ClipboardImageFiles::imagePath(QStringLiteral("/images"), name).has_value(),
                 accepted);
        QVERIFY(Orv::ClipboardImageFiles::isImageName(Orv::ClipboardImageFiles::newImageName()));
    }
};

ORV_TEST_MAIN(ClipboardThumbnailCacheTest)
#include "tst_ClipboardThumbnailCache.moc"
