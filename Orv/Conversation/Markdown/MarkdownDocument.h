// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Fills a `TextEdit`'s own document from markdown with character formats,
/// never through HTML: `MarkdownDocument { document: edit.textDocument; text: raw }`.
/// The edit keeps `textFormat: TextEdit.PlainText`, so nothing else reads its
/// text as markup. Rebuilt from scratch on every change. Main thread.
class MarkdownDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// The document to fill: a `TextEdit`'s `textDocument`.
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    /// The text to show.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    /// How `text` is read.
    Q_PROPERTY(Content content READ content WRITE setContent NOTIFY changed)
    /// Quotes and rules, in `Blocks` content.
    Q_PROPERTY(QColor secondaryColor READ secondaryColor WRITE setSecondaryColor NOTIFY changed)
    /// Link text.
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY changed)
    /// Extra space between lines, in logical pixels.
    Q_PROPERTY(qreal lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY changed)

public:
    /// How `text` is read.
    enum class Content {
        Blocks, ///< A whole markdown text: every block, as attributedMarkdown() builds it.
        Inline, ///< One block's text: inline markup only, in the edit's font.
        Plain,  ///< As typed, in the edit's font.
    };
    Q_ENUM(Content)

    /// An empty filler; QML sets its properties.
    explicit MarkdownDocument(QObject* parent = nullptr);

    QQuickTextDocument* document() const { return m_document; } ///< See the property.
    void setDocument(QQuickTextDocument* document);             ///< See the property.
    QString text() const { return m_text; }                     ///< See the property.
    void setText(const QString& text);                          ///< See the property.
    Content content() const { return m_content; }               ///< See the property.
    void setContent(Content content);                           ///< See the property.
    QColor secondaryColor() const { return m_secondary; }       ///< See the property.
    void setSecondaryColor(const QColor& color);                ///< See the property.
    QColor linkColor() const { return m_link; }                 ///< See the property.
    void setLinkColor(const QColor& color);                     ///< See the property.
    qreal lineSpacing() const { return m_lineSpacing; }         ///< See the property.
    void setLineSpacing(qreal spacing);                         ///< See the property.

    /// Part of QQmlParserStatus: nothing is built while QML sets properties.
    void classBegin() override {}
    /// Part of QQmlParserStatus: builds the document once all properties are set.
    void componentComplete() override;

Q_SIGNALS:
    /// A property changed.
    void changed();

private:
    template <typename Value>
    void assign(Value& field, const Value& value);
    void rebuild();

    QPointer<QQuickTextDocument> m_document;
    QString m_text;
    Content m_content = Content::Blocks;
    QColor m_secondary;
    QColor m_link;
    qreal m_lineSpacing = 0;
    bool m_complete = false;
};

} // namespace Orv
