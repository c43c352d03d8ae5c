// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusLooks.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QtConcurrentMap>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

namespace Orv {

namespace {

constexpr int grainSide = 320;
constexpr quint32 grainSeed = 0x6f727600; // any fixed value: the grain is the same every run

// How often a long pass looks at its stop token, in rows.
constexpr int rowsBetweenStopChecks = 32;
// The fewest rows (or columns) a band is given when the count is left to the
// pool: a thinner one costs more to hand over than it saves.
constexpr int fewestRowsPerBand = 16;

// The threads the bands run on: a pool of their own, as they take and hand
// back work many times a picture, keeping a pool's locks busy, which the
// main thread would wait on when it starts the next picture or frees one on
// the global pool.
QThreadPool& bandPool() {
    static QThreadPool pool;
    return pool;
}

// How many bands `lines` rows (or columns) are split into when `bands` are
// asked for. Left to the pool, one thread fewer than it has: the GUI thread
// keeps a CPU of its own.
int bandCount(int lines, int bands) {
    if (bands == automaticBands)
        bands = std::min(bandPool().maxThreadCount() - 1, lines / fewestRowsPerBand);
    return std::clamp(bands, 1, std::max(lines, 1));
}

// Runs `work(first, end)` over the lines [0, `lines`) split into `bands`
// bands of about the same size, at once on the bands' pool. The calling
// thread works on them too, so a worker of the pool may call it without
// waiting for a free one. False when a band was stopped (returned false).
template <typename Work>
bool inBands(int lines, int bands, const Work& work) {
    const int count = bandCount(lines, bands);
    if (count == 1)
        return work(0, lines);
    std::vector<int> indexes(static_cast<size_t>(count));
    std::iota(indexes.begin(), indexes.end(), 0);
    std::atomic<bool> finished = true;
    QtConcurrent::blockingMap(&bandPool(), indexes, [&](int band) {
        if (!work(int(qint64(lines) * band / count), int(qint64(lines) * (band + 1) / count)))
            finished.store(false, std::memory_order_relaxed);
    });
    return finished.load();
}

// Row `y` of a picture whose pixels start at `bits`: bands write through
// this, as QImage::scanLine would detach (and count) on every call.
inline quint32* rowAt(uchar* bits, qsizetype bytesPerLine, int y) {
    return reinterpret_cast<quint32*>(bits + bytesPerLine * y);
}

// A sum of `divisor` 8-bit values over `divisor`, as a multiplication: a
// division per channel and pixel is most of a box pass's cost otherwise.
// Exact while 255 × divisor² < 2^32, so for any window up to 4000 pixels.
class Divider {
public:
    explicit Divider(int divisor)
        : m_factor(((quint64(1) << 32) + quint64(divisor) - 1) / quint64(divisor)) {}
    int operator()(int x) const { return int((quint64(x) * m_factor) >> 32); }

private:
    quint64 m_factor;
};

// One box pass of `radius` along each row of `image` (32-bit pixels),
// edges clamped, in `bands` bands of rows. False when `stop` came first.
bool boxPassAlongRows(QImage& image, int radius, const std::stop_token& stop, int bands) {
    const int length = image.width();
    const Divider divide(2 * radius + 1);
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    // Sizes and places by value: a pixel stored could be one of them otherwise.
    const auto pass = [&, length, radius, divide, bits, bytesPerLine](int first, int end) {
        // The row with its edge pixels repeated `radius` times on either side.
        std::vector<QRgb> line(static_cast<size_t>(length + 2 * radius + 1));
        for (int y = first; y < end; ++y) {
            if ((y - first) % rowsBetweenStopChecks == 0 && stop.stop_requested())
                return false;
            QRgb* row = rowAt(bits, bytesPerLine, y);
            std::fill_n(line.begin(), radius, row[0]);
            std::copy(row, row + length, line.begin() + radius);
            std::fill(line.begin() + radius + length, line.end(), row[length - 1]);
            int a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i <= 2 * radius; ++i) {
                const QRgb c = line[static_cast<size_t>(i)];
                a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
            }
            const QRgb* leaving = line.data();
            const QRgb* entering = line.data() + 2 * radius + 1;
            for (int i = 0; i < length; ++i) {
                row[i] = qRgba(divide(r), divide(g), divide(b), divide(a));
                const QRgb out = leaving[i];
                const QRgb in = entering[i];
                a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
                g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
            }
        }
        return true;
    };
    return inBands(image.height(), bands, pass);
}

// The same down each column of `source` into `image` (of its size), walking
// rows (memory order) with a running sum per column, in `bands` bands of
// columns.
bool boxPassAlongColumns(const QImage& source, QImage& image, int radius,
                         const std::stop_token& stop, int bands) {
    const int height = image.height();
    const Divider divide(2 * radius + 1);
    const auto row = [&source, height](int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y, 0, height - 1)));
    };
    uchar* const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const auto pass = [&, row, height, radius, divide, bits, bytesPerLine](int left, int right) {
        const auto at = [left](int x) { return static_cast<size_t>(x - left) * 4; };
        std::vector<int> sums(at(right), 0);
        for (int y = -radius; y <= radius; ++y) {
            const QRgb* in = row(y);
            for (int x = left; x < right; ++x) {
                int* sum = &sums[at(x)];
                sum[0] += qAlpha(in[x]), sum[1] += qRed(in[x]), sum[2] += qGreen(in[x]);
                sum[3] += qBlue(in[x]);
            }
        }
        for (int y = 0; y < height; ++y) {
            if (y % rowsBetweenStopChecks == 0 && stop.stop_requested())
                return false;
            QRgb* out = rowAt(bits, bytesPerLine, y);
            const QRgb* leaving = row(y - radius);
            const QRgb* entering = row(y + radius + 1);
            for (int x = left; x < right; ++x) {
                int* sum = &sums[at(x)];
                out[x] = qRgba(divide(sum[1]), divide(sum[2]), divide(sum[3]), divide(sum[0]));
                sum[0] += qAlpha(entering[x]) - qAlpha(leaving[x]);
                sum[1] += qRed(entering[x]) - qRed(leaving[x]);
                sum[2] += qGreen(entering[x]) - qGreen(leaving[x]);
                sum[3] += qBlue(entering[x]) - qBlue(leaving[x]);
            }
        }
        return true;
    };
    return inBands(image.width(), bands, pass);
}

