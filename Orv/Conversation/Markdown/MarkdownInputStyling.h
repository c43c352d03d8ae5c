// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Markdown/MarkdownHighlighter.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// What `MarkdownTextView` puts on its `TextEdit`: the live markdown styling
/// of its document (`MarkdownHighlighter`), and the formatting edits its
/// owner's buttons make (`MarkdownTextEdits`), each one undo step. The text
/// stays plain. Main thread.
class MarkdownInputStyling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The edit's document (`TextEdit.textDocument`).
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    /// The text's font; its size must be in points.
    Q_PROPERTY(QFont baseFont READ baseFont WRITE setBaseFont NOTIFY changed)
    /// The text's colour.
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY changed)
    /// The delimiters' colour.
    Q_PROPERTY(QColor dimColor READ dimColor WRITE setDimColor NOTIFY changed)
    /// The list markers' colour.
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY changed)

public:
    explicit MarkdownInputStyling(QObject* parent = nullptr);
    ~MarkdownInputStyling() override;

    QQuickTextDocument* document() const { return m_document; }
    void setDocument(QQuickTextDocument* document);
    const QFont& baseFont() const { return m_baseFont; }
    void setBaseFont(const QFont& font);
    const QColor& textColor() const { return m_style.text; }
    void setTextColor(const QColor& colour);
    const QColor& dimColor() const { return m_style.dim; }
    void setDimColor(const QColor& colour);
    const QColor& accentColor() const { return m_style.accent; }
    void setAccentColor(const QColor& colour);

    /// Wraps `start` to `end` in `prefix` and `suffix` (`prefix` when
    /// empty); answers the selection to show, [start, end].
    Q_INVOKABLE QList<int> wrapSelection(int start, int end, const QString& prefix,
                                         const QString& suffix = {});
    /// Toggles `prefix` at the start of the line that holds `position`.
    Q_INVOKABLE void toggleLinePrefix(int position, const QString& prefix);
    /// Pastes the clipboard's text (CLIPBOARD) in place of `start` to `end`,
    /// one undo step, as the edit's own paste of plain text would; nothing
    /// when the clipboard holds no text. The edit's own paste copies the
    /// text through a document of its own first, up to a third more time for a
    /// long text. Answers false when there is no document to paste into.
    Q_INVOKABLE bool paste(int start, int end);

    /// From `unshapedFromLength` characters on, a paste lays the text out
    /// without shaping (`QFont::PreferNoShaping`): shaping every line is
    /// most of the layout of a long text. Scripts that need shaping keep it;
    /// Latin text loses only its ligatures and the kerning a font keeps in
    /// its shaping tables, and emoji sequences show as their parts. Shaping
    /// comes back once the text is under half that long.
    static constexpr int defaultUnshapedFromLength = 256 * 1024;
    int unshapedFromLength() const { return m_unshapedFrom; }
    void setUnshapedFromLength(int length) { m_unshapedFrom = length; }

Q_SIGNALS:
    void changed();
    /// Lines of a long paste were styled on a later turn: the edit should
    /// draw the lines in view again (`LongTextCulling::redraw`).
    void restyledLater();

private:
    void restyle();
    void setUnshaped(bool unshaped);
    void applyBaseFont();

    QPointer<QQuickTextDocument> m_document;
    /// The font QML gives; `m_style.baseFont` is it without shaping while
    /// the text is long.
    QFont m_baseFont;
    bool m_unshaped = false;
    bool m_applyingFont = false;
    int m_unshapedFrom = defaultUnshapedFromLength;
    MarkdownHighlighter::Style m_style;
    /// A child of the document, which may delete it first.
    QPointer<MarkdownHighlighter> m_highlighter;
};

} // namespace Orv
