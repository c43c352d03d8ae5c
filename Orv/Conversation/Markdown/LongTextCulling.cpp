// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/LongTextCulling.h"

#include <QQuickTextDocument>
#include <QTextDocument>

namespace Orv {

LongTextCulling::LongTextCulling(QObject* parent)
    : QObject(parent) {}

void LongTextCulling::setTextEdit(QQuickItem* textEdit) {
    if (textEdit == m_textEdit)
        return;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_textEdit = textEdit;
    m_document = nullptr;
    if (m_textEdit) {
        if (auto* quickDocument = m_textEdit->property("textDocument").value<QQuickTextDocument*>())
            m_document = quickDocument->textDocument();
    }
    if (m_document) {
        connect(m_document, &QTextDocument::contentsChanged, this, &LongTextCulling::follow);
        follow();
    }
    Q_EMIT textEditChanged();
}

void LongTextCulling::follow() {
    if (!m_textEdit || !m_document)
        return;
    // The document ends in a paragraph separator the text does not hold.
    const bool longText = m_document->characterCount() - 1 > longTextLength;
    if (longText == m_textEdit->flags().testFlag(QQuickItem::ItemObservesViewport))
        return;
    m_textEdit->setFlag(QQuickItem::ItemObservesViewport, longText);
    // The nodes built so far cover either every line (a short text) or the
    // lines that were in view (a long one). Turning culling on, marking the
    // whole text changed builds just the lines in view; turning it off, the
    // lines built are where the view was, perhaps past the end of the text
    // now, so the edit starts over.
    QMetaObject::invokeMethod(m_textEdit, longText ? "updateWholeDocument" : "q_invalidate");
}

void LongTextCulling::redraw() {
    // Marks every line changed; with culling only those in view are built.
    if (m_textEdit)
        QMetaObject::invokeMethod(m_textEdit, "updateWholeDocument");
}

} // namespace Orv