// `x` × a/256 + `y` × (256 − a)/256 for each 8-bit channel, two at a time.
inline quint32 mixed(quint32 x, quint32 y, uint a) {
    const uint b = 256 - a;
    const quint32 redBlue = (((x & 0xff00ff) * a + (y & 0xff00ff) * b) >> 8) & 0xff00ff;
    const quint32 alphaGreen = (((x >> 8) & 0xff00ff) * a + ((y >> 8) & 0xff00ff) * b) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// Where each of `to` pixels along a side samples a side of `from` pixels,
// pixel centres aligned: the two neighbours and the second one's weight of 256.
struct Samples {
    std::vector<int> first, second;
    std::vector<uint> weight;
    Samples(int from, int to)
        : first(size_t(to))
        , second(size_t(to))
        , weight(size_t(to)) {
        for (int i = 0; i < to; ++i) {
            const double at = std::max(0.0, (i + 0.5) * from / to - 0.5);
            const int below = std::min(int(at), from - 1);
            first[size_t(i)] = below;
            second[size_t(i)] = std::min(below + 1, from - 1);
            weight[size_t(i)] = uint(std::lround((at - below) * 256));
        }
    }
};

// Where the pixels of a picture scaled from `from` up to `to` sample it.
struct Scaling {
    Samples across, down;
    Scaling(QSize from, QSize to)
        : across(from.width(), to.width())
        , down(from.height(), to.height()) {}
};

// The rows of `small` scaled up bilinearly as `scaling` says, one at a time
// and top to bottom (from any row on), each made into a buffer of its own.
class ScaledRows {
public:
    ScaledRows(const QImage& small, const Scaling& scaling)
        : m_small(small)
        , m_width(int(scaling.across.first.size()))
        , m_across(scaling.across)
        , m_down(scaling.down)
        , m_out(size_t(m_width)) {}

    const quint32* row(int y) {
        const size_t j = size_t(y);
        // The lower source row of the last output row is often this one's upper.
        if (m_held[1] == m_down.first[j]) {
            std::swap(m_rows[0], m_rows[1]);
            std::swap(m_held[0], m_held[1]);
        }
        scaleAcross(m_down.first[j], 0);
        const uint weight = m_down.weight[j];
        if (weight == 0)
            return m_rows[0].data();
        scaleAcross(m_down.second[j], 1);
        // Through locals: a pixel stored could be a member otherwise.
        const quint32* upper = m_rows[0].data();
        const quint32* lower = m_rows[1].data();
        quint32* out = m_out.data();
        for (int x = 0, width = m_width; x < width; ++x)
            out[x] = mixed(lower[x], upper[x], weight);
        return out;
    }

private:
    void scaleAcross(int sourceRow, int slot) {
        if (m_held[slot] == sourceRow)
            return;
        const auto* in = reinterpret_cast<const quint32*>(m_small.constScanLine(sourceRow));
        quint32* out = m_rows[slot].data();
        const int* first = m_across.first.data();
        const int* second = m_across.second.data();
        const uint* weight = m_across.weight.data();
        for (int x = 0, width = m_width; x < width; ++x)
            out[x] = mixed(in[second[x]], in[first[x]], weight[x]);
        m_held[slot] = sourceRow;
    }

    const QImage& m_small;
    int m_width;
    const Samples& m_across;
    const Samples& m_down;
    // The two source rows the current output row lies between, scaled across.
    std::vector<quint32> m_rows[2] = {std::vector<quint32>(size_t(m_width)),
                                      std::vector<quint32>(size_t(m_width))};
    int m_held[2] = {-1, -1};
    std::vector<quint32> m_out;
};

// The mean of four pixels in each 8-bit channel, rounded down: two channels
// at a time, each sum (at most 1020) in a 16-bit lane of its own.
inline quint32 meanOfFour(quint32 a, quint32 b, quint32 c, quint32 d) {
    constexpr quint32 lanes = 0xff00ff;
    const quint32 redBlue = (a & lanes) + (b & lanes) + (c & lanes) + (d & lanes);
    const quint32 alphaGreen =
        ((a >> 8) & lanes) + ((b >> 8) & lanes) + ((c >> 8) & lanes) + ((d >> 8) & lanes);
    return ((alphaGreen << 6) & (lanes << 8)) | ((redBlue >> 2) & lanes);
}

// `image` at half its size, each pixel the mean of the four it covers, in
// `bands` bands of rows.
QImage halved(const QImage& image, int bands) {
    // An opaque RGB32 pixel has the bits of its premultiplied ARGB32 self:
    // only other formats are converted (a copy of the whole picture).
    const QImage source = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage half((source.width() + 1) / 2, (source.height() + 1) / 2,
                QImage::Format_ARGB32_Premultiplied);
    // Pairs of columns; an odd last column is paired with itself, as is an
    // odd last row.
    const int pairs = source.width() / 2;
    const int lastX = source.width() - 1;
    const int lastY = source.height() - 1;
    uchar* const bits = half.bits();
    const qsizetype bytesPerLine = half.bytesPerLine();
    const auto halve = [&source, pairs, lastX, lastY, bits, bytesPerLine,
                        width = half.width()](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* top = reinterpret_cast<const quint32*>(source.constScanLine(2 * y));
            const auto* bottom =
                reinterpret_cast<const quint32*>(source.constScanLine(std::min(2 * y + 1, lastY)));
            quint32* out = rowAt(bits, bytesPerLine, y);
            for (int x = 0; x < pairs; ++x)
                out[x] = meanOfFour(top[2 * x], top[2 * x + 1], bottom[2 * x], bottom[2 * x + 1]);
            if (pairs < width)
                out[pairs] = meanOfFour(top[lastX], top[lastX], bottom[lastX], bottom[lastX]);
        }
        return true;
    };
    inBands(half.height(), bands, halve);
    return half;
}

} // namespace

