// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Draws nothing, but asks the software scene graph to repaint its whole
/// rectangle, as one piece, whenever it moves, resizes or its `content`
/// changes. A row of a list puts one under its parts, with `content` naming
/// what it shows: a row that moves or shows another result then adds one
/// rectangle to the frame's damage instead of one per text, icon and badge.
/// The software renderer unites those rectangles node by node on every
/// frame, at a cost that grows with the number of pieces already gathered,
/// and clips each node's painting to them; a few whole rows are far cheaper
/// to gather and to clip to than hundreds of glyph-sized pieces, while the
/// pixels repainted in between are only the rows' backgrounds. Main thread.
class RepaintArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    /// What the area shows: a change repaints the whole area.
    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
public:
    /// An area with no content.
    explicit RepaintArea(QQuickItem* parent = nullptr);

    /// See the property.
    QVariant content() const { return m_content; }
    /// See the property.
    void setContent(const QVariant& content);

Q_SIGNALS:
    /// See the property.
    void contentChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QVariant m_content;
    bool m_contentChanged = false;
};

} // namespace Orv
