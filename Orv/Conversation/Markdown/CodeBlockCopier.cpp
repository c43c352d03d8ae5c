// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/CodeBlockCopier.h"

#include "Conversation/ConversationServices.h"
#include "Platform/Clipboard.h"

#include <QQmlEngine>

namespace Orv {

// Writes the stored code or a given text to the clipboard through one path, `write`, and shows
// `copied` until a timed callback clears it. The callbacks capture `this`, so their ids stay in
// `m_resets` until they run, and the destructor cancels the rest.
CodeBlockCopier::CodeBlockCopier(QObject* parent)
    : QObject(parent) {}

CodeBlockCopier::~CodeBlockCopier() {
    if (m_services) {
        for (Clock::TimerId reset : std::as_const(m_resets))
            m_services->clock().cancel(reset);
    }
}

void CodeBlockCopier::setCode(const QString& code) {
    if (m_code == code)
        return;
    m_code = code;
    Q_EMIT codeChanged();
}

void CodeBlockCopier::setCopied(bool copied) {
    if (m_copied == copied)
        return;
    m_copied = copied;
    Q_EMIT copiedChanged();
}

void CodeBlockCopier::setDuration(int milliseconds) {
    // Clamped before the comparison, so -5 counts as 0 and emits nothing when the duration is
    // already 0.
    const std::chrono::milliseconds duration{qMax(0, milliseconds)};
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void CodeBlockCopier::copyCode() {
    write(m_code);
}

bool CodeBlockCopier::copyText(const QString& text) {
    return !text.isEmpty() && write(text);
}

bool CodeBlockCopier::write(const QString& text) {
    // Looked up at the first write, since QML has not yet given the object an engine in its
    // constructor; a failed lookup is tried again at the next write.
    if (!m_services)
        m_services = ConversationServices::of(qmlEngine(this));
    if (!m_services)
        return false;
    Clipboard& clipboard = m_services->clipboard();
    clipboard.clear();
    clipboard.setText(text);
    setCopied(true);
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = m_services->clock().callAfter(m_duration, [this, id] {
        m_resets.removeOne(*id);
        setCopied(false);
    });
    m_resets.append(*id);
    return true;
}

} // namespace Orv
