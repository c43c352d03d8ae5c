// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace Orv {

/// The fonts the markdown views draw with. Sizes are logical pixels; a
/// fractional size that a pixel size cannot hold is given as the point size
/// of the same height at 96 dots per inch. Main thread (fonts need QtGui).
namespace MarkdownFonts {

/// The system font at `size` logical pixels and `weight`.
QFont system(qreal size, QFont::Weight weight = QFont::Normal);

/// The system's monospaced font at `size` logical pixels and `weight`.
QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal);

/// Heading font of the launcher's markdown views: level 1 is 17 bold, 2 is 15
/// bold, 3 is 13 semibold, any other level 12 semibold.
QFont headingFont(int level);

/// Heading font of the chat viewer: level 1 is 22 bold, 2 is 18 bold, 3 is 16
/// semibold, any other level 14 semibold.
QFont chatHeadingFont(int level);

} // namespace MarkdownFonts

} // namespace Orv
