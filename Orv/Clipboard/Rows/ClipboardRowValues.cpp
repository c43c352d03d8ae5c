// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Rows/ClipboardRowValues.h"

#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Clipboard/Search/ClipboardEntryRowData.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Async/Clock.h"
#include "Core/Formatting/RelativeDateTime.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Splits one result object into separate properties for a row and composes the subtitle from the
// kind's name, the copy time, the pin and a clock reading. setResult stores the values first and
// calls tell() last, because tell() reads only the stored members. Before componentComplete tell()
// does nothing, so a result set during creation gets its subtitle there.
ClipboardRowValues::ClipboardRowValues(QObject* parent)
    : QObject(parent) {}

void ClipboardRowValues::setResult(const QJSValue& result) {
    if (result.strictlyEquals(m_result))
        return;
    m_result = result;
    const bool shows = result.isObject() && result.property(u"rendererKey"_s).toString() ==
                                                ClipboardSearchProvider::rowRendererKey;
    // Another result, or an entry's without its values, draws their empty forms.
    const auto row = shows
                         ? result.property(u"rowData"_s).toVariant().value<ClipboardEntryRowData>()
                         : ClipboardEntryRowData();
    // A missing property is undefined in JavaScript, and toString() would turn it into the text
    // "undefined"; only real strings pass.
    const auto text = [](const QJSValue& value) {
        return value.isString() ? value.toString() : QString();
    };
    assignIfChanged(this, m_showsEntry, shows, &ClipboardRowValues::showsEntryChanged);
    assignIfChanged(this, m_kind, row.entryKind, &ClipboardRowValues::kindChanged);
    assignIfChanged(this, m_path, row.path, &ClipboardRowValues::pathChanged);
    assignIfChanged(this, m_imageName, row.imageName, &ClipboardRowValues::imageNameChanged);
    assignIfChanged(this, m_pinned, row.pinned, &ClipboardRowValues::pinnedChanged);
    assignIfChanged(this, m_title, shows ? text(result.property(u"title"_s)) : QString(),
                    &ClipboardRowValues::titleChanged);
    m_kindTitle = shows ? text(result.property(u"subtitle"_s)) : QString();
    m_createdAt = row.createdAt;
    // A new result can arrive at the same clock moment as the last one. Without this reset tell()
    // would return early and keep the previous entry's subtitle.
    m_toldNow.reset();
    tell();
    Q_EMIT resultChanged();
}

void ClipboardRowValues::componentComplete() {
    m_complete = true;
    tell();
}

QString ClipboardRowValues::compose(const QString& kindTitle, const QDateTime& createdAt,
                                    bool pinned, const QDateTime& now) {
    // The kind's name is the one part that is always there: "Image" with a pin but no valid time
    // gives "Image · Pinned".
    QStringList parts{kindTitle};
    if (createdAt.isValid() && now.isValid())
        parts.append(abbreviatedRelativeDateTime(createdAt, now));
    if (pinned)
        parts.append(u"Pinned"_s);
    return parts.join(u" · "_s);
}

void ClipboardRowValues::tell() {
    if (!m_complete)
        return;
    const ClipboardViewServices* services = ClipboardViewServices::of(this);
    const QDateTime now = services ? services->clock().now() : QDateTime();
    // Told already with this result at this very moment (a row given a
    // result tells it then, and again when it is rebound).
    if (m_toldNow && *m_toldNow == now)
        return;
    m_toldNow = now;
    assignIfChanged(this, m_subtitle,
                    m_showsEntry ? compose(m_kindTitle, m_createdAt, m_pinned, now) : QString(),
                    &ClipboardRowValues::subtitleChanged);
}

} // namespace Orv
