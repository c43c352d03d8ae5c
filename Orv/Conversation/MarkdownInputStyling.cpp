// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownInputStyling.h"

#include "Conversation/MarkdownTextEdits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

namespace Orv {

// Keeps one markdown highlighter on the document of a text edit and runs the edit commands against
// that same document. The style setters write into m_style and pass through restyle, so values set
// before a document exists are kept and reach the highlighter that setDocument later creates.
// Without a document the edit commands change nothing.
MarkdownInputStyling::MarkdownInputStyling(QObject* parent)
    : QObject(parent) {}

MarkdownInputStyling::~MarkdownInputStyling() {
    delete m_highlighter.data();
}

void MarkdownInputStyling::setDocument(QQuickTextDocument* document) {
    if (document == m_document)
        return;
    // The old highlighter goes before the new one is created, so two never format text at the same
    // time.
    delete m_highlighter.data();
    m_document = document;
    if (m_document) {
        m_highlighter = new MarkdownHighlighter(m_document->textDocument(), m_style);
        // The connection ends with the highlighter, so replacing it needs no disconnect.
        connect(m_highlighter, &MarkdownHighlighter::restyledLater, this,
                &MarkdownInputStyling::restyledLater);
    }
    Q_EMIT changed();
}

void MarkdownInputStyling::setBaseFont(const QFont& font) {
    if (font == m_style.baseFont)
        return;
    m_style.baseFont = font;
    restyle();
}

void MarkdownInputStyling::setTextColor(const QColor& colour) {
    if (colour == m_style.text)
        return;
    m_style.text = colour;
    restyle();
}

void MarkdownInputStyling::setDimColor(const QColor& colour) {
    if (colour == m_style.dim)
        return;
    m_style.dim = colour;
    restyle();
}

void MarkdownInputStyling::setAccentColor(const QColor& colour) {
    if (colour == m_style.accent)
        return;
    m_style.accent = colour;
    restyle();
}

QList<int> MarkdownInputStyling::wrapSelection(int start, int end, const QString& prefix,
                                               const QString& suffix) {
    // With nothing to edit, the caller gets its own selection back.
    if (!m_document)
        return {start, end};
    const MarkdownTextEdits::Selection shown =
        MarkdownTextEdits::wrapSelection(*m_document->textDocument(), {start, end}, prefix, suffix);
    return {shown.start, shown.end};
}

void MarkdownInputStyling::toggleLinePrefix(int position, const QString& prefix) {
    if (m_document)
        MarkdownTextEdits::toggleLinePrefix(*m_document->textDocument(), position, prefix);
}

bool MarkdownInputStyling::paste(int start, int end) {
    if (!m_document)
        return false;
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    // Only the clipboard's plain text is taken. When it is empty the selection stays as it is, yet
    // the result is still true: false means only that there is no document.
    const QString text = offered ? offered->text() : QString();
    if (!text.isEmpty())
        MarkdownTextEdits::replaceSelection(*m_document->textDocument(), {start, end}, text);
    return true;
}

void MarkdownInputStyling::restyle() {
    if (m_highlighter)
        m_highlighter->setStyle(m_style);
    // Emitted even without a highlighter, since the stored style has changed either way.
    Q_EMIT changed();
}

} // namespace Orv
