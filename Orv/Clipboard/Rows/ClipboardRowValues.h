// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Orv {

/// The subtitle of a clipboard entry row: the kind's name, " · ", when the
/// entry was copied told against the moment the row was built ("2 hr.
/// ago"), then " · Pinned" for a pinned entry. The moment is read from the
/// engine's `ClipboardViewServices` clock when the item is complete, again
/// whenever an input changes and when `retell()` asks; it does not move as
/// time passes.
/// Without the services the time is left out. Main thread.
class ClipboardRowSubtitle : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// "Text", "File" or "Image".
    Q_PROPERTY(QString kindTitle READ kindTitle WRITE setKindTitle NOTIFY inputsChanged)
    /// When the entry was copied; an invalid moment leaves the time out.
    Q_PROPERTY(QDateTime createdAt READ createdAt WRITE setCreatedAt NOTIFY inputsChanged)
    /// Whether the entry is pinned.
    Q_PROPERTY(bool pinned READ isPinned WRITE setPinned NOTIFY inputsChanged)
    /// The subtitle.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    /// A subtitle with no inputs.
    explicit ClipboardRowSubtitle(QObject* parent = nullptr);

    QString kindTitle() const { return m_kindTitle; }   ///< See the property.
    void setKindTitle(const QString& kindTitle);        ///< See the property.
    QDateTime createdAt() const { return m_createdAt; } ///< See the property.
    void setCreatedAt(const QDateTime& createdAt);      ///< See the property.
    bool isPinned() const { return m_pinned; }          ///< See the property.
    void setPinned(bool pinned);                        ///< See the property.
    QString text() const { return m_text; }             ///< See the property.

    /// Tells the time again against the clock's moment now: the row was
    /// given a result afresh, maybe the one it showed before.
    Q_INVOKABLE void retell() { update(); }

    /// The subtitle for these inputs told at `now`; an invalid `now` or
    /// `createdAt` leaves the time out. Pure.
    static QString compose(const QString& kindTitle, const QDateTime& createdAt, bool pinned,
                           const QDateTime& now);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    /// An input changed.
    void inputsChanged();
    /// See the property.
    void textChanged();

private:
    void update();

    QString m_kindTitle;
    QDateTime m_createdAt;
    bool m_pinned = false;
    QString m_text;
    bool m_complete = false;
    // The moment the text was told at, while no input changed since.
    std::optional<QDateTime> m_toldNow;
};

} // namespace Orv
