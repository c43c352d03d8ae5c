// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusLooks.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orv {

namespace {

constexpr int grainSide = 320;
constexpr quint32 grainSeed = 0x6f727600; // any fixed value: the grain is the same every run

// One box pass of `radius` along rows (`horizontal`) or columns of `image`
// (Format_RGB32 or ARGB32_Premultiplied), with edges clamped.
void boxPass(QImage& image, int radius, bool horizontal) {
    const int length = horizontal ? image.width() : image.height();
    const int lines = horizontal ? image.height() : image.width();
    if (radius < 1 || length < 2)
        return;
    const int window = 2 * radius + 1;
    std::vector<QRgb> line(static_cast<size_t>(length));
    const auto pixel = [&image, horizontal](int across, int along) -> QRgb& {
        return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(across))[along]
                          : reinterpret_cast<QRgb*>(image.scanLine(along))[across];
    };
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = pixel(l, i);
        const auto at = [&](int i) { return line[size_t(std::clamp(i, 0, length - 1))]; };
        int a = 0, r = 0, g = 0, b = 0;
        for (int i = -radius; i <= radius; ++i) {
            const QRgb c = at(i);
            a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
        }
        for (int i = 0; i < length; ++i) {
            pixel(l, i) = qRgba(r / window, g / window, b / window, a / window);
            const QRgb out = at(i - radius);
            const QRgb in = at(i + radius + 1);
            a += qAlpha(in) - qAlpha(out), r += qRed(in) - qRed(out);
            g += qGreen(in) - qGreen(out), b += qBlue(in) - qBlue(out);
        }
    }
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

QImage blurredImage(const QImage& image, qreal radius) {
    if (image.isNull())
        return {};
    // Half scale: a quarter of the pixels and half the radius.
    const QSize half((image.width() + 1) / 2, (image.height() + 1) / 2);
    QImage small = image.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three box passes of width w approximate a Gaussian of σ = radius / 2.
    const double sigma = radius / 2.0 / 2.0;
    const int box = std::max(1, int(std::lround(std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(small, box, true);
        boxPass(small, box, false);
    }
    return small.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(image.format());
}

} // namespace Orv
