// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Markdown/MarkdownBlockParser.h"

#include <QAbstractListModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The blocks of a markdown text as a list model, for a view that draws one
/// item per block. A new text is parsed again and compared block by block
/// with the blocks shown: blocks that stay keep their rows, a changed block
/// is a `dataChanged`, and only the blocks added or gone are inserted or
/// removed. A text that extends the one before is read from its last open
/// block on (`MarkdownBlockStream`). A reply that streams in thus reads and
/// redraws its last block, not every block. Main thread.
class MarkdownBlockModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    /// The markdown text.
    Q_PROPERTY(QString raw READ raw WRITE setRaw NOTIFY rawChanged)

public:
    /// An empty text.
    explicit MarkdownBlockModel(QObject* parent = nullptr);

    QString raw() const { return m_raw; } ///< See the property.
    void setRaw(const QString& raw);      ///< See the property.

    /// The blocks of `raw`, each a map with "kind" ("paragraph", "heading",
    /// "bullet", "codeBlock", "table", "blockquote" or "horizontalRule") and
    /// its content: "text", "level", "marker", "depth", "code", "language"
    /// (absent when none), "headers", "rows". Any thread.
    static QVariantList blockMaps(const QString& raw);

    /// One row per block.
    int rowCount(const QModelIndex& parent = {}) const override;
    /// The block's map (as `blockMaps` gives it) under the role
    /// "modelData".
    QVariant data(const QModelIndex& index, int role) const override;
    /// "modelData".
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    /// `raw` changed.
    void rawChanged();

private:
    QString m_raw;
    MarkdownBlockStream m_stream;
    QVariantList m_blocks;
};

} // namespace Orv