double limitedStrength(double value, double ceiling) {
    return value > 0 ? std::min(value, ceiling) : 0.0;
}

FocusLooks FocusLooks::from(const FocusSettings& settings, bool dark) {
    FocusLooks looks;
    looks.fill =
        QColor::fromRgbF(0, 0, 0, float(limitedStrength(settings.dimOpacity, 0.5) * 0.45 + 0.06));
    const float wash = float(limitedStrength(settings.washOpacity, 0.5) * 0.6);
    looks.tint = dark ? QColor::fromRgbF(0.58f, 0.64f, 0.74f, wash)
                      : QColor::fromRgbF(0.9f, 0.93f, 0.98f, wash);
    looks.grainOpacity = limitedStrength(settings.grainOpacity, 0.4);
    looks.blurRadius = 8 + int(std::floor(44 * limitedStrength(settings.blurOpacity, 1.0)));
    return looks;
}

const QImage& focusGrainImage() {
    static const QImage grain = [] {
        QImage image(grainSide, grainSide, QImage::Format_RGB32);
        QRandomGenerator random(grainSeed);
        for (int y = 0; y < grainSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < grainSide; ++x) {
                const double noise = random.generateDouble();
                // Contrast around the middle grey, then brightness.
                const double grey = std::clamp((noise - 0.5) * 0.34 + 0.5 - 0.16, 0.0, 1.0);
                const int value = int(std::lround(grey * 255));
                row[x] = qRgb(value, value, value);
            }
        }
        return image;
    }();
    return grain;
}

