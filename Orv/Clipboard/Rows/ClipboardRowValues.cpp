// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Rows/ClipboardRowSubtitle.h"

#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Core/Async/Clock.h"
#include "Core/Formatting/RelativeDateTime.h"

namespace Orv {

using namespace Qt::StringLiterals;

ClipboardRowSubtitle::ClipboardRowSubtitle(QObject* parent)
    : QObject(parent) {}

void ClipboardRowSubtitle::setKindTitle(const QString& kindTitle) {
    if (kindTitle == m_kindTitle)
        return;
    m_kindTitle = kindTitle;
    m_toldNow.reset();
    Q_EMIT inputsChanged();
    update();
}

void ClipboardRowSubtitle::setCreatedAt(const QDateTime& createdAt) {
    if (createdAt == m_createdAt)
        return;
    m_createdAt = createdAt;
    m_toldNow.reset();
    Q_EMIT inputsChanged();
    update();
}

void ClipboardRowSubtitle::setPinned(bool pinned) {
    if (pinned == m_pinned)
        return;
    m_pinned = pinned;
    m_toldNow.reset();
    Q_EMIT inputsChanged();
    update();
}

void ClipboardRowSubtitle::componentComplete() {
    m_complete = true;
    update();
}

QString ClipboardRowSubtitle::compose(const QString& kindTitle, const QDateTime& createdAt,
                                      bool pinned, const QDateTime& now) {
    QStringList parts{kindTitle};
    if (createdAt.isValid() && now.isValid())
        parts.append(abbreviatedRelativeDateTime(createdAt, now));
    if (pinned)
        parts.append(u"Pinned"_s);
    return parts.join(u" · "_s);
}

void ClipboardRowSubtitle::update() {
    if (!m_complete)
        return;
    const ClipboardViewServices* services = ClipboardViewServices::of(this);
    const QDateTime now = services ? services->clock().now() : QDateTime();
    // Told already with these inputs at this very moment (a row given a
    // result tells it as its inputs change, then again when it is rebound).
    if (m_toldNow && *m_toldNow == now)
        return;
    m_toldNow = now;
    const QString text = compose(m_kindTitle, m_createdAt, m_pinned, now);
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

} // namespace Orv
