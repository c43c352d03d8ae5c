// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// What the markdown views ask of C++: the fonts, colours, table columns and
/// opening links. QML singleton `Markdown` of Orv.Conversation.
/// Main thread.
class MarkdownViewSupport : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Markdown)
    QML_SINGLETON

public:
    /// A singleton for one engine.
    explicit MarkdownViewSupport(QObject* parent = nullptr);

    /// The system font at `size` logical pixels, `weight`, monospaced or not.
    Q_INVOKABLE QFont font(qreal size, int weight = QFont::Normal, bool monospaced = false) const;
    /// The launcher's heading font for `level`.
    Q_INVOKABLE QFont headingFont(int level) const;
    /// The chat viewer's heading font for `level`.
    Q_INVOKABLE QFont chatHeadingFont(int level) const;

    /// `color` with its opacity multiplied by `opacity`.
    Q_INVOKABLE QColor withOpacity(QColor color, qreal opacity) const;
    /// `color` at full strength, then at `opacity`: the primary colour at
    /// 0.04 from the primary text colour.
    Q_INVOKABLE QColor atOpacity(QColor color, qreal opacity) const;

    /// A table's column count: its widest row, header included.
    Q_INVOKABLE int columnCount(const QStringList& headers, const QVariantList& rows) const;

    /// Whether a link may be opened from agent text: http, https and mailto only.
    static bool isOpenableLink(const QUrl& url);
    /// Opens `link` with the desktop's opener when isOpenableLink(); false otherwise.
    Q_INVOKABLE bool openLink(const QString& link) const;
};

} // namespace Orv
