// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownDocument.h"

#include "Conversation/Markdown/AttributedMarkdown.h"
#include "Conversation/Markdown/InlineMarkdown.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace Orv {

// Every setter goes through assign(), which ignores an equal value and otherwise stores it,
// refills the document and emits changed(). rebuild() returns early until componentComplete() has
// set the flag and a document is present, so values set while QML creates the object cost one
// build, not one each. It then fills the document from the stored text by content mode and applies
// line spacing last, over what was built.
MarkdownDocument::MarkdownDocument(QObject* parent)
    : QObject(parent) {}

template <typename Value>
void MarkdownDocument::assign(Value& field, const Value& value) {
    if (field == value)
        return;
    field = value;
    rebuild();
    Q_EMIT changed();
}

void MarkdownDocument::setDocument(QQuickTextDocument* document) {
    // The QPointer turns null when the document is destroyed, so rebuild() then returns early.
    assign(m_document, QPointer(document));
}
void MarkdownDocument::setText(const QString& text) {
    assign(m_text, text);
}
void MarkdownDocument::setContent(Content content) {
    assign(m_content, content);
}
void MarkdownDocument::setSecondaryColor(const QColor& color) {
    assign(m_secondary, color);
}
void MarkdownDocument::setLinkColor(const QColor& color) {
    assign(m_link, color);
}
void MarkdownDocument::setLineSpacing(qreal spacing) {
    assign(m_lineSpacing, spacing);
}

void MarkdownDocument::componentComplete() {
    m_complete = true;
    rebuild();
}

void MarkdownDocument::rebuild() {
    if (!m_complete || !m_document)
        return;
    QTextDocument& document = *m_document->textDocument();
    switch (m_content) {
    case Content::Blocks:
        attributedMarkdown(m_text, document, {m_secondary, m_link});
        break;
    case Content::Inline: {
        document.clear();
        QTextCursor cursor(&document);
        // One edit: the document and the edit showing it lay the text out
        // once, not again after every run of a long paragraph.
        cursor.beginEditBlock();
        insertInlineText(cursor, inlineMarkdown(m_text), {}, m_link);
        cursor.endEditBlock();
        break;
    }
    case Content::Plain:
        document.setPlainText(m_text);
        break;
    }
    if (m_lineSpacing > 0) {
        QTextCursor all(&document);
        all.select(QTextCursor::Document);
        QTextBlockFormat spacing;
        spacing.setLineHeight(m_lineSpacing, QTextBlockFormat::LineDistanceHeight);
        // Merging sets the line height alone and keeps block properties such as margins and
        // indents from the fill above.
        all.mergeBlockFormat(spacing);
    }
}

} // namespace Orv
