// SPDX-License-Identifier: GPL-3.0-or-later
// What focus mode's overlays draw for the stored strengths.

#include "OrvTest.h"
#include "Windows/Focus/FocusLooks.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <limits>

using namespace Orv;

Q_DECLARE_METATYPE(FocusSettings)

namespace {

// Noise from a fixed seed: opaque, or of any alpha (premultiplied).
QImage noise(QSize size, bool opaque) {
    QImage image(size, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const QRgb pixel = random.generate();
            row[x] = opaque ? pixel | 0xff000000 : qPremultiply(pixel);
        }
    }
    return image;
}

} // namespace

class FocusLooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strengthsBecomeLooks_data() {
        QTest::addColumn<FocusSettings>("settings");
        QTest::addColumn<double>("fillAlpha");
        QTest::addColumn<double>("tintAlpha");
        QTest::addColumn<double>("grain");
        QTest::addColumn<int>("radius");
        const auto with = [](double dim, double wash, double grain, double blur) {
            FocusSettings settings;
            settings.dimOpacity = dim;
            settings.washOpacity = wash;
            settings.grainOpacity = grain;
            settings.blurOpacity = blur;
            return settings;
        };
        QTest::newRow("defaults") << FocusSettings() << 0.141 << 0.096 << 0.12 << 45;
        QTest::newRow("dim 0, wash 0, blur 0") << with(0, 0, 0.12, 0) << 0.06 << 0.0 << 0.12 << 8;
        QTest::newRow("dim 0.5, wash 0.5, blur 1")
            << with(0.5, 0.5, 0.4, 1) << 0.285 << 0.3 << 0.4 << 52;
        QTest::newRow("a hand edit: dim -1, wash 2, grain 9, blur 2")
            << with(-1, 2, 9, 2) << 0.06 << 0.3 << 0.4 << 52;
        QTest::newRow("not a number") << with(std::numeric_limits<double>::quiet_NaN(), 0.16, 0.12,
                                              std::numeric_limits<double>::quiet_NaN())
                                      << 0.06 << 0.096 << 0.12 << 8;
    }
    void strengthsBecomeLooks() {
        QFETCH(FocusSettings, settings);
        QFETCH(double, fillAlpha);
        QFETCH(double, tintAlpha);
        QFETCH(double, grain);
        QFETCH(int, radius);
        const FocusLooks looks = FocusLooks::from(settings, false);
        QVERIFY(qAbs(looks.fill.alphaF() - fillAlpha) < 0.001);
        QCOMPARE(looks.fill.rgb() & 0xFFFFFF, 0u);
        QVERIFY(qAbs(looks.tint.alphaF() - tintAlpha) < 0.001);
        QCOMPARE(looks.grainOpacity, grain);
        QCOMPARE(looks.blurRadius, radius);
    }

    void theTintFollowsTheScheme() {
        const FocusLooks dark = FocusLooks::from(FocusSettings(), true);
        const FocusLooks light = FocusLooks::from(FocusSettings(), false);
        QCOMPARE(dark.tint.rgb(), QColor::fromRgbF(0.58f, 0.64f, 0.74f).rgb());
        QCOMPARE(light.tint.rgb(), QColor::fromRgbF(0.9f, 0.93f, 0.98f).rgb());
    }

    void theGrainIsMadeOnceFromAFixedSeed() {
        const QImage& grain = focusGrainImage();
        QCOMPARE(grain.size(), QSize(320, 320));
        QCOMPARE(&focusGrainImage(), &grain);
        // Grey noise between 0.17 and 0.51 of white, around 0.34.
        qint64 sum = 0;
        for (int y = 0; y < grain.height(); ++y) {
            for (int x = 0; x < grain.width(); ++x) {
                const QRgb pixel = grain.pixel(x, y);
                QCOMPARE(qRed(pixel), qBlue(pixel));
                QVERIFY(qRed(pixel) >= 43 && qRed(pixel) <= 131);
                sum += qRed(pixel);
            }
        }
        QVERIFY(qAbs(double(sum) / (320 * 320) - 87) < 2);
    }

    // A sharp edge spreads over about the radius; flat areas stay flat. At
    // half scale and, for a large radius, at a quarter.
    void blurringSpreadsAnEdge_data() {
        QTest::addColumn<int>("radius");
        QTest::newRow("half scale") << 20;
        QTest::newRow("quarter scale") << 45;
    }
    void blurringSpreadsAnEdge() {
        QFETCH(int, radius);
        QImage image(400, 60, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 200; x < 400; ++x)
                image.setPixel(x, y, qRgb(255, 255, 255));
        }
        const QImage blurred = blurredImage(image, radius);
        QCOMPARE(blurred.size(), image.size());
        QCOMPARE(blurred.format(), image.format());
        QCOMPARE(qAlpha(blurred.pixel(200, 30)), 255);
        QCOMPARE(qRed(blurred.pixel(5, 30)), 0);
        QCOMPARE(qRed(blurred.pixel(395, 30)), 255);
        const int atEdge = qRed(blurred.pixel(200, 30));
        QVERIFY2(atEdge > 60 && atEdge < 200, qPrintable(QString::number(atEdge)));
        QVERIFY(qRed(blurred.pixel(200 - radius / 2, 30)) > 0);
        QVERIFY(qRed(blurred.pixel(200 + radius / 2, 30)) < 255);
        // The ramp rises steadily, with no steps from the smaller scale.
        for (int x = 200 - radius; x < 200 + radius; ++x)
            QVERIFY(qRed(blurred.pixel(x + 1, 30)) >= qRed(blurred.pixel(x, 30)));
        QVERIFY(blurredImage(QImage(), radius).isNull());
    }

    // Each pixel of the half-size picture is the mean of the 2 × 2 it covers,
    // rounded down in each channel; an odd last column or row is taken
    // twice. Sums reach 4 × 255 without spilling into the next channel.
    void halvingTakesTheMeanOfEachTwoByTwo() {
        QImage image(3, 3, QImage::Format_ARGB32_Premultiplied);
        const QRgb rows[3][3] = {
            {qRgba(1, 2, 3, 255), qRgba(2, 3, 4, 255), qRgba(10, 20, 30, 40)},
            {qRgba(3, 4, 5, 255), qRgba(5, 6, 7, 255), qRgba(11, 21, 31, 41)},
            {qRgba(255, 255, 255, 255), qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0)}};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x)
                image.setPixel(x, y, rows[y][x]);
        }
        const SmallBlur half = halvedForBlur(image);
        QCOMPARE(half.size, QSize(3, 3));
        QCOMPARE(half.image.size(), QSize(2, 2));
        // (1 + 2 + 3 + 5) / 4 = 2.75 and so on, rounded down.
        QCOMPARE(half.image.pixel(0, 0), qRgba(2, 3, 4, 255));
        QCOMPARE(half.image.pixel(1, 0), qRgba(10, 20, 30, 40));
        QCOMPARE(half.image.pixel(0, 1), qRgba(255, 255, 255, 255));
        QCOMPARE(half.image.pixel(1, 1), qRgba(0, 0, 0, 0));
    }

    // Split into bands of rows (or columns) run at once on the thread pool,
    // each step gives the picture it gives on one thread: halving, blurring
    // at either scale, scaling back up and composing the looks over either
    // kind of blur, with sides the bands do not divide evenly, down to a
    // band per row.
    void bandsGiveTheSamePictureAsOneThread_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("bands");
        QTest::addColumn<bool>("opaque");
        QTest::newRow("half scale, 3 bands") << QSize(157, 93) << 20 << 3 << true;
        QTest::newRow("quarter scale, 7 bands") << QSize(157, 93) << 45 << 7 << true;
        QTest::newRow("translucent, 4 bands") << QSize(120, 66) << 45 << 4 << false;
        QTest::newRow("more bands than rows") << QSize(61, 9) << 20 << 16 << true;
        QTest::newRow("as the pool splits it") << QSize(640, 360) << 45 << automaticBands << true;
    }
    void bandsGiveTheSamePictureAsOneThread() {
        QFETCH(QSize, size);
        QFETCH(int, radius);
        QFETCH(int, bands);
        QFETCH(bool, opaque);
        const QImage image = noise(size, opaque);
        QCOMPARE(halvedForBlur(image, bands).image, halvedForBlur(image, 1).image);
        const SmallBlur alone = smallBlur(image, radius, {}, 1);
        QCOMPARE(smallBlur(image, radius, {}, bands).image, alone.image);
        const QImage scaled = blurredImage(image, radius, {}, 1);
        QCOMPARE(blurredImage(image, radius, {}, bands), scaled);
        FocusSettings settings;
        settings.grainOpacity = 0.3;
        const FocusLooks looks = FocusLooks::from(settings, true);
        QImage one;
        QImage banded;
        QVERIFY(composeFocusPicture(one, alone, looks, {}, 1));
        QVERIFY(composeFocusPicture(banded, alone, looks, {}, bands));
        QCOMPARE(banded, one);
        QVERIFY(composeFocusPicture(one, scaled, looks, {}, 1));
        QVERIFY(composeFocusPicture(banded, scaled, looks, {}, bands));
        QCOMPARE(banded, one);
    }

    // The one-pass picture is what the painter draws over a copy of the
    // blurred picture, to a step or two of rounding, for every channel
    // value under the fill, the tint and the grain.
    void aComposedPictureIsThePaintedLooks_data() {
        QTest::addColumn<FocusSettings>("settings");
        QTest::addColumn<bool>("dark");
        const auto with = [](double dim, double wash, double grain) {
            FocusSettings settings;
            settings.dimOpacity = dim;
            settings.washOpacity = wash;
            settings.grainOpacity = grain;
            return settings;
        };
        QTest::newRow("defaults, light") << FocusSettings() << false;
        QTest::newRow("defaults, dark") << FocusSettings() << true;
        QTest::newRow("no dim, wash or grain") << with(0, 0, 0) << false;
        QTest::newRow("strongest") << with(0.5, 0.5, 0.4) << true;
        QTest::newRow("grain alone") << with(0, 0, 0.25) << false;
    }
    void aComposedPictureIsThePaintedLooks() {
        QFETCH(FocusSettings, settings);
        QFETCH(bool, dark);
        const FocusLooks looks = FocusLooks::from(settings, dark);
        // Every value in each channel, across a picture wider than the grain.
        QImage blurred(700, 400, QImage::Format_RGB32);
        for (int y = 0; y < blurred.height(); ++y) {
            for (int x = 0; x < blurred.width(); ++x)
                blurred.setPixel(x, y, qRgb(x % 256, (x + y) % 256, (x * 7 + y * 3) % 256));
        }
        QImage painted = blurred.copy();
        QPainter painter(&painted);
        paintFocusLooks(painter, painted.rect(), looks);
        painter.end();
        QImage composed;
        QVERIFY(composeFocusPicture(composed, blurred, looks));
        QCOMPARE(composed.size(), blurred.size());
        QCOMPARE(composed.format(), QImage::Format_RGB32);
        int worst = 0;
        for (int y = 0; y < blurred.height(); ++y) {
            for (int x = 0; x < blurred.width(); ++x) {
                const QRgb a = composed.pixel(x, y);
                const QRgb b = painted.pixel(x, y);
                QCOMPARE(qAlpha(a), 255);
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                  qAbs(qBlue(a) - qBlue(b))});
            }
        }
        QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
    }

    // A picture still held elsewhere is never painted into; one of the
    // right size is reused; a stop leaves no finished picture.
    void composingKeepsPicturesHeldElsewhere() {
        QImage blurred(64, 48, QImage::Format_RGB32);
        blurred.fill(qRgb(200, 100, 50));
        const FocusLooks looks = FocusLooks::from(FocusSettings(), false);
        QImage held(64, 48, QImage::Format_RGB32);
        held.fill(Qt::red);
        QImage picture = held;
        QVERIFY(composeFocusPicture(picture, blurred, looks));
        QCOMPARE(held.pixel(10, 10), qRgb(255, 0, 0));
        QVERIFY(picture.pixel(10, 10) != held.pixel(10, 10));
        const uchar* pages = picture.constBits();
        QVERIFY(composeFocusPicture(picture, blurred, looks));
        QCOMPARE(picture.constBits(), pages);
        std::stop_source stop;
        stop.request_stop();
        QVERIFY(!composeFocusPicture(picture, blurred, looks, stop.get_token()));
    }

    // A blur whose stop was asked for gives no picture, on one thread or in
    // bands.
    void aStoppedBlurGivesNoPicture() {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::gray);
        std::stop_source stop;
        stop.request_stop();
        for (const int bands : {1, 4}) {
            QVERIFY(blurredImage(image, 20, stop.get_token(), bands).isNull());
            QVERIFY(smallBlur(image, 45, stop.get_token(), bands).isNull());
            QVERIFY(!blurredImage(image, 20, std::stop_source().get_token(), bands).isNull());
        }
    }
};

ORV_TEST_MAIN(FocusLooksTest)
#include "tst_FocusLooks.moc"
