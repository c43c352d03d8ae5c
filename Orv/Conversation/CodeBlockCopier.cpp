// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/CodeBlockCopier.h"

#include "Conversation/ConversationServices.h"
#include "Platform/Clipboard.h"

#include <QQmlEngine>

namespace Orv {

// Writes a code text to the clipboard and shows `copied` until a timed callback clears it.
// `m_resets` holds the ids of callbacks still to run, which the destructor cancels because they
// capture `this`.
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

void CodeBlockCopier::copyCode() {
    if (!m_services)
        m_services = ConversationServices::of(qmlEngine(this));
    if (!m_services)
        return;
    Clipboard& clipboard = m_services->clipboard();
    clipboard.clear();
    clipboard.setText(m_code);
    setCopied(true);
    // `callAfter` returns the id only after the lambda is built, so the lambda holds a shared slot
    // that is filled afterwards and lets it find its own entry in `m_resets`.
    auto id = std::make_shared<Clock::TimerId>(0);
    *id = m_services->clock().callAfter(copiedDuration, [this, id] {
        m_resets.removeOne(*id);
        setCopied(false);
    });
    m_resets.append(*id);
}

} // namespace Orv