namespace {

// The grain stretched to cover `size` (cropped around its centre), made
// once per size: stretching it is most of the cost of drawing it. Any thread.
QImage coveringGrain(QSize size) {
    static QMutex mutex;
    static QHash<QSize, QImage> made;
    const QMutexLocker lock(&mutex);
    if (const auto found = made.constFind(size); found != made.cend())
        return *found;
    const QImage& grain = focusGrainImage();
    QImage covering(size, QImage::Format_RGB32);
    QPainter painter(&covering);
    QRect target(QPoint(0, 0), grain.size().scaled(size, Qt::KeepAspectRatioByExpanding));
    target.moveCenter(covering.rect().center());
    painter.drawImage(target, grain);
    // A few screen sizes at most; a changed set starts afresh.
    if (made.size() >= 8)
        made.clear();
    made.insert(size, covering);
    return covering;
}

} // namespace

namespace {

// x × a / 255 for 8-bit values, rounded as the raster painter does.
constexpr int byteMultiplied(int x, int a) {
    const int product = x * a;
    return (product + (product >> 8) + 0x80) >> 8;
}

// One opaque channel `dst` in soft light under the opaque grey `src`, in
// the raster painter's integer arithmetic.
int softLight(int dst, int src) {
    const int twice = 2 * src;
    if (twice < 255)
        return dst * (65025 + (twice - 255) * (255 - dst)) / 65025;
    if (4 * dst <= 255) {
        const int curve = (((16 * dst - 12 * 255) * dst + 3 * 65025) * dst) / 65025;
        return (dst * 65025 + 255 * (twice - 255) * curve) / 65025;
    }
    return (dst * 65025 + 255 * (twice - 255) * (int(std::sqrt(double(dst * 255))) - dst)) / 65025;
}

// For each grey of the grain and channel below it, the channel after the
// grain is drawn in soft light at `alpha` (of 255) over it.
using SoftLightTable = std::array<std::array<uchar, 256>, 256>;

std::shared_ptr<const SoftLightTable> softLightTable(int alpha) {
    static QMutex mutex;
    static std::shared_ptr<const SoftLightTable> last;
    static int lastAlpha = -1;
    const QMutexLocker lock(&mutex);
    if (alpha == lastAlpha)
        return last;
    auto table = std::make_shared<SoftLightTable>();
    for (int src = 0; src < 256; ++src) {
        for (int dst = 0; dst < 256; ++dst) {
            const int mix = softLight(dst, src) * alpha + dst * (255 - alpha);
            (*table)[size_t(src)][size_t(dst)] = uchar((mix + (mix >> 8) + 0x80) >> 8);
        }
    }
    last = std::move(table);
    lastAlpha = alpha;
    return last;
}

} // namespace

