// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextDocument>

namespace Orv::Testing {

/// The text an item shows: an edit's document as plain text, else its
/// `text` property.
inline QString shownText(const QQuickItem* item) {
    const auto* document = item->property("textDocument").value<QQuickTextDocument*>();
    return document ? document->textDocument()->toPlainText() : item->property("text").toString();
}

} // namespace Orv::Testing
