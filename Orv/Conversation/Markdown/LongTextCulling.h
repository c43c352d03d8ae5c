// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace Orv {

/// Keeps a `TextEdit` drawing only the lines in view while its text is long.
///
/// Qt's `TextEdit` builds scene nodes for the lines in view alone once its
/// text passes `longTextLength` characters, but it decides so only when its
/// `text` property is set. A paste, typing or a cursor edit fills the
/// document without that property, and every frame then builds the nodes of
/// the whole text: seconds for a megabyte. This applies the same rule to the
/// document after every change. Main thread.
class LongTextCulling : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The `TextEdit` to watch.
    Q_PROPERTY(QQuickItem* textEdit READ textEdit WRITE setTextEdit NOTIFY textEditChanged)

public:
    /// Qt's own limit: above it a text set through `text` is drawn in view
    /// only.
    static constexpr qsizetype longTextLength = 10000;

    explicit LongTextCulling(QObject* parent = nullptr);

    QQuickItem* textEdit() const { return m_textEdit; }
    void setTextEdit(QQuickItem* textEdit);

    /// Builds the lines in view again: for formats changed without the
    /// document telling of a change.
    Q_INVOKABLE void redraw();

Q_SIGNALS:
    void textEditChanged();

private:
    void follow();

    QPointer<QQuickItem> m_textEdit;
    QPointer<QTextDocument> m_document;
};

} // namespace Orv
