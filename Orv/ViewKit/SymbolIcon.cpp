// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/SymbolIcon.h"

#include "Platform/DesktopIcons.h"
#include "ViewKit/SymbolTable.h"
#include "ViewKit/ViewKitServices.h"

#include <QHash>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

namespace Orv {

namespace {

// Turns a symbol name into a tinted square picture. Setters, size changes and window changes only
// call `polish`, so several of them before a frame lead to one `updatePolish`, which works out the
// pixel size and asks `render`. That looks in a cache shared by all items, then in the symbol
// table, draws the bundled SVG or the desktop's icon, and colours the result. The cache is a plain
// static without a lock, so `render` must stay on the main thread.
QImage renderSvg(const QString& file, int pixelSize) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid())
        return {};
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage pictureOf(const SymbolSource& source, int pixelSize, const DesktopIcons& icons) {
    if (!source.bundledFile.isEmpty())
        return renderSvg(source.bundledFile, pixelSize);
    // Symbols are one-colour pictures: the theme's symbolic form fits best.
    QImage image = icons.themeIcon(source.themeIcon + QStringLiteral("-symbolic"), pixelSize);
    return image.isNull() ? icons.themeIcon(source.themeIcon, pixelSize) : image;
}

// Every pixel in `color`, keeping the picture's coverage.
void tint(QImage& image, const QColor& color) {
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
}

} // namespace

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : ImageItem(parent) {}

void SymbolIcon::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    polish();
    Q_EMIT nameChanged();
}

void SymbolIcon::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    polish();
    Q_EMIT colorChanged();
}

std::pair<QImage, bool> SymbolIcon::render(const QString& name, const QColor& color, int pixelSize,
                                           const DesktopIcons& icons) {
    // Rows show the same few symbols again and again.
    static QHash<QString, std::pair<QImage, bool>> cache;
    // A picture made for one colour or pixel size must not answer for another, so both are part of
    // the key.
    const QString key = QString::number(quintptr(&icons)) + QLatin1Char('\n') + name +
                        QLatin1Char('\n') + color.name(QColor::HexArgb) + QLatin1Char('\n') +
                        QString::number(pixelSize);
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;

    const std::optional<SymbolSource> source = SymbolTable::source(name);
    QImage image = source ? pictureOf(*source, pixelSize, icons) : QImage();
    // Taken before the fallback is drawn, or a missing symbol would count as found.
    const bool known = !image.isNull();
    if (!known)
        image = renderSvg(SymbolTable::unknownSymbolFile(), pixelSize);
    tint(image, color);
    // At 512 entries the whole cache goes, which bounds its size without tracking use.
    if (cache.size() >= 512)
        cache.clear();
    cache.insert(key, {image, known});
    return {image, known};
}

void SymbolIcon::updatePolish() {
    const ViewKitServices* services = ViewKitServices::of(qmlEngine(this));
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the picture is not smaller than the item: 15 units at a ratio of 1.25 are
    // 18.75, drawn as 19 pixels.
    const int pixelSize = int(std::ceil(std::max(width(), height()) * ratio));
    if (!services || m_name.isEmpty() || pixelSize <= 0) {
        setImage({});
        return;
    }
    auto [image, known] = render(m_name, m_color, pixelSize, *services->icons());
    // Set on this copy only; the cached picture may serve other ratios, as its key holds just the
    // pixel size.
    image.setDevicePixelRatio(ratio);
    setImage(image);
    if (known != m_known) {
        m_known = known;
        Q_EMIT knownChanged();
    }
}

void SymbolIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    ImageItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        polish();
}

void SymbolIcon::itemChange(ItemChange change, const ItemChangeData& value) {
    ImageItem::itemChange(change, value);
    // A new window can bring another pixel ratio.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        polish();
}

} // namespace Orv