namespace {

// Paints the looks over the rows of a picture of `size` into `picture`, in
// `bands` bands of rows: `rowsOf()` makes what gives a band its rows.
template <typename RowSource>
bool composeRows(QImage& picture, QSize size, const RowSource& rowsOf, const FocusLooks& looks,
                 const std::stop_token& stop, int bands) {
    if (picture.size() != size || picture.format() != QImage::Format_RGB32)
        picture = QImage(size, QImage::Format_RGB32);
    // The fill and then the tint over each value of each channel.
    const QRgb fill = qPremultiply(looks.fill.rgba());
    const QRgb tint = qPremultiply(looks.tint.rgba());
    std::array<std::array<uchar, 256>, 3> washed{};
    const std::array<int (*)(QRgb), 3> channels{qRed, qGreen, qBlue};
    for (size_t c = 0; c < 3; ++c) {
        for (int value = 0; value < 256; ++value) {
            const int filled = channels[c](fill) + byteMultiplied(value, 255 - qAlpha(fill));
            washed[c][size_t(value)] =
                uchar(channels[c](tint) + byteMultiplied(filled, 255 - qAlpha(tint)));
        }
    }
    // The painter's opacity in 256ths, scaled to the 255ths it blends with.
    const int grainAlpha = (qRound(std::clamp(looks.grainOpacity, 0.0, 1.0) * 256) * 255) >> 8;
    const QImage grain = grainAlpha > 0 ? coveringGrain(size) : QImage();
    const std::shared_ptr<const SoftLightTable> table =
        grainAlpha > 0 ? softLightTable(grainAlpha) : nullptr;
    uchar* const bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    const auto compose = [&, width = size.width(), bits, bytesPerLine](int first, int end) {
        auto rowOf = rowsOf();
        for (int y = first; y < end; ++y) {
            if ((y - first) % rowsBetweenStopChecks == 0 && stop.stop_requested())
                return false;
            const QRgb* in = rowOf(y);
            QRgb* out = rowAt(bits, bytesPerLine, y);
            const auto* grey =
                table ? reinterpret_cast<const QRgb*>(grain.constScanLine(y)) : nullptr;
            for (int x = 0; x < width; ++x) {
                int r = washed[0][size_t(qRed(in[x]))];
                int g = washed[1][size_t(qGreen(in[x]))];
                int b = washed[2][size_t(qBlue(in[x]))];
                if (grey) {
                    const auto& lit = (*table)[size_t(qBlue(grey[x]))];
                    r = lit[size_t(r)], g = lit[size_t(g)], b = lit[size_t(b)];
                }
                out[x] = qRgb(r, g, b);
            }
        }
        return true;
    };
    return inBands(size.height(), bands, compose);
}

} // namespace

