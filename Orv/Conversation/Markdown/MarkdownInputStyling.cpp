// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownInputStyling.h"

#include "Conversation/Markdown/MarkdownTextEdits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextDocument>

#include <cstdlib>

namespace Orv {

// Keeps a highlighter on the current document and feeds it one style made of the base font and
// three colours. The setters store a differing value and end in restyle(), which hands the style
// over and emits changed(). A long paste switches the base font to one without shaping before its
// text goes in, and a contentsChanged handler switches back once the text has shrunk enough.
MarkdownInputStyling::MarkdownInputStyling(QObject* parent)
    : QObject(parent) {}

MarkdownInputStyling::~MarkdownInputStyling() {
    // The highlighter is a child of the text document, not of this object, so it would outlive
    // this object if it were not deleted here.
    delete m_highlighter.data();
}

void MarkdownInputStyling::setDocument(QQuickTextDocument* document) {
    if (document == m_document)
        return;
    delete m_highlighter.data();
    if (m_document)
        disconnect(m_document->textDocument(), nullptr, this, nullptr);
    m_document = document;
    m_unshaped = false;
    // A new document starts with shaping on, so this drops the strategy a long text may have left
    // in the style.
    m_style.baseFont = m_baseFont;
    if (m_document) {
        m_highlighter = new MarkdownHighlighter(m_document->textDocument(), m_style);
        connect(m_highlighter, &MarkdownHighlighter::restyledLater, this,
                &MarkdownInputStyling::restyledLater);
        QTextDocument* text = m_document->textDocument();
        connect(text, &QTextDocument::contentsChanged, this, [this, text] {
            // Shaping returns below half the threshold, not at it, so edits near the limit do not
            // lay the whole text out again and again. The m_applyingFont test keeps paste() from
            // being undone while its text is not yet inserted.
            if (m_unshaped && !m_applyingFont && text->characterCount() < m_unshapedFrom / 2)
                setUnshaped(false);
        });
    }
    Q_EMIT changed();
}

void MarkdownInputStyling::setBaseFont(const QFont& font) {
    if (font == m_baseFont)
        return;
    m_baseFont = font;
    applyBaseFont();
}

void MarkdownInputStyling::setUnshaped(bool unshaped) {
    if (unshaped == m_unshaped)
        return;
    m_unshaped = unshaped;
    applyBaseFont();
}

void MarkdownInputStyling::applyBaseFont() {
    QFont font = m_baseFont;
    if (m_unshaped)
        font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    m_style.baseFont = font;
    // Restyling the short text that is there says nothing of its length.
    const QScopedValueRollback applying(m_applyingFont, true);
    // The edit sets its font as the document's default; the strategy is
    // ours to change while the text is long. A new default lays the whole
    // text out again, so only a different one is set.
    if (m_document && m_document->textDocument()->defaultFont() != font)
        m_document->textDocument()->setDefaultFont(font);
    // Styled runs carry a whole font of their own, so a new default font alone would not reach
    // them.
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

// False means only that there is no document; an empty clipboard text gives true and leaves the
// selection untouched.
bool MarkdownInputStyling::paste(int start, int end) {
    if (!m_document)
        return false;
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    const QString text = offered ? offered->text() : QString();
    if (text.isEmpty())
        return true;
    QTextDocument& document = *m_document->textDocument();
    // Before the insertion, while a relayout of what is there is cheap.
    const qsizetype length = document.characterCount() - std::abs(end - start) + text.size();
    // The count includes the final block separator: 10 characters pasted over 20 selected in a
    // text of 100 give 101 - 20 + 10 = 91. This test only turns shaping off.
    if (length >= m_unshapedFrom)
        setUnshaped(true);
    MarkdownTextEdits::replaceSelection(document, {start, end}, text);
    return true;
}

void MarkdownInputStyling::restyle() {
    if (m_highlighter)
        m_highlighter->setStyle(m_style);
    Q_EMIT changed();
}

} // namespace Orv
