// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cmath>

namespace Orv::MarkdownFonts {

namespace {

// Starts from the application's font or the platform's fixed font and sizes it in setSize(). QFont
// holds pixel sizes as integers, so a whole size is set in pixels and a fractional one in points:
// 12.5 becomes 12.5 * 72 / 96 = 9.375 points. The heading functions map a level to a size and
// weight and leave the rest to system().
void setSize(QFont& font, qreal size) {
    if (size == std::floor(size))
        font.setPixelSize(int(size));
    else
        font.setPointSizeF(size * 72.0 / 96.0);
}

} // namespace

QFont system(qreal size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    setSize(font, size);
    font.setWeight(weight);
    return font;
}

QFont monospaced(qreal size, QFont::Weight weight) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // The hint steers font matching towards another monospaced family if this one is unavailable.
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    setSize(font, size);
    font.setWeight(weight);
    return font;
}

QFont headingFont(int level) {
    switch (level) {
    case 1:
        return system(17, QFont::Bold);
    case 2:
        return system(15, QFont::Bold);
    case 3:
        return system(13, QFont::DemiBold);
    default:
        return system(12, QFont::DemiBold);
    }
}

QFont chatHeadingFont(int level) {
    switch (level) {
    case 1:
        return system(22, QFont::Bold);
    case 2:
        return system(18, QFont::Bold);
    case 3:
        return system(16, QFont::DemiBold);
    default:
        return system(14, QFont::DemiBold);
    }
}

} // namespace Orv::MarkdownFonts
