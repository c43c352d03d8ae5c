// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How focus mode's overlays look for the stored strengths: pure functions;
// any thread.

#include "Core/Settings/FocusSettings.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <stop_token>

class QPainter;

namespace Orv {

/// What one overlay draws over what lies behind it.
struct FocusLooks {
    /// The dimming fill: black at dim × 0.45 + 0.06.
    QColor fill;
    /// The tint: a cool grey-blue (dark) or a pale blue (light) at wash × 0.6.
    QColor tint;
    /// The grain's opacity, drawn in soft light.
    qreal grainOpacity = 0;
    /// How strongly what lies behind is blurred, in points: 8 + ⌊44 × blur⌋.
    int blurRadius = 8;

    /// The looks of `settings`, each strength limited to its range (dim and
    /// wash 0…0.5, grain 0…0.4, blur 0…1) as a hand-edited file may hold any.
    static FocusLooks from(const FocusSettings& settings, bool dark);

    friend bool operator==(const FocusLooks&, const FocusLooks&) = default;
};

/// A strength limited to 0…`ceiling`: at or below 0 (or not a number) it
/// is 0, else at most `ceiling`.
double limitedStrength(double value, double ceiling);

/// The grain: 320 × 320 grey noise from a fixed seed, contrast 0.34 and
/// brightness −0.16; made once per process.
const QImage& focusGrainImage();

/// Paints `looks` over `area` with `painter`: the fill, the tint, and the
/// grain stretched to cover it (cropped) in soft light.
void paintFocusLooks(QPainter& painter, const QRect& area, const FocusLooks& looks);

/// The work on a whole picture below is split into bands of rows (or
/// columns) run at once on a thread pool of their own, the calling thread
/// working on one, so a worker of any pool may call it: `bands` says into
/// how many, `automaticBands` as many as that pool has threads (fewer for a small
/// picture), 1 all on the calling thread. The picture is the same for any
/// count.
inline constexpr int automaticBands = 0;

/// A picture blurred at the smaller scale the blur works at, and the size
/// of the picture it stands for.
struct SmallBlur {
    QImage image;
    QSize size;
    bool isNull() const { return image.isNull(); }
};

/// Paints `blurred` (opaque) with `looks` over it into `picture`, as
/// `paintFocusLooks` paints them over a copy, but in one pass on the calling
/// thread: 32-bit RGB, made anew unless `picture` already has that format
/// and the size of `blurred` (a shared one is detached first, never
/// changed). False, `picture` partly painted, when `stop` was requested
/// before it was done.
bool composeFocusPicture(QImage& picture, const QImage& blurred, const FocusLooks& looks,
                         const std::stop_token& stop = {}, int bands = automaticBands);
/// The same for a small blur, scaled up to its size as `blurredImage` does,
/// in the same pass: no full-size blurred picture is made.
bool composeFocusPicture(QImage& picture, const SmallBlur& blurred, const FocusLooks& looks,
                         const std::stop_token& stop = {}, int bands = automaticBands);

/// From this radius (pixels) on, `blurredImage` works at a quarter of the
/// size rather than half: a quarter of the work, and as smooth once scaled back.
inline constexpr qreal quarterScaleBlurRadius = 24;

/// `image` blurred with `radius` pixels: three box passes at half scale (a
/// quarter from `quarterScaleBlurRadius` on), an approximation of a Gaussian
/// blur that costs the same for any radius, scaled back up bilinearly. A null
/// image when `stop` was requested before it was done: a newer strength needs
/// no older picture.
QImage blurredImage(const QImage& image, qreal radius, const std::stop_token& stop = {},
                    int bands = automaticBands);
/// The same blur left at the small scale it was made at.
SmallBlur smallBlur(const QImage& image, qreal radius, const std::stop_token& stop = {},
                    int bands = automaticBands);
/// `image` at half its size, where every blur of it starts: kept, it spares
/// each new blur of the same picture that step and the whole picture.
SmallBlur halvedForBlur(const QImage& image, int bands = automaticBands);
/// The blur of the picture `half` (as `halvedForBlur` made it) stands for.
SmallBlur smallBlur(const SmallBlur& half, qreal radius, const std::stop_token& stop = {},
                    int bands = automaticBands);

/// What a snapshot makes of its grab (opaque, device pixels): the grab at
/// half size (kept: each later blur of it starts there), its blur at
/// `radius`, and that scaled back up with `looks` painted over it, the
/// picture shown.
struct SnapshotPictures {
    SmallBlur halvedGrab;
    SmallBlur blurred;
    QImage picture;
};
SnapshotPictures snapshotPictures(const QImage& grab, qreal radius, const FocusLooks& looks);

} // namespace Orv