bool composeFocusPicture(QImage& picture, const QImage& blurred, const FocusLooks& looks,
                         const std::stop_token& stop, int bands) {
    const QImage source = blurred.convertToFormat(QImage::Format_RGB32);
    const auto rowsOf = [&source] {
        return [&source](int y) { return reinterpret_cast<const QRgb*>(source.constScanLine(y)); };
    };
    return composeRows(picture, source.size(), rowsOf, looks, stop, bands);
}

bool composeFocusPicture(QImage& picture, const SmallBlur& blurred, const FocusLooks& looks,
                         const std::stop_token& stop, int bands) {
    const Scaling scaling(blurred.image.size(), blurred.size);
    const auto rowsOf = [&blurred, &scaling] {
        return [rows = ScaledRows(blurred.image, scaling)](int y) mutable { return rows.row(y); };
    };
    return composeRows(picture, blurred.size, rowsOf, looks, stop, bands);
}

void paintFocusLooks(QPainter& painter, const QRect& area, const FocusLooks& looks) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(area, looks.fill);
    painter.fillRect(area, looks.tint);
    if (looks.grainOpacity > 0 && !area.isEmpty()) {
        painter.setOpacity(looks.grainOpacity);
        painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
        painter.drawImage(area.topLeft(), coveringGrain(area.size()));
    }
    painter.restore();
}

SmallBlur halvedForBlur(const QImage& image, int bands) {
    if (image.isNull())
        return {};
    return SmallBlur{halved(image, bands), image.size()};
}

SmallBlur smallBlur(const SmallBlur& half, qreal radius, const std::stop_token& stop, int bands) {
    if (half.isNull() || stop.stop_requested())
        return {};
    int scale = 2;
    QImage small = half.image; // detached by the first pass
    if (radius >= quarterScaleBlurRadius) {
        small = halved(small, bands);
        scale = 4;
    }
    QImage scratch(small.size(), small.format());
    // Three box passes of width w approximate a Gaussian of σ = radius / 2.
    const double sigma = radius / 2.0 / scale;
    const int box = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        if (!boxPassAlongRows(small, box, stop, bands) ||
            !boxPassAlongColumns(small, scratch, box, stop, bands))
            return {};
        std::swap(small, scratch);
    }
    return SmallBlur{small, half.size};
}

SmallBlur smallBlur(const QImage& image, qreal radius, const std::stop_token& stop, int bands) {
    if (stop.stop_requested())
        return {};
    return smallBlur(halvedForBlur(image, bands), radius, stop, bands);
}

SnapshotPictures snapshotPictures(const QImage& grab, qreal radius, const FocusLooks& looks) {
    SnapshotPictures made;
    made.halvedGrab = halvedForBlur(grab);
    made.blurred = smallBlur(made.halvedGrab, radius);
    composeFocusPicture(made.picture, made.blurred, looks);
    return made;
}

QImage blurredImage(const QImage& image, qreal radius, const std::stop_token& stop, int bands) {
    const SmallBlur blurred = smallBlur(image, radius, stop, bands);
    if (blurred.isNull())
        return {};
    // An opaque picture's premultiplied pixels are its RGB32 ones.
    QImage scaled(blurred.size, image.format() == QImage::Format_RGB32
                                    ? QImage::Format_RGB32
                                    : QImage::Format_ARGB32_Premultiplied);
    const Scaling scaling(blurred.image.size(), blurred.size);
    uchar* const bits = scaled.bits();
    const qsizetype bytesPerLine = scaled.bytesPerLine();
    const auto scale = [&, width = scaled.width(), bits, bytesPerLine](int first, int end) {
        ScaledRows rows(blurred.image, scaling);
        for (int y = first; y < end; ++y) {
            if ((y - first) % rowsBetweenStopChecks == 0 && stop.stop_requested())
                return false;
            const quint32* row = rows.row(y);
            std::copy(row, row + width, rowAt(bits, bytesPerLine, y));
        }
        return true;
    };
    return inBands(scaled.height(), bands, scale) ? scaled : QImage();
}

} // namespace Orv
