// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusLooks.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv {

namespace {

constexpr int grainSide = 320;
constexpr quint32 grainSeed = 0x6f727600; // any fixed value: the grain is the same every run

// One box pass of `radius` along each row of `image` (32-bit pixels),
// edges clamped.
void boxPassAlongRows(QImage& image, int radius) {
    const int length = image.width();
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<size_t>(length));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy(row, row + length, line.begin());
        const auto at = [&line, length](int i) {
            return line[static_cast<size_t>(std::clamp(i, 0, length - 1))];
        };
        int a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius; i <= radius; ++i) {
            const QRgb c = at(i);
            a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
        for (int i = 0; i < length; ++i) {
            row[i] = qRgba(r / window, g / window, b / window, a / window);
            const QRgb out = at(i - radius);
            const QRgb in = at(i + radius + 1);
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
}

// The same down each column of `source` into `image` (of its size), walking
// rows (memory order) with a running sum per column.
void boxPassAlongColumns(const QImage& source, QImage& image, int radius) {
    const int width = image.width();
    const int height = image.height();
    const int window = 2 * radius + 1;
    const auto row = [&source, height](int y) {
        return reinterpret_cast<const QRgb*>(source.constScanLine(std::clamp(y, 0, height - 1)));
    };
    std::vector<int> sums(static_cast<size_t>(width) * 4, 0);
    for (int y = -radius; y <= radius; ++y) {
        const QRgb* in = row(y);
        for (int x = 0; x < width; ++x) {
            int* sum = &sums[static_cast<size_t>(x) * 4];
            sum[0] += qAlpha(in[x]), sum[1] += qRed(in[x]), sum[2] += qGreen(in[x]);
            sum[3] += qBlue(in[x]);
        }
    }
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const QRgb* leaving = row(y - radius);
        const QRgb* entering = row(y + radius + 1);
        for (int x = 0; x < width; ++x) {
            int* sum = &sums[static_cast<size_t>(x) * 4];
            out[x] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            sum[0] += qAlpha(entering[x]) - qAlpha(leaving[x]);
            sum[1] += qRed(entering[x]) - qRed(leaving[x]);
            sum[2] += qGreen(entering[x]) - qGreen(leaving[x]);
            sum[3] += qBlue(entering[x]) - qBlue(leaving[x]);
        }
    }
}

// `image` at half its size, each pixel the mean of the four it covers.
QImage halved(const QImage& image) {
    // An opaque RGB32 pixel has the bits of its premultiplied ARGB32 self:
    // only other formats are converted (a copy of the whole picture).
    const QImage source = image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage half((source.width() + 1) / 2, (source.height() + 1) / 2,
                QImage::Format_ARGB32_Premultiplied);
    const int lastX = source.width() - 1;
    const int lastY = source.height() - 1;
    for (int y = 0; y < half.height(); ++y) {
        const auto* top = reinterpret_cast<const QRgb*>(source.constScanLine(2 * y));
        const auto* bottom =
            reinterpret_cast<const QRgb*>(source.constScanLine(std::min(2 * y + 1, lastY)));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < half.width(); ++x) {
            const int left = 2 * x;
            const int right = std::min(left + 1, lastX);
            const QRgb p[] = {top[left], top[right], bottom[left], bottom[right]};
            int a = 0, r = 0, g = 0, b = 0;
            for (const QRgb c : p)
                a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
            out[x] = qRgba(r / 4, g / 4, b / 4, a / 4);
        }
    }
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

QImage blurredImage(const QImage& image, qreal radius, const std::stop_token& stop) {
    if (image.isNull())
        return {};
    QImage small = halved(image);
    int scale = 2;
    if (radius >= quarterScaleBlurRadius) {
        small = halved(small);
        scale = 4;
    }
    QImage scratch(small.size(), small.format());
    // Three box passes of width w approximate a Gaussian of σ = radius / 2.
    const double sigma = radius / 2.0 / scale;
    const int box = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        if (stop.stop_requested())
            return {};
        boxPassAlongRows(small, box);
        boxPassAlongColumns(small, scratch, box);
        std::swap(small, scratch);
    }
    if (stop.stop_requested())
        return {};
    if (image.format() == QImage::Format_RGB32)
        small.reinterpretAsFormat(QImage::Format_RGB32);
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace Orv
