// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/ImageItem.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace Orv {

class DesktopIcons;

/// A symbol by name ("doc.on.doc"), drawn from the symbol table in one
/// colour and scaled to fit the item at the window's pixel ratio. A name the
/// table does not know, or whose icon the desktop lacks, shows a crossed
/// dashed square. The item needs the engine's `ViewKitServices`. Main thread. (The base class is
/// named in full so that the QML type tools find it.)
class SymbolIcon : public Orv::ImageItem {
    Q_OBJECT
    QML_ELEMENT

    /// The symbol name.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    /// The colour the symbol is drawn in.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    /// Whether the symbol was found (false: the fallback is shown).
    Q_PROPERTY(bool known READ isKnown NOTIFY knownChanged)

public:
    /// A black symbol with no name.
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    /// See the property.
    QString name() const { return m_name; }
    /// See the property.
    void setName(const QString& name);
    /// See the property.
    QColor color() const { return m_color; }
    /// See the property.
    void setColor(const QColor& color);
    /// See the property.
    bool isKnown() const { return m_known; }

    /// The picture of `name` in `color`, `pixelSize` square, and whether the
    /// name was found; what the item draws. Main thread.
    static std::pair<QImage, bool> render(const QString& name, const QColor& color, int pixelSize,
                                          const DesktopIcons& icons);

Q_SIGNALS:
    /// See the property.
    void nameChanged();
    /// See the property.
    void colorChanged();
    /// See the property.
    void knownChanged();

protected:
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QString m_name;
    QColor m_color = Qt::black;
    bool m_known = false;
};

} // namespace Orv
